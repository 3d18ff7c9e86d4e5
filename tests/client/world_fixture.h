#pragma once
// A client logged on and in the world with its own pet (player id 7), with steps to stand at
// a flag of the real map and to press its "Play Minigame".

#include <cstring>

#include "tests/client/client_fixture.h"

inline constexpr int kPlayX = 497, kPlayY = 582;  // "Play Minigame", the fourth button of the lower row

class ClientInWorldTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();  // player id 7
        EnterWorld();
    }
    // From the farm into the world with the own pet (player id 7).
    void EnterWorld() {
        Deliver(LeaveFarmMessage{});
        PlayerArrivesMessage arrives;
        arrives.connectionId = 7;
        arrives.pet.design_.parts_[0].type_ = kPartHead;
        arrives.pet.design_.parts_[0].scale_ = 1.0f;
        arrives.name = "me";
        Deliver(arrives);
        Frame();
        ASSERT_TRUE(game_->isCurrentScreen(ScreenId::World));
    }

    // The first flag of the map with that kind name.
    const MinigameFlag& FlagOf(const char* kindName) {
        const FlagTable& flags = game_->worldMap().flags();
        for (int i = 0; i < kFlagTableSize; ++i) {
            if (std::strcmp(flags[i].kindName_, kindName) == 0) return flags[i];
        }
        ADD_FAILURE() << "no flag of " << kindName;
        return flags[0];
    }
    // Keeps the own pet standing at the flag (the map has no platform under most flags).
    void StandAt(const MinigameFlag& flag) {
        ClientPet* own = game_->session().OwnPet();
        ASSERT_NE(own, nullptr);
        own->x = static_cast<float>(flag.x_);
        own->y = static_cast<float>(flag.y_);
        own->vx = own->vy = 0.0f;
    }
    void FrameAt(const MinigameFlag& flag, int x = -100, int y = -100, bool click = false) {
        StandAt(flag);
        Frame(x, y, click);
    }
    void PlayAt(const MinigameFlag& flag) {
        FrameAt(flag, kPlayX, kPlayY);
        FrameAt(flag, kPlayX, kPlayY, true);
    }
    void PressKey(int key) {
        game_->onKey(key, true);
        game_->onKey(key, false);
    }
};

