#pragma once
// The farm: the screen the client starts on and comes back to after a log-out. It shows the
// farm's background, the status line, and while logged in the money and the player's title;
// its buttons log on, open help and the main menu, and size the chat panel. The farm's pets,
// the designer and Rudoze Vizo buttons and the inventory come with those parts of the client.

#include <memory>

#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;

class FarmScreen : public Routine {
public:
    static constexpr int kLogOnButtonId = 3, kOptionsButtonId = 25, kHelpButtonId = 26;

    explicit FarmScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

private:
    void draw();

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
};
