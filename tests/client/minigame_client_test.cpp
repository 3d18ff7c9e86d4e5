// Minigames in the client: "Play Minigame" at a flag starts the flag's game with a start
// message, the game then has the frames and the input, and it ends with a stop from where it
// started, or, when the world or the connection goes or the pet is too old, without one.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "client/client_minigames.h"
#include "tests/client/world_fixture.h"

namespace {
using ClientMinigameTest = ClientInWorldTest;

TEST_F(ClientMinigameTest, PlayMinigameStartsTheGameWhichEndsWithAStopFromWhereItStarted) {
    const MinigameFlag& flag = FlagOf("squarefall");
    game_->onKey(vk::kRight, true);  // held when the game starts: it must not walk the pet after
    FrameAt(flag);
    EXPECT_NE(TextIn(2).find("Play Minigame"), std::string::npos) << TextIn(2);
    PlayAt(flag);
    ASSERT_TRUE(game_->minigameRunning());
    MiniGameStartMessage start;
    ASSERT_EQ(CountSent<MiniGameStartMessage>(), 1);
    ASSERT_TRUE(LastSent(start));
    EXPECT_EQ(start.x, game_->session().OwnPet()->x);  // the pet stays where it started
    EXPECT_EQ(start.y, game_->session().OwnPet()->y);

    // The game has the screen: its instructions, not the world's buttons.
    Frame();
    EXPECT_NE((TextIn(2) + TextIn(3)).find("Use arrow keys to"), std::string::npos);
    EXPECT_EQ(TextIn(2).find("Back To Farm"), std::string::npos);
    // Enter belongs to the game: the chat does not take the keyboard.
    PressKey(vk::kEnter);
    EXPECT_NE(game_->ui().keyboardFocus, ClientGame::kChatFieldId);

    const float startX = game_->session().OwnPet()->x;
    PressKey(vk::kEscape);
    Frame();
    EXPECT_FALSE(game_->minigameRunning());
    ASSERT_EQ(CountSent<MiniGameStopMessage>(), 1);
    MiniGameStopMessage stop;
    ASSERT_TRUE(LastSent(stop));
    EXPECT_EQ(stop.result, 1);
    EXPECT_EQ(stop.x, startX);
    EXPECT_EQ(stop.y, start.y);
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::World));
    EXPECT_FALSE(game_->heldArrows().right);
    Frame();
    EXPECT_NE(TextIn(2).find("Back To Farm"), std::string::npos);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\mouse.png").empty());
    EXPECT_FALSE(game_->dialogs().isOpen()) << "Escape in the game opened the menu";
}

TEST_F(ClientMinigameTest, AGameEndsWithoutAStopWhenThePetIsTooOldTheWorldGoesOrTheConnection) {
    const MinigameFlag& flag = FlagOf("squarefall");
    struct Ending {
        const char* what;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"petTooOld", [&] { Deliver(PetTooOldMessage{}); }},
        {"leaveWorld", [&] { Deliver(LeaveWorldMessage{}); }},
        {"disconnect", [&] { game_->disconnect(); }},
    };
    for (const Ending& ending : endings) {
        if (!game_->isCurrentScreen(ScreenId::World)) {
            LogOn();
            EnterWorld();
        }
        PlayAt(flag);
        ASSERT_TRUE(game_->minigameRunning()) << ending.what;
        game_->hideCursor();  // as a game that hides the pointer does
        ending.end();
        Frame();
        EXPECT_FALSE(game_->minigameRunning()) << ending.what;
        EXPECT_TRUE(game_->cursorShown()) << ending.what;
        EXPECT_EQ(CountSent<MiniGameStopMessage>(), 0) << ending.what;
        // The guide's word on the old pet would keep the next button from working.
        game_->guide().clear();
        if (game_->dialogs().isOpen()) game_->dialogs().close();
    }
    EXPECT_EQ(CountSent<MiniGameStartMessage>(), 3);
}

TEST_F(ClientMinigameTest, AFlagWhoseKindHasNoGameOffersNoButtonAndSendsNothing) {
    // Flag digits 8 and 9 name no game.
    const std::string mapFile = ::testing::TempDir() + "kind8-worldmap.dat";
    {
        std::ofstream map(mapFile);
        for (int row = 0; row < 14; ++row) map << "......................\n";
        map << "......80..............\n";
    }
    ASSERT_TRUE(game_->worldMap().load(mapFile.c_str()));
    std::remove(mapFile.c_str());
    const MinigameFlag* found = nullptr;
    for (int i = 0; i < kFlagTableSize && !found; ++i) {
        if (game_->worldMap().flags()[i].IsUsed() && game_->worldMap().flags()[i].kind_ == 8) {
            found = &game_->worldMap().flags()[i];
        }
    }
    ASSERT_NE(found, nullptr);
    const MinigameFlag& flag = *found;
    ASSERT_FALSE(ClientMinigames::HasGame(flag));
    FrameAt(flag);
    EXPECT_EQ(TextIn(2).find("Play Minigame"), std::string::npos);
    PlayAt(flag);
    EXPECT_FALSE(game_->minigameRunning());
    EXPECT_EQ(CountSent<MiniGameStartMessage>(), 0);
}
}  // namespace
