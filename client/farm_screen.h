#pragma once
// The farm: the screen the client starts on and comes back to after a log-out. It shows the
// farm's background, the status line, and while logged in the money, the player's title, the
// inventory board and the player's pets wandering about; a click on a pet selects it and
// shows its statistics with the "Adoption" and "Adventure" buttons. Its other buttons log on,
// open the designer, the Rudoze Vizo, help and the main menu, and size the chat panel.

#include <memory>

#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;

class FarmScreen : public Routine {
public:
    static constexpr int kDesignButtonId = 1, kCreateButtonId = 2, kLogOnButtonId = 3, kOptionsButtonId = 25,
                         kHelpButtonId = 26, kAdoptionButtonId = 40, kAdventureButtonId = 41;

    explicit FarmScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

    // The farm pet within 50 pixels of the point, the last such in the list; -1 for none.
    int petAt(int x, int y) const;

private:
    void enter();
    void draw();
    void drawSelection();

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
};
