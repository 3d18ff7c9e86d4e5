#pragma once
// The Gazette page: up to six articles, newest at the top, each with its icon, date, author
// and text; administrators get "Edit" on each and "Post New Message". The return button goes
// back to the screen the player came from (the farm or the world).

#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;

class GazetteScreen : public Routine {
public:
    static constexpr int kReturnId = 2, kPostId = 12, kFirstEditId = 13;
    static constexpr int kEntryTop = 80, kEntryStep = 80;

    explicit GazetteScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

private:
    void enter();
    // False when the return button changed the screen.
    bool draw();

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
};
