#pragma once
// The part picker: a strip over the designer showing every picture of one part type, with a
// drag bar to scroll through them. Pressing a picture puts that part on the canvas under the
// mouse, where it follows the mouse until the button is released; a click anywhere else
// closes the strip.

#include "client/dialogs.h"

class DesignEditing;
struct PetDesign;

class PartPickerDialog : public DialogRoutine {
public:
    static constexpr int kCloseAreaId = 5, kScrollBarId = 50, kFirstPartId = 410;

    PartPickerDialog(ClientGame& game, PetDesign& design, DesignEditing& editing)
        : DialogRoutine(game), design_(design), editing_(editing) {}

    // The picker index (1-13, the part-type button + 1) of the next opening.
    void setPickerIndex(int index) { pickerIndex_ = index; }
    Routine* run(RoutineEvent event) override;

    int pickerType() const { return pickerType_; }
    float scroll() const { return scroll_; }
    // The strip's top for a picker index.
    static int StripTop(int pickerIndex) { return 50 + 30 * pickerIndex; }
    // The x of picture i of n at the scroll position (0-1), truncated.
    static int PictureX(int i, int count, float scroll);

private:
    Routine* draw();

    PetDesign& design_;
    DesignEditing& editing_;
    int pickerIndex_ = 1;
    int pickerType_ = 0;
    float scroll_ = 0.0f;
};
