/*
 * Draws the main menu as one column of buttons on each Draw event and acts on the button that was
 * clicked. Credits, EULA, Sounds and Quit leave the menu open. Continue Playing and Gazette close
 * it.
 */
#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"
#include "engine/sound.h"

Routine* MainMenuDialog::run(RoutineEvent event) {
    // Only Draw events do anything here. Every other event returns the dialog itself, so it stays
    // open.
    if (event != RoutineEvent::Draw) return this;
    using namespace dialog_ids;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    DrawDialogBackground(context, 100, 100, 700, 500);
    LayoutRect& layout = widgets.layout();
    // This sets the box of the first button. Each layout.step(0, 1) below moves the box down to
    // the next button's row.
    layout.set(275, 170, 525, 205);
    if (widgets.textButton(kContinue, "Continue Playing", 2, true)) return close();
    layout.step(0, 1);
    if (widgets.textButton(kCredits, "Credits", 2, true)) {
        // Credits and EULA open over the menu and keep it open by returning this. Gazette, by
        // contrast, switches screens and then closes the menu.
        game_.openCredits();
        return this;
    }
    layout.step(0, 1);
    if (widgets.textButton(kEula, "EULA", 2, true)) {
        game_.openEula();
        return this;
    }
    layout.step(0, 1);
    if (widgets.textButton(kGazette, "Gazette", 2, true)) {
        game_.switchTo(ScreenId::Gazette);
        return close();
    }
    layout.step(0, 1);
    SoundManager* sounds = context.Sounds();
    const bool soundsOn = sounds && sounds->SoundsOn();
    // The button is enabled only when a sound manager exists. The trailing "&& sounds" also guards
    // the toggle, so a click without a manager does nothing.
    if (widgets.textButton(kSounds, soundsOn ? "Sounds are ON" : "Sounds are OFF", 2, sounds != nullptr) && sounds) {
        sounds->SetSoundsOn(!soundsOn);
        // Turning the sound on clicks; turning it off is silent (the button's click is stopped).
        if (soundsOn) {
            game_.stopSound("dat\\zwick.wav");
        } else {
            game_.playClick();
        }
    }
    layout.step(0, 1);
    // Quit only requests the quit, and the menu keeps running this frame.
    if (widgets.textButton(kQuit, "Quit Game", 2, true)) game_.requestQuit();
    return this;
}
