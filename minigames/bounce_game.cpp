/*
 * Runs the 3D Bounce game. Each update steps the shared intro, play and game-over phases, moves
 * the ship and target only during play, and applies drag to the ship in every phase. The key
 * handlers set flags in state_.held, and play reads them. A hit sends sparks, plays a sound and
 * moves the target with moveTarget. Drawing renders the ship, target, table and particles through
 * a camera that follows the ship, then puts the bars, score, time left and live stars on top. The
 * result is set when the game-over display ends.
 */
#include "minigames/bounce_game.h"

#include <cmath>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr int kPhaseLength = 100;
constexpr float kThrust = 0.3f, kThrustPerQuality = 0.01f;
constexpr float kTurn = 0.05f, kTurnPerQuality = 0.003f;
constexpr float kDrag = 0.97f;
constexpr float kSpinStep = 0.1f;
// A C-library random value (0 .. 32767) times this spans the table less a margin of 50.
constexpr float kPlaceScale = 0.0549333f;
constexpr float kPlaceOffset = -900.0f;
constexpr int kPlaceTries = 1000;
constexpr StarPlaces kBounceStars = {{650, 570}, {700, 560}, {750, 570}};
enum Held { kSpace = 0, kUp = 1, kDown = 2, kRight = 3, kLeft = 4 };

// A position past an edge and still moving outwards turns back; true when it did.
bool BounceOffEdges(float position, float& velocity) {
    if ((position > BounceState::kTableEdge && velocity > 0.0f) ||
        (position < -BounceState::kTableEdge && velocity < 0.0f)) {
        velocity = -velocity;
        return true;
    }
    return false;
}
}  // namespace

int32_t BounceGame::ResultOfHits(int32_t hits) { return ResultAtLeast(hits, 4, 8, 10); }

// The cast truncates; a first quality of 50 gives 50 × 20 + 2200 = 3200 frames of play.
int32_t BounceGame::PlayFrames(float quality1) { return static_cast<int32_t>(quality1 * 20.0f + 2200.0f); }

BounceGame::BounceGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services),
      ship_(services.context()),
      table_(services.context()),
      target_(services.context()),
      hitSparks_(services.context(), 300, "dat\\flare-white.bmp", 20.0f),
      exhaust_(services.context(), 300, "dat\\flare-white.bmp", 20.0f) {
    // The target's speed comes from the level, with z at half of x by integer division: level 3
    // moves it 3 and 1 a frame, and level 1 moves it only along x.
    state_.timeLeft = PlayFrames(pet().quality1);
    state_.targetVelocityX = static_cast<float>(level());
    state_.targetVelocityZ = static_cast<float>(level() / 2);

    ship_.LoadQel("dat\\ship1.qel");
    ship_.textureName = "dat\\racerTexture1.png";
    ship_.SmoothNormals();
    table_.LoadAse("dat\\bounceTable.ASE");
    table_.textureName = "dat\\bounceFloor.png";
    table_.SmoothNormals();
    table_.Scale(20.0f, 20.0f, 20.0f);
    target_.LoadAse("dat\\bounceTarget.ASE");
    target_.textureName = "dat\\target1.png";
    target_.SetColour(0, 0, 255, 255);

    // Both emitters send their particles every way; the exhaust's barely drift and live longer.
    exhaust_.speedRange = {0.0f, 0.1f};
    exhaust_.lifeRange = {40.0f, 80.0f};
    useScreenView();
}

void BounceGame::update() {
    // The spin advances in every phase, so the target keeps turning during the intro and the
    // game-over display.
    state_.spin += kSpinStep;
    switch (phases_.step()) {
    // In the playing phase step() returns Continue whatever the countdown holds, so the length of
    // play is governed by timeLeft and the endPlay call in play().
    case CommonPhases::Step::PlayBegins: phases_.countdown = kPhaseLength / 10; break;
    case CommonPhases::Step::GameOverEnds: finish(ResultOfHits(state_.hits)); break;
    case CommonPhases::Step::Continue: break;
    }
    if (phases_.playing()) play();
    // Drag acts in every phase, after play has moved the ship, so the ship coasts to rest once
    // play ends; a speed of 10 becomes 9.7 on the next frame.
    state_.velocityX *= kDrag;
    state_.velocityZ *= kDrag;
    hitSparks_.Update();
    exhaust_.Update();
}

void BounceGame::play() {
    BounceState& s = state_;
    s.timeLeft -= 1;
    // The rest of this frame's play still runs after endPlay; the next update no longer calls
    // play.
    if (s.timeLeft < 1) phases_.endPlay();

    // Thrust pushes the ship away from the way it faces: heading 0 moves it towards -z. A
    // better second quality pushes harder, along the heading.
    if (s.held[kUp]) {
        // A second quality of 20 adds 0.3 + 20 × 0.01 = 0.5 to the speed for each frame of thrust.
        const float thrust = kThrust + pet().quality2 * kThrustPerQuality;
        s.velocityX -= std::sin(s.heading) * thrust;
        s.velocityZ -= std::cos(s.heading) * thrust;
    }
    s.shipX += s.velocityX;
    s.shipZ += s.velocityZ;
    // The bounce only reverses the speed and does not pull the ship back inside, so it may end a
    // frame slightly past the edge and come back over the next frames. Each axis plays its own
    // sound.
    if (BounceOffEdges(s.shipX, s.velocityX)) playSound("dat\\boww.wav");
    if (BounceOffEdges(s.shipZ, s.velocityZ)) playSound("dat\\boww.wav");

    s.targetX += s.targetVelocityX;
    s.targetZ += s.targetVelocityZ;
    // The target bounces the same way, but silently.
    BounceOffEdges(s.targetX, s.targetVelocityX);
    BounceOffEdges(s.targetZ, s.targetVelocityZ);

    if (std::hypot(s.shipX - s.targetX, s.shipZ - s.targetZ) < BounceState::kHitRadius) {
        s.hits += 1;
        hitSparks_.spawn = {s.targetX, 0.0f, s.targetZ};
        hitSparks_.Emit(100, 1.0f, 0.25f, 0.0f, 1.0f);
        playSound("dat\\bell-down.wav");
        // The new place is at least a hit's reach from the ship, so the same contact cannot score
        // again on the next frame.
        moveTarget();
    }

    // The exhaust sits 60 units behind the ship, on the side opposite to where thrust pushes it.
    exhaust_.spawn = {s.shipX + std::sin(s.heading) * 60.0f, 0.0f, s.shipZ + std::cos(s.heading) * 60.0f};
    exhaust_.Emit(1, 1.0f, 1.0f, 0.0f, 1.0f);

    // A third quality of 10 gives 10 × 0.003 + 0.05 = 0.08 radians of turn per frame; the changed
    // heading is first used by the next frame's thrust.
    const float turn = pet().quality3 * kTurnPerQuality + kTurn;
    if (s.held[kRight]) s.heading += turn;
    if (s.held[kLeft]) s.heading -= turn;
}

// Anywhere on the table at least a hit's reach from the ship. The ship never strays far past
// an edge, so a free place always exists; the corner farthest from it is the last resort.
void BounceGame::moveTarget() {
    BounceState& s = state_;
    for (int tries = 0; tries < kPlaceTries; ++tries) {
        // A random value of 0 lands on -900 and 32767 lands on about 900.
        s.targetX = static_cast<float>(random().Next()) * kPlaceScale + kPlaceOffset;
        s.targetZ = static_cast<float>(random().Next()) * kPlaceScale + kPlaceOffset;
        // The first place at least a hit's reach away is kept; any closer place is drawn again.
        if (std::hypot(s.shipX - s.targetX, s.shipZ - s.targetZ) >= BounceState::kHitRadius) return;
    }
    // A ship at (300, -100) puts the target at (-900, 900), the far corner from the ship's
    // quarter.
    s.targetX = s.shipX > 0.0f ? kPlaceOffset : -kPlaceOffset;
    s.targetZ = s.shipZ > 0.0f ? kPlaceOffset : -kPlaceOffset;
}

// Unknown keys give null, which keyDown and keyUp ignore. The Held values index the held array in
// the header's listed order.
bool* BounceGame::heldFlag(int virtualKey) {
    switch (virtualKey) {
    case minigame_keys::kSpace: return &state_.held[kSpace];
    case minigame_keys::kUp: return &state_.held[kUp];
    case minigame_keys::kDown: return &state_.held[kDown];
    case minigame_keys::kRight: return &state_.held[kRight];
    case minigame_keys::kLeft: return &state_.held[kLeft];
    default: return nullptr;
    }
}

void BounceGame::keyDown(int virtualKey) {
    if (bool* held = heldFlag(virtualKey)) *held = true;
}

void BounceGame::keyUp(int virtualKey) {
    if (bool* held = heldFlag(virtualKey)) *held = false;
}

// The steps apply in the order written, just as the ship's world transform rotates before it
// translates. The world shifts so the ship sits at the centre, turns half a circle and then
// against the heading so the view follows the ship's facing, shifts by 180 in y and 320 in z, and
// tilts by 0.4 radians about x.
Matrix4 BounceGame::ViewMatrix(float shipX, float shipZ, float heading) {
    Matrix4 view = TranslationMatrix(-shipX, BounceState::kPlayHeight, -shipZ);
    view = Multiply(view, RotationYMatrix(kPi));
    view = Multiply(view, RotationYMatrix(-heading));
    view = Multiply(view, TranslationMatrix(0.0f, -180.0f, 320.0f));
    return Multiply(view, RotationXMatrix(-0.4f));
}

bool BounceGame::ScreenPoint(const BounceState& state, const Vector3& world, float& x, float& y) {
    float clip[4];
    // The projection is that of a freshly made Camera3D, not camera_.
    TransformPoint(Multiply(ViewMatrix(state.shipX, state.shipZ, state.heading), Camera3D().Projection()), world,
                   clip);
    // A w of zero or less means the point is at or behind the camera, where dividing would flip or
    // blow up the result.
    if (clip[3] <= 0.0f) return false;
    // Normalised coordinates run from -1 to 1. x maps onto 0 .. 800 and y is flipped onto 0 ..
    // 600, so (0, 0) lands on (400, 300) and y = 1 lands on the top row.
    x = (clip[0] / clip[3] + 1.0f) * 400.0f;
    y = (1.0f - clip[1] / clip[3]) * 300.0f;
    return true;
}

void BounceGame::draw() {
    drawScene();
    drawOverlays();
}

void BounceGame::drawScene() {
    DrawContext& drawing = context();
    RenderDevice& device = drawing.Device();
    const BounceState& s = state_;
    drawing.SetTextureAddress(TextureAddress::Wrap);
    camera_.Apply(device);
    device.SetTransform(TransformKind::View, ViewMatrix(s.shipX, s.shipZ, s.heading));

    // The light and the depth states are set every frame: whatever the host drew before (its
    // 2D particles leave depth writes off) must not show through or hide the scene.
    DirectionalLight light;
    light.enabled = true;
    light.diffuse = 0xFFFFFFFFu;
    light.direction = Normalise({-4.0f, 0.0f, 2.0f});
    device.SetLight(light);
    device.SetAmbient(PackColour(88, 88, 88, 255));
    RenderStates lit = device.States();
    lit.lighting = true;
    lit.depthTest = DepthTest::LessEqual;
    lit.depthWrite = true;
    device.SetStates(lit);

    // Rotation comes before translation, so the ship turns about its own centre at its place on
    // the plane.
    device.SetTransform(TransformKind::World, Multiply(RotationYMatrix(s.heading - kPi),
                                                       TranslationMatrix(s.shipX, BounceState::kPlayHeight, s.shipZ)));
    ship_.Draw();
    device.SetTransform(TransformKind::World, Multiply(RotationYMatrix(s.spin - kPi),
                                                       TranslationMatrix(s.targetX, BounceState::kPlayHeight, s.targetZ)));
    target_.Draw();
    // The table and both emitters are drawn with the identity transform, because the table was
    // scaled at load and the particles are spawned at world positions.
    device.SetTransform(TransformKind::World, IdentityMatrix());
    table_.Draw();
    hitSparks_.Draw();
    exhaust_.Draw();

    // The overlays, and whatever is drawn after the game, start from these states rather than from
    // the scene's.
    RenderStates restored = device.States();
    restored.depthWrite = true;
    restored.lighting = true;
    restored.cull = CullMode::None;
    restored.blend = BlendMode::Alpha;
    restored.shade = ShadeMode::Gouraud;
    device.SetStates(restored);
}

void BounceGame::drawOverlays() {
    DrawContext& drawing = context();
    const BounceState& s = state_;
    if (phases_.phase == CommonPhases::kIntro) {
        drawing.DrawText(kInstructions, 3, 255, 255, 255, 255, 0, 200, 800, 600, true, false);
    }
    if (Picture* top = drawing.GetPicture("dat\\bounceTopBar.png")) {
        // Tiles at x = 0, 128, ... 768 put seven copies across the top.
        for (int x = 0; x <= 768; x += 128) top->DrawCentered(static_cast<float>(x), 10, true);
    }
    if (Picture* bottom = drawing.GetPicture("dat\\bounceBarBottom.png")) {
        // Seven tiles at 672, 502, ... -348 and an eighth at 128 cover the bottom bar.
        for (int x = 672; x >= -348; x -= 170) bottom->DrawCentered(static_cast<float>(x), 584, true);
        bottom->DrawCentered(128, 584, true);
    }
    char text[40];
    // The two zeros are only text: 7 hits show "Score 700".
    std::snprintf(text, sizeof text, "Score %ld00", static_cast<long>(s.hits));
    drawing.DrawText(text, 2, 255, 255, 255, 255, 80, 574, 800, 600, false, false);
    std::snprintf(text, sizeof text, "Time Left %ld", static_cast<long>(s.timeLeft));
    drawing.DrawText(text, 2, 255, 255, 255, 255, 200, 574, 800, 600, false, false);
    // The stars follow the hits so far, before any result is set.
    DrawMinigameStars(drawing, StarsOfResult(ResultOfHits(s.hits)), kBounceStars);
}
