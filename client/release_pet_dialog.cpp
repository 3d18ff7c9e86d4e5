/*
 * Asks whether to release the selected farm pet and shows it animated. Confirm sends a
 * ReleasePetMessage and closes the dialog. Cancel just closes it.
 */
#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialogs.h"
#include "client/pet_renderer.h"
#include "engine/draw_context.h"
#include "protocol/vizo_messages.h"

Routine* ReleasePetDialog::run(RoutineEvent event) {
    if (event != RoutineEvent::Draw) return this;
    ClientPet* pet = game_.session().SelectedFarmPet();
    // If the selection is gone, the dialog closes.
    if (!pet) return close();
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    DrawDialogBackground(context, 100, 100, 700, 500);
    context.DrawText("Do you really want to send this pet\noff to the adoption agency?\n(They won't give it back)", 2,
                     130, 130, 100, 255, 100, 120, 700, 338, true, false);
    // The pet is drawn at (400, 240), facing 1 and at scale 0.5, animated by the frame counter.
    game_.petRenderer().drawPet(*pet, game_.frameCounter(), 400, 240, 1, 0.5f);
    LayoutRect& layout = widgets.layout();
    layout.set(250, 350, 550, 385);
    if (widgets.textButton(kConfirmId, "Confirm", 2, true)) {
        ReleasePetMessage release;
        // The slot carries the pet's id.
        release.slot = pet->id;
        game_.connection().send(release);
        return close();
    }
    // This moves two rows down, then 30 pixels back up, for the Cancel button.
    layout.step(0, 2);
    layout.offset(0, -30);
    if (widgets.textButton(kCancelId, "Cancel", 2, true)) return close();
    return this;
}
