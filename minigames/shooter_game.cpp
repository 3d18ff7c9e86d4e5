/*
 * Runs the shooter minigame. The constructor puts a player built from the pet's three qualities on
 * the actor list and shares a field with the pieces, the game itself serving as their events sink.
 * After the intro, each update plays a frame, spawning waves of mirrored enemy pairs while fewer
 * than four enemies remain. It then updates actors, enemies and bullets in that order. Particles
 * move and mouse steering applies every frame. The score drops by one each frame of play.
 */
#include "minigames/shooter_game.h"

#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"
#include "minigames/shooter_bullet.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_player.h"

namespace {
// Updates every piece of the list in order (pieces added meanwhile included), then drops the
// dead ones.
template <typename Piece>
void UpdateList(std::vector<std::unique_ptr<Piece>>& list, ShooterField& field) {
    // Indexed, not range-for, so pieces pushed during an update, such as enemy bullets, are valid
    // and updated the same frame.
    for (size_t i = 0; i < list.size(); ++i) list[i]->update(field);
    // Dead pieces are dropped only after every update has run.
    std::erase_if(list, [](const std::unique_ptr<Piece>& piece) { return piece->dead; });
}
}  // namespace

ShooterGame::ShooterGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services),
      cosmetic_(static_cast<uint32_t>(random().Next())),
      field_(&services.context(), random(), *this),
      artSet_(services.context()) {
    const MinigamePet& own = pet();
    // Pushed first, so field_.player(), the front of actors, finds it.
    field_.actors.push_back(std::make_unique<ShooterPlayer>(ArmsOfQualities(own.quality1, own.quality2, own.quality3)));
    useScreenView();
    artSet_.load("dat\\game1-artset.dat");
}

ShooterGame::~ShooterGame() = default;

int32_t ShooterGame::ResultOfScore(int32_t score) { return ResultAbove(score, 0, 1250, 2500); }

void ShooterGame::spawnWave(int wave) {
    const int level = static_cast<int>(this->level());
    for (int i = 0; i < kPairsPerWave; ++i) {
        int enemyLevel = level;
        // Wave w lifts the first w - 1 pairs one level, or drops them two when level + 1 would
        // pass kHighestEnemyLevel: level 3 in wave 3 gives pairs 0 and 1 level 4.
        if (i < wave - 1) enemyLevel = level + 1 > kHighestEnemyLevel ? level - 2 : level + 1;
        // Each pair spawns on both sides of the centre line.
        for (int mirror : {1, -1}) {
            auto enemy = std::make_unique<ShooterEnemy>(enemyLevel, random());
            // Pair i waits 0.4 * i of path at the first waypoint: pair 2 waits about 53 frames.
            enemy->progress = -0.4f * static_cast<float>(i);
            enemy->mirror = mirror;
            field_.enemies.push_back(std::move(enemy));
        }
    }
}

void ShooterGame::update() {
    switch (phases_.step()) {
    case CommonPhases::Step::PlayBegins: phases_.countdown = CommonPhases::kGameOverFrames; break;
    case CommonPhases::Step::GameOverEnds: finish(ResultOfScore(score_)); return;
    case CommonPhases::Step::Continue:
        // A loss ends with Fail once the countdown set at the loss runs out.
        if (phases_.phase == kLost && phases_.countdown <= 0) {
            finish(MinigameOutcome::Fail);
            return;
        }
        break;
    }
    if (phases_.phase > CommonPhases::kIntro) play();
    field_.hitEmitter.Update(1.0f);
    field_.blastEmitter.Update(1.0f);
    steer();
}

// A frame of play; it goes on through the game-over display, where nothing is drawn.
void ShooterGame::play() {
    --score_;
    // After the last wave, play ends once every enemy is gone, if not already past play.
    if (field_.enemies.size() < 4) {
        if (waves_ < kWaves) {
            spawnWave(++waves_);
        } else if (field_.enemies.empty() && phases_.phase < CommonPhases::kGameOver) {
            phases_.endPlay();
        }
    }
    UpdateList(field_.actors, field_);
    UpdateList(field_.enemies, field_);
    UpdateList(field_.bullets, field_);
    // Lives are checked after all updates, so a hit this frame counts at once.
    if (ShooterPlayer* player = field_.player(); player && player->lives <= 0) {
        phases_.phase = kLost;
        phases_.countdown = CommonPhases::kGameOverFrames;
        player->dead = true;
    }
}

void ShooterGame::steer() {
    const ShooterPlayer* player = field_.player();
    if (!mouseSteering_ || !player) return;
    // A 13-pixel dead zone: a pointer within 13 of the player sets neither direction.
    field_.input.right = static_cast<float>(mouseX_ - 13) > player->x;
    field_.input.left = static_cast<float>(mouseX_ + 13) < player->x;
}

bool ShooterGame::setKey(int virtualKey, bool down) {
    ShooterInput& input = field_.input;
    switch (virtualKey) {
    // True only for the game's five keys.
    case minigame_keys::kSpace: input.fire = down; return true;
    case minigame_keys::kLeft: input.left = down; return true;
    case minigame_keys::kUp: input.up = down; return true;
    case minigame_keys::kRight: input.right = down; return true;
    case minigame_keys::kDown: input.down = down; return true;
    default: return false;
    }
}

void ShooterGame::keyDown(int virtualKey) {
    // A game key hands steering back to the keyboard.
    if (setKey(virtualKey, true)) mouseSteering_ = false;
}

void ShooterGame::keyUp(int virtualKey) { setKey(virtualKey, false); }

void ShooterGame::mouseDown() {
    // A click turns on mouse steering and fires until mouseUp.
    mouseSteering_ = true;
    field_.input.fire = true;
}

void ShooterGame::mouseUp() { field_.input.fire = false; }

void ShooterGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    char text[24];
    std::snprintf(text, sizeof text, "%06d", score_);
    DrawMinigameScore(drawing, text);
    DrawMinigameStars(drawing, StarsOfResult(ResultOfScore(score_)));
    DrawMinigameInstructions(drawing, kInstructions, 2, 540, 125);
    // Pieces are drawn only while playing; a missing tile sheet skips enemies, and actors get a
    // null sheet.
    if (phases_.playing()) {
        Picture* tileSet = drawing.GetPicture("dat\\tileSet.png");
        if (tileSet) {
            for (const auto& enemy : field_.enemies) enemy->draw(*tileSet);
        }
        for (const auto& actor : field_.actors) actor->draw(field_, drawing, tileSet, cosmetic_);
        for (const auto& bullet : field_.bullets) bullet->draw(drawing);
        if (const ShooterPlayer* player = field_.player()) {
            // One pet icon a life, 40 pixels apart.
            for (int k = 0; k < player->lives; ++k) drawPet(70.0f + 40.0f * static_cast<float>(k), 595.0f, 1);
        }
    }
    DrawMinigameChat(drawing, chatLog());
    ParticleEmitter::BeginParticles(drawing);
    field_.hitEmitter.Draw();
    field_.blastEmitter.Draw();
    ParticleEmitter::EndParticles(drawing);
    // After the particle pass, the context is left with depth writes, lighting, no culling, alpha
    // blending and Gouraud shading.
    RenderStates states = drawing.States();
    states.depthWrite = true;
    states.lighting = true;
    states.cull = CullMode::None;
    states.blend = BlendMode::Alpha;
    states.shade = ShadeMode::Gouraud;
    drawing.SetStates(states);
}
