// 3D Bounce played headless: an idle game and a homing pilot for every result, thrust along
// the heading for a strong pet, turning, sliding, the bounces off the edges, where a hit puts
// the target, the hidden pointer, and the frame as the recording device receives it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "minigames/bounce_game.h"
#include "model/minigame_rules.h"
#include "tests/minigames/minigame_host.h"

namespace {
constexpr float kPi = 3.1415927f;

class BouncePlay {
public:
    BounceGame& Start(int32_t level = 1, float quality1 = 0.0f, float quality2 = 0.0f, float quality3 = 0.0f) {
        game = &host.startGame<BounceGame>("bounce", level, quality1, quality2, quality3, 17);
        return *game;
    }
    BounceState& State() { return game->state(); }
    // Skips the intro: the next frame is a frame of play.
    void Playing() {
        game->phases().phase = CommonPhases::kPlaying;
        game->phases().countdown = 10;
    }
    // Holds the key for the frames.
    void Hold(int virtualKey, int frames) {
        InputScript keys;
        keys.keyDown(host.frames + 1, virtualKey);
        for (int i = 0; i < frames; ++i) host.frame(keys);
        host.runner.key(virtualKey, false);
    }

    // Steers for the target until the game ends or it has hit stopAfter targets, then lets
    // go of every key. The keys go into the script frame by frame, as a player would press
    // them: the velocity is pushed towards one that points at the target.
    void Home(int32_t stopAfter) {
        bool down[41] = {};
        while (host.runner.running()) {
            const BounceState& s = State();
            bool want[41] = {};
            if (s.hits < stopAfter) {
                const float dx = s.targetX - s.shipX, dz = s.targetZ - s.shipZ;
                const float distance = std::hypot(dx, dz);
                const float speed = 12.0f;
                const float ex = dx / distance * speed - s.velocityX, ez = dz / distance * speed - s.velocityZ;
                // Thrust moves the ship along (-sin heading, -cos heading).
                const float wanted = std::atan2(-ex, -ez);
                const float turn = std::remainder(wanted - s.heading, 2.0f * kPi);
                if (turn > 0.03f) want[minigame_keys::kRight] = true;
                if (turn < -0.03f) want[minigame_keys::kLeft] = true;
                want[minigame_keys::kUp] = std::fabs(turn) < 0.6f && std::hypot(ex, ez) > 1.0f;
            }
            for (int key : {minigame_keys::kUp, minigame_keys::kLeft, minigame_keys::kRight}) {
                if (want[key] == down[key]) continue;
                want[key] ? script.keyDown(host.frames + 1, key) : script.keyUp(host.frames + 1, key);
                down[key] = want[key];
            }
            host.frame(script);
        }
    }

    MinigameHost host;
    BounceGame* game = nullptr;
    InputScript script;
};

TEST(Bounce, AnIdleGameFailsWhenItsTimeIsUpAndNotSooner) {
    BouncePlay play;
    BounceGame& game = play.Start();
    EXPECT_EQ(game.state().timeLeft, 2200);
    EXPECT_FALSE(play.host.pointerVisible);
    const int frames = play.host.runUntilDone();
    ASSERT_EQ(play.host.stops.size(), 1u);
    EXPECT_EQ(play.host.stops[0].result, 1);
    EXPECT_EQ(play.host.stops[0].x, 3.0f);
    EXPECT_TRUE(play.host.pointerVisible);
    // The intro, 2200 frames of play and the game-over display: the server's shortest honest
    // time for this game is exactly that long.
    EXPECT_EQ(frames, 2399);
    EXPECT_TRUE(IsPlausibleMinigameResult("bounce", 1, 4, static_cast<uint32_t>(frames) * 25 - 1000));
    EXPECT_FALSE(IsPlausibleMinigameResult("bounce", 1, 4, static_cast<uint32_t>(frames) * 25 - 1001));
    // A better first quality plays longer.
    BouncePlay longer;
    EXPECT_EQ(longer.Start(1, 12.5f).state().timeLeft, 2450);
}

TEST(Bounce, HomingOnTheTargetEarnsEveryResultByWhenItStops) {
    struct Case {
        int32_t stopAfter;
        int32_t result;
    };
    for (const Case c : {Case{1000, 4}, Case{8, 3}, Case{4, 2}}) {
        BouncePlay play;
        play.Start();
        play.Home(c.stopAfter);
        ASSERT_EQ(play.host.stops.size(), 1u) << c.stopAfter;
        EXPECT_EQ(play.host.stops[0].result, c.result) << "stopping after " << c.stopAfter;
        EXPECT_TRUE(play.host.pointerVisible);
        // Every hit rang once.
        EXPECT_GE(play.host.count("dat\\bell-down.wav"), std::min(c.stopAfter, 10));
        EXPECT_EQ(play.host.count("dat\\cow.wav"), 0);

        // The same keys played again give the same game.
        BouncePlay replay;
        replay.Start();
        replay.host.runUntilDone(play.script);
        ASSERT_EQ(replay.host.stops.size(), 1u);
        EXPECT_EQ(replay.host.stops[0].result, c.result);
    }
}

TEST(Bounce, ThrustPushesAlongTheHeadingHarderForABetterSecondQuality) {
    // Heading pi/2 moves the ship towards -x, heading 0 towards -z.
    struct Case {
        float quality2, heading;
    };
    float distances[2] = {};
    int n = 0;
    for (const Case c : {Case{40, kPi / 2}, Case{0, kPi / 2}, Case{40, 0}}) {
        BouncePlay play;
        play.Start(1, 0, c.quality2);
        play.Playing();
        play.State().heading = c.heading;
        play.Hold(minigame_keys::kUp, 30);
        const BounceState& s = play.State();
        const float sideways = c.heading == 0 ? s.shipX : s.shipZ;
        const float along = c.heading == 0 ? s.shipZ : s.shipX;
        EXPECT_LT(along, -100.0f) << c.quality2 << " " << c.heading;
        EXPECT_GT(along, -BounceState::kTableEdge) << "the edge is not reached";
        EXPECT_NEAR(sideways, 0.0f, 0.01f);
        EXPECT_EQ(play.host.count("dat\\boww.wav"), 0);
        if (n < 2) distances[n++] = -along;
    }
    // 0.7 a frame against 0.3: better than twice as far.
    EXPECT_GT(distances[0], 2.0f * distances[1]);
}

TEST(Bounce, TheShipTurnsByItsThirdQualityAndSlidesOnWithoutThrust) {
    for (const float quality3 : {0.0f, 40.0f}) {
        BouncePlay play;
        play.Start(1, 0, 0, quality3);
        play.Playing();
        play.Hold(minigame_keys::kRight, 10);
        EXPECT_NEAR(play.State().heading, 10 * (0.05f + quality3 * 0.003f), 1e-4f);
        play.Hold(minigame_keys::kLeft, 10);
        EXPECT_NEAR(play.State().heading, 0.0f, 1e-4f);
    }
    BouncePlay play;
    play.Start();
    play.Playing();
    play.State().velocityZ = -10.0f;
    play.host.frame();
    play.host.frame();
    EXPECT_NEAR(play.State().velocityZ, -10.0f * 0.97f * 0.97f, 1e-4f);
    EXPECT_NEAR(play.State().shipZ, -10.0f - 9.7f, 1e-3f);
    // The intro holds the ship still but the slide still fades.
    BouncePlay intro;
    intro.Start();
    intro.State().velocityX = 5.0f;
    intro.Hold(minigame_keys::kUp, 3);
    EXPECT_EQ(intro.State().shipX, 0.0f);
    EXPECT_NEAR(intro.State().velocityX, 5.0f * 0.97f * 0.97f * 0.97f, 1e-4f);
}

TEST(Bounce, ShipAndTargetTurnBackAtTheEdgesOnlyWhileMovingOutwards) {
    BouncePlay play;
    BounceGame& game = play.Start(10);
    // Level 10 sends the target 10 across and 5 down the table a frame.
    EXPECT_EQ(game.state().targetVelocityX, 10.0f);
    EXPECT_EQ(game.state().targetVelocityZ, 5.0f);
    play.Playing();
    BounceState& s = play.State();
    s.shipX = 952.0f;
    s.velocityX = 1.0f;
    s.shipZ = -949.0f;
    s.velocityZ = -0.5f;
    s.targetX = 945.0f;
    s.targetZ = -500.0f;
    play.host.frame();
    EXPECT_LT(s.velocityX, 0.0f);  // 953, moving out: back
    EXPECT_LT(s.velocityZ, 0.0f);  // -949.5 is still on the table
    EXPECT_EQ(s.targetVelocityX, -10.0f);
    EXPECT_EQ(s.targetVelocityZ, 5.0f);
    EXPECT_EQ(play.host.count("dat\\boww.wav"), 1);  // one sound, the target's bounce is silent
    // Still beyond the edge but moving back in: no second bounce.
    play.host.frame();
    EXPECT_GT(s.shipX, 950.0f);
    EXPECT_LT(s.velocityX, 0.0f);
    EXPECT_EQ(play.host.count("dat\\boww.wav"), 1);
}

TEST(Bounce, AHitScoresSparksAndMovesTheTargetOutOfReach) {
    for (const float shipX : {0.0f, 880.0f, -900.0f}) {
        BouncePlay play;
        play.Start();
        play.Playing();
        BounceState& s = play.State();
        s.shipX = shipX;
        s.shipZ = shipX;
        s.targetX = shipX + 89.0f;
        s.targetZ = shipX;
        s.targetVelocityX = 0;
        s.targetVelocityZ = 0;
        for (int i = 0; i < 50; ++i) {
            const int32_t hits = s.hits;
            play.host.frame();
            ASSERT_EQ(s.hits, hits + 1) << "frame " << i;
            if (i == 0) {
                EXPECT_EQ(play.game->hitSparks().AliveCount(), 100);
            }
            EXPECT_GE(std::hypot(s.targetX - s.shipX, s.targetZ - s.shipZ), 90.0f);
            EXPECT_LE(std::fabs(s.targetX), 900.0f);
            EXPECT_LE(std::fabs(s.targetZ), 900.0f);
            // Back within reach for the next frame (not exactly 90 away: that is no hit).
            s.targetX = s.shipX;
            s.targetZ = s.shipZ - 89.9f;
        }
        EXPECT_EQ(play.host.count("dat\\bell-down.wav"), 50);
        // A target exactly 90 away is not touched.
        s.targetX = s.shipX + 90.0f;
        s.targetZ = s.shipZ;
        play.host.frame();
        EXPECT_EQ(s.hits, 50);
    }
}

TEST(Bounce, TheExhaustPuffsBehindTheShipOnlyInPlay) {
    BouncePlay play;
    play.Start();
    play.host.frame();
    EXPECT_EQ(play.game->exhaust().AliveCount(), 0);
    play.Playing();
    play.State().heading = kPi / 2;
    play.host.frame();
    ASSERT_EQ(play.game->exhaust().AliveCount(), 1);
    const Particle3D& puff = play.game->exhaust().At(0);
    EXPECT_NEAR(puff.position.x, 60.0f, 0.2f);  // behind a ship facing -x, drifting at most 0.1
    EXPECT_NEAR(puff.position.z, 0.0f, 0.2f);
    EXPECT_GE(puff.initialLife, 40.0f);
    EXPECT_LE(puff.initialLife, 80.0f);
}

TEST(Bounce, EscapeFailsAndBringsThePointerBack) {
    BouncePlay play;
    play.Start();
    play.Playing();
    play.host.frame();
    EXPECT_FALSE(play.host.pointerVisible);
    InputScript escape;
    escape.press(play.host.frames + 1, minigame_keys::kEscape);
    play.host.frame(escape);
    ASSERT_EQ(play.host.stops.size(), 1u);
    EXPECT_EQ(play.host.stops[0].result, 1);
    EXPECT_EQ(play.host.count("dat\\cow.wav"), 1);
    EXPECT_TRUE(play.host.pointerVisible);
}

TEST(Bounce, TheFrameDrawsTheLitSceneThenTheBarsAndTexts) {
    BouncePlay play;
    ASSERT_TRUE(play.host.fontsLoaded);
    play.Start();
    play.host.frame();
    RecordingDevice& device = play.host.drawing.device;
    // The intro shows the instructions, large.
    EXPECT_NE(play.host.text(3).find("Use arrow keys to steer your ship."), std::string::npos);

    play.Playing();
    play.State().hits = 8;
    play.State().shipX = 100.0f;
    play.State().heading = 0.5f;
    device.meshDraws.clear();
    // What the host's own 2D particles leave behind.
    RenderStates left = device.States();
    left.depthWrite = false;
    left.depthTest = DepthTest::Off;
    left.lighting = false;
    device.SetStates(left);
    play.host.frame();
    EXPECT_EQ(play.host.text(3), "");
    const std::string bars = play.host.text(2);
    EXPECT_NE(bars.find("Score 800"), std::string::npos) << bars;
    EXPECT_NE(bars.find("Time Left 2199"), std::string::npos) << bars;
    EXPECT_EQ(play.host.drawsOf("dat\\bounceTopBar.png"), 7);
    EXPECT_EQ(play.host.drawsOf("dat\\bounceBarBottom.png"), 8);
    EXPECT_EQ(play.host.drawsOf("dat\\StarBronze.png"), 1);
    EXPECT_EQ(play.host.drawsOf("dat\\StarSilver.png"), 1);
    EXPECT_EQ(play.host.drawsOf("dat\\StarGold.png"), 0);

    // Ship, target and table, lit by the white light from the side and grey ambient, through
    // the camera's projection and the view behind the ship; then the particles, additive.
    const auto ship = device.MeshDrawsOf("dat\\racerTexture1.png");
    const auto target = device.MeshDrawsOf("dat\\target1.png");
    const auto table = device.MeshDrawsOf("dat\\bounceFloor.png");
    const auto sparks = device.MeshDrawsOf("dat\\flare-white.bmp");
    ASSERT_EQ(ship.size(), 1u);
    ASSERT_EQ(target.size(), 1u);
    ASSERT_FALSE(table.empty());
    ASSERT_EQ(sparks.size(), 1u);  // the exhaust's first puff
    EXPECT_LT(ship[0]->sequence, target[0]->sequence);
    EXPECT_LT(target[0]->sequence, table[0]->sequence);
    EXPECT_LT(table.back()->sequence, sparks[0]->sequence);
    EXPECT_EQ(sparks[0]->states.blend, BlendMode::Additive);
    EXPECT_FALSE(sparks[0]->states.depthWrite);
    for (const RecordedMeshDraw* draw : {ship[0], target[0], table[0]}) {
        EXPECT_TRUE(draw->states.lighting);
        EXPECT_TRUE(draw->states.depthWrite);
        EXPECT_EQ(draw->states.depthTest, DepthTest::LessEqual);
        EXPECT_TRUE(draw->light.enabled);
        EXPECT_NEAR(draw->light.direction.x, -4.0f / std::sqrt(20.0f), 1e-5f);
        EXPECT_EQ(draw->ambient, PackColour(88, 88, 88, 255));
        const Matrix4 projection = Camera3D().Projection();
        EXPECT_EQ(std::memcmp(&draw->projection, &projection, sizeof(Matrix4)), 0);
        const Matrix4 view = BounceGame::ViewMatrix(100.0f, 0.0f, 0.5f);
        EXPECT_EQ(std::memcmp(&draw->view, &view, sizeof(Matrix4)), 0);
    }
    EXPECT_EQ(target[0]->vertices[0].diffuse, 0xFF0000FFu);  // blue
    EXPECT_GT(table[0]->vertices.size(), 0u);
    // The 2D drawing after the scene finds the states it expects.
    EXPECT_TRUE(device.States().depthWrite);
    EXPECT_EQ(device.States().blend, BlendMode::Alpha);
    EXPECT_EQ(device.States().cull, CullMode::None);
}

TEST(Bounce, TheCameraSeesTheShipLowInTheMiddleAndAheadUpTheScreen) {
    BounceState s;
    float x = 0, y = 0;
    ASSERT_TRUE(BounceGame::ScreenPoint(s, {0, BounceState::kPlayHeight, 0}, x, y));
    EXPECT_NEAR(x, 400.0f, 0.5f);
    EXPECT_NEAR(y, 449.0f, 1.5f);
    // Heading 0 looks towards -z: a point ahead is higher up the screen; turned right (heading
    // pi/2, facing -x), a point at -x is ahead instead.
    float aheadX = 0, aheadY = 0;
    ASSERT_TRUE(BounceGame::ScreenPoint(s, {0, BounceState::kPlayHeight, -300}, aheadX, aheadY));
    EXPECT_NEAR(aheadX, 400.0f, 0.5f);
    EXPECT_LT(aheadY, y - 50.0f);
    s.heading = kPi / 2;
    ASSERT_TRUE(BounceGame::ScreenPoint(s, {-300, BounceState::kPlayHeight, 0}, aheadX, aheadY));
    EXPECT_NEAR(aheadX, 400.0f, 0.5f);
    EXPECT_LT(aheadY, y - 50.0f);
    // Behind the camera nothing is drawn.
    EXPECT_FALSE(BounceGame::ScreenPoint(s, {1000, BounceState::kPlayHeight, 0}, aheadX, aheadY));
}
}  // namespace
