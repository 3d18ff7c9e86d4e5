#pragma once
// The pet designer: the design being edited on its canvas, the part-type buttons that open
// the part picker, the tools (move, scale, rotate, shade, sort, mirror) with their panel and
// keys, the trash can, the ground line, a live preview, and while logged on the eight design
// slots with their dialog (save, load, publish in the Rudoze Vizo). The edited design lives
// only here until it is saved, and it survives screen changes and log-outs.

#include "client/client_pet.h"
#include "client/design_slot_dialog.h"
#include "client/designer_editing.h"
#include "client/designer_part_picker.h"
#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;

class DesignerScreen : public Routine {
public:
    static constexpr int kClearButtonId = 1, kReturnButtonId = 2, kHelpButtonId = 26, kFirstSlotButtonId = 10,
                         kFirstPartTypeButtonId = 50, kFirstToolId = 31;
    static constexpr int kPartTypeButtons = 13;

    explicit DesignerScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

    // The left button, while the designer is current and no dialog is open.
    void press();
    // The left button's release while the designer is current; a part is deleted in the trash
    // only when no dialog is open, but the drag ends either way.
    void release(bool dialogOpen);
    // Every mouse move: drags the picked-up part or the ground line, if any.
    void mouseMove(int x, int y);
    // A key released while the designer is current and no dialog is open: Space, S, R, H, O
    // and M choose a tool.
    void keyReleased(int virtualKey);
    void setTool(DesignTool tool) { editing_.tool = tool; }

    // The part type a part-type button picks (button 0 head, 1 body, ..., 12 misc).
    static int PartTypeOfButton(int button);

    bool isPartPicker(const Routine& dialog) const { return &dialog == &picker_; }
    ClientPet& editedDesign() { return edited_; }
    DesignEditing& editing() { return editing_; }
    int selectedSlot() const { return selectedSlot_; }
    PartPickerDialog& partPicker() { return picker_; }

private:
    void enter();
    void leave();
    void draw();
    void drawHoverHighlight();
    void drawPreview();
    // The tool panel, the slots and the book flags; skipped in the frame the design is cleared.
    void drawPanels(bool dialogOpen);
    void drawSlots(bool dialogOpen);
    void openPicker(int pickerIndex);

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
    ClientPet edited_;
    DesignEditing editing_;
    int selectedSlot_ = 0;
    PartPickerDialog picker_;
    DesignSlotDialog slotDialog_;
};
