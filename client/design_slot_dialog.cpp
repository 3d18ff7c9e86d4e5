/*
 * Shows the design slot dialog's four stacked buttons and carries out the chosen action. Each
 * action closes the dialog in the same frame. Save and publish only send messages, while load
 * copies a stored design into the editor's design, which the dialog holds by reference.
 */
#include "client/design_slot_dialog.h"

#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "protocol/vizo_messages.h"

Routine* DesignSlotDialog::run(RoutineEvent event) {
    // All drawing and button handling happens on Draw; every other event leaves the dialog
    // unchanged.
    if (event != RoutineEvent::Draw) return this;
    Widgets& widgets = game_.widgets();
    LayoutRect& layout = widgets.layout();
    DrawDialogBackground(game_.context(), 100, 100, 700, 500);
    layout.set(225, 160, 575, 190);
    if (widgets.textButton(kSaveId, "Save current pet design to this slot", 1, true)) {
        saveToSlot();
        return close();
    }
    layout.step(0, 2);
    if (widgets.textButton(kLoadId, "Load the design from this slot", 1, true)) {
        loadFromSlot();
        return close();
    }
    layout.step(0, 2);
    if (widgets.textButton(kPublishId, "Add this design to the Rudoze Vizo ($10)", 1, true)) {
        GetPetPromotionMessage promotion;
        promotion.slot = slot_;
        game_.connection().send(promotion);
        return close();
    }
    layout.step(0, 2);
    if (widgets.textButton(kCancelId, "Cancel", 2, true)) return close();
    return this;
}

void DesignSlotDialog::saveToSlot() {
    // The edited design itself is marked with the slot before it is sent, so the header and the
    // editor both carry the slot number.
    edited_.slotMarker_ = slot_;
    game_.connection().send(GetStartTemplateMessage::Of(slot_, edited_));
    for (int chunk = 0; chunk < kDesignChunkCount; ++chunk) {
        game_.connection().send(GetMoreTemplateMessage::Of(edited_, slot_, chunk));
    }
}

void DesignSlotDialog::loadFromSlot() {
    if (slot_ < 0 || slot_ >= ClientSession::kDesignSlots) return;
    const PetDesign& saved = game_.session().designSlots[static_cast<size_t>(slot_)].design;
    // An empty slot would wipe the unsaved work with nothing.
    if (saved.slotMarker_ == -1) return;
    edited_ = saved;
}
