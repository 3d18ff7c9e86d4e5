#pragma once
// What to do with the design slot just clicked in the designer: save the edited design into
// it (the header, then the parts in ten chunks), load the slot's design for editing, publish
// it in the Rudoze Vizo for $10, or cancel.

#include "client/dialogs.h"

struct PetDesign;

class DesignSlotDialog : public DialogRoutine {
public:
    static constexpr int kSaveId = 300, kLoadId = 301, kPublishId = 302, kCancelId = 310;

    DesignSlotDialog(ClientGame& game, PetDesign& edited) : DialogRoutine(game), edited_(edited) {}

    void setSlot(int slot) { slot_ = slot; }
    Routine* run(RoutineEvent event) override;

    // Sends the design as the server takes it into a slot: "getStartTemplate" with the
    // header values, then ten "getMoreTemplate" of ten parts each.
    void saveToSlot();
    // Copies the slot's design over the edited one; an empty slot changes nothing.
    void loadFromSlot();

private:
    PetDesign& edited_;
    int slot_ = 0;
};
