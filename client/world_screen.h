#pragma once
// The shared world: the side view of platforms and flags where the player's own pet walks with
// the arrow keys and other players' pets follow their reported positions. A click selects a
// pet and shows its statistics with the friend, ignore, trade and (for administrators) removal
// buttons; near a flag its title shows with "Play Minigame", at the store the ground slots and
// "Convert".

#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;
struct ClientPet;

class WorldScreen : public Routine {
public:
    static constexpr int kBackToFarmId = 5, kFriendId = 7, kIgnoreId = 8, kTradeWithId = 9, kAgreeId = 10,
                         kCancelTradeId = 11, kForceId = 12, kPlayMinigameId = 6, kOptionsId = 25, kHelpId = 26, kConvertId = 30;

    explicit WorldScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

    // The player id of the world pet drawn within 50 pixels of the point, the last such in the
    // list; -1 for none.
    int petAt(int x, int y) const;

private:
    void enter();
    void update();
    void draw();
    void drawPet(ClientPet& pet);
    void drawPointer(const ClientPet& pet, float sx, float sy);
    void drawStatistics(const ClientPet& pet);
    void drawFlagsAtOwnPet();
    bool drawButtons();

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
    int minigameFlag_ = -1;  // this frame: the flag at the own pet whose game "Play Minigame" starts
};
