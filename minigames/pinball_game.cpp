/*
 * Runs the pinball minigame. The constructor puts the table outline at index 0 of the world's
 * obstacles and the two flipper shapes at indices 1 and 2, then loadTable appends the level's
 * shapes and places the targets. Each update advances the shared phases and runs ten substeps of
 * flipper moves and ball steps. It then removes lost balls, collects any target a ball's centroid
 * comes near, and counts down the time. keyDown and keyUp only set the held flags the flippers
 * read.
 */
#include "minigames/pinball_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"

namespace {
constexpr int kPlayCountdown = 1000;  // play ends by time left, not by the phase countdown
// Screen positions of the three rating stars, passed to DrawMinigameStars.
constexpr StarPlaces kPinballStars = {{420, 582}, {477, 554}, {510, 500}};

// Where the pictures sit against the shapes they show.
// pinballObj2.png: its corner c0 lies at (48, 61) from the picture's centre and its first
// side leaves c0 at 0.69 radians from straight up.
const float kObj2Turn = 0.69f;
// Direction from corner c0 back to the picture's centre, the offset (-48, -61), as an angle whose
// sine gives x and cosine gives y, the convention drawShapes turns it with.
const float kObj2Angle = std::atan2(-48.0f, -61.0f);
// Distance from c0 to the centre, sqrt(6025), about 77.6 pixels.
const float kObj2Reach = std::sqrt(48.0f * 48.0f + 61.0f * 61.0f);
// piballFlipper.png: its centre lies at (28, -2) from the pivot, turned with the flipper.
const float kFlipperAngle = std::atan2(28.0f, -2.0f);
const float kFlipperReach = std::sqrt(28.0f * 28.0f + 2.0f * 2.0f);
}  // namespace

int32_t PinballGame::ResultOfScore(int32_t score) { return ResultAbove(score, 60, 80, 90); }

// Truncates toward zero; for example, quality3 of 50 gives 50 * 20 + 3000 = 4000 frames.
int32_t PinballGame::PlayFrames(float quality3) { return static_cast<int32_t>(quality3 * 20.0f + 3000.0f); }

PinballGame::PinballGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    // The time limit is fixed once here from the pet's third quality; nothing later adds to it.
    timeLeft_ = PlayFrames(pet().quality3);
    useScreenView();

    std::vector<Obstacle>& obstacles = world_.obstacles();
    Obstacle outline;
    outline.kind = kOutlineKind;
    // 1 marks the outline as the shape the ball stays inside; loadTable gives table shapes 0.
    outline.insideFlag = 1;
    outline.corners.assign(kPinballOutline, kPinballOutline + kPinballOutlineCorners);
    // The box is refreshed after the corners are set, since drawShapes reads boxLeft to boxBottom.
    outline.refreshBox();
    obstacles.push_back(outline);

    // The flippers mirror each other: the left rests at -0.1 rad turning with direction +1, the
    // right at pi + 0.1 with direction -1.
    Flipper& left = flippers_[0];
    left.kind = kLeftFlipperKind;
    left.pivotX = 181.0f;
    left.pivotY = 570.0f;
    left.restAngle = left.angle = -0.1f;
    left.direction = 1.0f;
    Flipper& right = flippers_[1];
    right.kind = kRightFlipperKind;
    right.pivotX = 341.0f;
    right.pivotY = 570.0f;
    right.restAngle = right.angle = kPi + 0.1f;
    right.direction = -1.0f;
    // Pushed in flippers_ order, so the left shape lands at index 1 and the right at 2, the
    // indices update hands to Flipper::move.
    for (const Flipper& flipper : flippers_) {
        Obstacle shape;
        shape.kind = flipper.kind;
        flipper.placeCorners(shape);
        obstacles.push_back(shape);
    }
    // Runs after the flippers are pushed, so the table shapes come after indices 0 to 2.
    loadTable();
    artSet_.load("dat\\pinball-artset.dat");
}

void PinballGame::loadTable() {
    std::vector<Obstacle>& obstacles = world_.obstacles();
    // Drops shapes of the two table kinds before reading, so a second call replaces the table
    // instead of stacking a copy; obstacles of other kinds stay.
    obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(),
                                   [](const Obstacle& o) {
                                       return o.kind == kTableShapeBlocksTargets || o.kind == kTableShapeBumper;
                                   }),
                    obstacles.end());
    // The file is chosen by level; an empty result adds no shapes.
    const std::vector<TableShape> shapes = ReadPinballTableFile(ResolveGamePath(PinballTableName(level())));
    for (const TableShape& shape : shapes) {
        Obstacle obstacle;
        obstacle.kind = shape.kind;
        obstacle.insideFlag = 0;
        obstacle.corners = shape.corners;
        obstacle.refreshBox();
        obstacles.push_back(std::move(obstacle));
    }
    // Targets come from a seed taken from the level and from the shapes just read.
    targets_ = PlacePinballTargets(PinballLevelSeed(level()), shapes);
}

void PinballGame::update() {
    switch (phases_.step()) {
    // PlayBegins arms the phase countdown; GameOverEnds reports the result of the score reached.
    case CommonPhases::Step::PlayBegins: phases_.countdown = kPlayCountdown; break;
    case CommonPhases::Step::GameOverEnds: finish(ResultOfScore(score_)); break;
    case CommonPhases::Step::Continue: break;
    }
    // No physics once the phases report over.
    if (!phases_.over()) {
        // The flipper obstacles follow the outline at index 0.
        std::vector<Obstacle>& obstacles = world_.obstacles();
        // Each substep moves both flippers by the held keys, updating their obstacle shapes,
        // before the balls step against them.
        for (int sub = 0; sub < kSubSteps; ++sub) {
            flippers_[0].move(leftHeld_, obstacles[1]);
            flippers_[1].move(rightHeld_, obstacles[2]);
            world_.stepBalls();
        }
    }
    // Lost balls are removed and targets checked every frame, even outside play.
    world_.removeLostBalls();
    collectTargets();
    if (phases_.playing()) {
        timeLeft_ -= 1;
        // Play ends when the time runs out or the score passes 90, the three-star line; a start of
        // 4000 ends after 4000 frames of play.
        if (timeLeft_ < 1 || score_ > 90) phases_.endPlay(kGameOverFrames);
        // playing() is checked again so no ball is added in the frame play ended; a drained table
        // gets one ball at rest at the entry point.
        if (phases_.playing() && world_.balls().empty()) world_.addBall(kEntryX, kEntryY, 0.0f, 0.0f);
    }
}

void PinballGame::collectTargets() {
    // Every ball's centroid is tested against every target; one ball can take several in a frame,
    // and collected targets are skipped so none scores twice.
    for (const std::unique_ptr<BlobBall>& ball : world_.balls()) {
        const Point2 c = ball->body().centroid;
        for (int i = 0; i < kPinballTargets; ++i) {
            PinballTarget& target = targets_[i];
            if (target.collected || !WithinRadius(kCatchRadius, c.x, c.y, target.x, target.y)) continue;
            collect(i);
        }
    }
}

void PinballGame::collect(int index) {
    PinballTarget& target = targets_[index];
    target.collected = true;
    score_ += PinballTargetPoints(index);
    // Index sets the tier: 0 to 15 red sparks, 16 to 22 green, 23 up blue, the same split draw
    // uses for bronze, silver and gold stars.
    if (index < 16) {
        emitParticles(ParticleBurst::Sparks, target.x, target.y, 40, 255, 0, 0, 255);
        playSound("dat\\bell2.wav");
    } else if (index < 23) {
        emitParticles(ParticleBurst::Sparks, target.x, target.y, 40, 0, 255, 0, 255);
        playSound("dat\\wadow.wav");
    } else {
        emitParticles(ParticleBurst::Sparks, target.x, target.y, 40, 0, 0, 255, 255);
        playSound("dat\\bell1.wav");
    }
}

void PinballGame::keyDown(int virtualKey) {
    // Only the two arrows count; a flag stays set until the matching keyUp.
    if (virtualKey == minigame_keys::kLeft) leftHeld_ = true;
    if (virtualKey == minigame_keys::kRight) rightHeld_ = true;
}

void PinballGame::keyUp(int virtualKey) {
    if (virtualKey == minigame_keys::kLeft) leftHeld_ = false;
    if (virtualKey == minigame_keys::kRight) rightHeld_ = false;
}

void PinballGame::drawShapes() {
    DrawContext& drawing = context();
    // Either picture may be missing; shapes of that kind are then not drawn.
    Picture* bumper = drawing.GetPicture("dat\\pinballObj1.png");
    Picture* block = drawing.GetPicture("dat\\pinballObj2.png");
    for (const Obstacle& o : world_.obstacles()) {
        if (o.kind == kTableShapeBumper && bumper) {
            // Bumpers are drawn unturned at the centre of their box.
            bumper->DrawRotated(static_cast<float>((o.boxLeft + o.boxRight) * 0.5),
                                static_cast<float>((o.boxTop + o.boxBottom) * 0.5), 0.0f, 1.0f, 255, 255, 255, 255);
        } else if (o.kind == kTableShapeBlocksTargets && block && o.corners.size() >= 2) {
            const Point2 c0 = o.corners[0], c1 = o.corners[1];
            // a is the direction from c1 to c0 plus kObj2Turn; the centre is then c0 plus the
            // fixed offset turned by a.
            const float a = std::atan2(c0.x - c1.x, c0.y - c1.y) + kObj2Turn;
            const float x = c0.x + kObj2Reach * std::sin(a + kObj2Angle);
            const float y = c0.y + kObj2Reach * std::cos(a + kObj2Angle);
            block->DrawRotated(x, y, a, 1.0f, 255, 255, 255, 255);
        }
    }
}

void PinballGame::drawFlippers() {
    Picture* picture = context().GetPicture("dat\\piballFlipper.png");
    // With no picture, neither flipper is drawn.
    if (!picture) return;
    for (const Flipper& f : flippers_) {
        // Centre is the pivot plus the offset turned with the flipper; the drawn rotation adds 0.1
        // rad to the angle.
        picture->DrawRotated(f.pivotX + kFlipperReach * std::sin(f.angle + kFlipperAngle),
                             f.pivotY + kFlipperReach * std::cos(f.angle + kFlipperAngle), f.angle + 0.1f, 1.0f, 255,
                             255, 255, 255);
    }
}

void PinballGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    drawShapes();
    struct Star {
        const char* file;
        float scale;
    };
    const Star kStars[3] = {
        {"dat\\StarBronze.png", 0.2f}, {"dat\\StarSilver.png", 0.24f}, {"dat\\StarGold.png", 0.28f}};
    for (int i = 0; i < kPinballTargets; ++i) {
        const PinballTarget& t = targets_[i];
        if (t.collected) continue;
        // Tier by index as in collect; the later tiers draw larger.
        const Star& star = kStars[i < 16 ? 0 : i < 23 ? 1 : 2];
        if (Picture* picture = drawing.GetPicture(star.file)) {
            picture->DrawRotated(t.x, t.y, 0.0f, star.scale, 255, 255, 255, 255);
        }
    }
    drawFlippers();
    if (Picture* ball = drawing.GetPicture("dat\\ball.png")) {
        for (const std::unique_ptr<BlobBall>& b : world_.balls()) {
            // Drawn at centre(), while collectTargets tests body().centroid.
            const Point2 centre = b->centre();
            ball->DrawRotated(centre.x, centre.y, 0.0f, 0.8f, 255, 255, 255, 255);
        }
    }
    DrawMinigameInstructions(drawing, kInstructions, 2, 560, 125);
    char text[24];
    // The cast to long matches %ld; 24 bytes hold any 32-bit value.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(score_));
    drawing.DrawText(text, 3, 255, 255, 255, 255, 70, 500, 300, 600, false, false);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(timeLeft_));
    drawing.DrawText(text, 3, 255, 255, 255, 255, 80, 545, 300, 600, false, false);
    // The stars follow the current score, not only the final one.
    DrawMinigameStars(drawing, StarsOfResult(ResultOfScore(score_)), kPinballStars);
    DrawMinigameChat(drawing, chatLog());
}
