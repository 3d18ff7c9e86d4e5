#pragma once
// Vidaze Vovovi: the own pet sits at the bottom of the field and moves left and right (towards
// the pointer, or by the arrow keys) while five waves of twenty enemies fly in on their paths
// and fire at it; the pet fires what its qualities arm it with. The score is a clock: 5000,
// one less every frame of play, so a quick win earns the most. Losing the third life loses.

#include <cstdint>

#include "minigames/common_phases.h"
#include "minigames/minigame.h"
#include "minigames/shooter_field.h"
#include "uikit/art_set.h"

class ShooterGame final : public Minigame, private ShooterEvents {
public:
    static constexpr int kLost = 3;  // the phase after the last life is lost
    static constexpr int32_t kStartScore = 5000;
    static constexpr int kWaves = 5;
    static constexpr int kPairsPerWave = 10;
    static constexpr int kHighestEnemyLevel = 23;
    static constexpr const char* kInstructions = "Use arrow keys to move\nyour pet right and left,\nand space bar to fire!";

    ShooterGame(const MinigameSetup& setup, MinigameServices& services);
    ~ShooterGame() override;

    void update() override;
    void draw() override;
    void mouseDown() override;
    void mouseUp() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;

    // The score at the end of the game-over display to the result: above 0, 1250 and 2500 for
    // one, two and three stars.
    static int32_t ResultOfScore(int32_t score);
    // Adds wave w's twenty enemies of the game's level.
    void spawnWave(int wave);

    // The state, for tests.
    ShooterField& field() { return field_; }
    CommonPhases& phases() { return phases_; }
    int32_t score() const { return score_; }
    void setScore(int32_t score) { score_ = score; }
    int waves() const { return waves_; }
    bool mouseSteering() const { return mouseSteering_; }

private:
    void playSound(const char* fileName) override { Minigame::playSound(fileName); }
    void glow(float x, float y, int count, int c1, int c2, int c3, int c4) override {
        emitParticles(ParticleBurst::Glow, x, y, count, c1, c2, c3, c4);
    }
    void drawPet(float x, float y, int facing) override { Minigame::drawPet(0, x, y, facing, 0.2f); }

    void play();
    void steer();
    bool setKey(int virtualKey, bool down);

    CommonPhases phases_;
    int32_t score_ = kStartScore;
    int waves_ = 0;
    bool mouseSteering_ = true;
    CRandom cosmetic_;  // what draw() draws by chance: the play never depends on drawing
    ShooterField field_;
    ArtSet artSet_;
};
