#pragma once
// A minigame: one game on the whole screen, started at a flag of the world and ended with a
// result the client reports to the server as stars.
//
// A game keeps its own copy of what it uses of the pet (design, colour, qualities), taken when
// it starts, its own random generator and nothing of the client but the services its host
// hands it. Timing counts frames: the host calls update() once a frame and draw() once a
// frame; draw() only reads the game's state. The result is set once and never overwritten.

#include <cstdint>

#include "base/c_random.h"
#include "model/pet_design.h"

class ChatLog;
class DrawContext;
class ParticleEmitter;

// Windows virtual-key codes the games react to.
namespace minigame_keys {
inline constexpr int kSpace = 32, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
}

enum class MinigameOutcome : int32_t { Running = 0, Fail = 1, OneStar = 2, TwoStars = 3, ThreeStars = 4 };

// What a game uses of the pet that plays it.
struct MinigamePet {
    PetDesign design;
    int32_t red = 204, green = 255, blue = 255;
    float quality1 = 0.0f, quality2 = 0.0f, quality3 = 0.0f;
};

struct MinigameSetup {
    int32_t level = 1;  // the flag's level, 1-10
    MinigamePet pet;
    uint32_t seed = 1;  // the client passes its clock in milliseconds
};

inline constexpr int32_t kMinigameLowestLevel = 1, kMinigameHighestLevel = 10;
inline constexpr float kMinigameHighestQuality = 40.0f;  // the most the server ever gives a pet

// The setup a game may rely on: the level within 1-10, qualities that are numbers within
// 0-40 (what the server can produce); anything clamped is logged.
MinigameSetup SanitisedSetup(const MinigameSetup& setup);

// The client's two particle emitters the games burst: sparks and a glow.
enum class ParticleBurst { Sparks, Glow };

// What a game needs of whoever runs it: the client, a test's host or the check tool.
class MinigameServices {
public:
    virtual ~MinigameServices() = default;
    virtual DrawContext& context() = 0;
    virtual void playSound(const char* fileName) = 0;
    // count particles of the emitter from (x, y) in game coordinates, coloured c1-c4 as the
    // emitter's Emit takes them.
    virtual void emitParticles(ParticleBurst burst, float x, float y, int count, int c1, int c2, int c3, int c4) = 0;
    // Moves the emitter's particles on by a step of their time, beyond the client's own step.
    virtual void advanceParticles(ParticleBurst burst, float step) = 0;
    // The client's chat history, drawn in the game's chat panel.
    virtual const ChatLog& chatLog() const = 0;
    // The pointer picture; a game that hides it gets it back when it ends, whatever ends it.
    virtual void setPointerVisible(bool visible) = 0;
    // Draws the pet through the client's pet renderer, at (x, y) in game coordinates, facing
    // +1 or -1 (the mirror image) and at the scale; walkFrame animates its blink, wings and
    // feet (0 draws it still).
    virtual void drawPet(const MinigamePet& pet, int walkFrame, float x, float y, int facing, float scale) = 0;
};

class Minigame {
public:
    Minigame(const MinigameSetup& setup, MinigameServices& services);
    virtual ~Minigame() = default;
    Minigame(const Minigame&) = delete;
    Minigame& operator=(const Minigame&) = delete;

    // One frame of the game, and the frame's picture (which changes nothing).
    virtual void update() {}
    virtual void draw() {}
    // The left button; the position is in mouseX()/mouseY().
    virtual void mouseDown() {}
    virtual void mouseUp() {}
    virtual void keyDown(int) {}
    virtual void keyUp(int) {}
    // Whether the game hides the pointer while it runs.
    virtual bool hidesPointer() const { return false; }

    // A released key: Escape ends every game with a fail (and a moo); then keyUp.
    void keyReleased(int virtualKey);
    void setMouse(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }

    int32_t level() const { return level_; }
    int32_t result() const { return result_; }
    bool finished() const { return result_ != 0; }

protected:
    // Sets the result unless one is set already.
    void finish(MinigameOutcome outcome);
    void finish(int32_t result);

    DrawContext& context() { return services_.context(); }
    const DrawContext& context() const { return const_cast<MinigameServices&>(services_).context(); }
    void playSound(const char* fileName) { services_.playSound(fileName); }
    void emitParticles(ParticleBurst burst, float x, float y, int count, int c1, int c2, int c3, int c4) {
        services_.emitParticles(burst, x, y, count, c1, c2, c3, c4);
    }
    void advanceParticles(ParticleBurst burst, float step) { services_.advanceParticles(burst, step); }
    const ChatLog& chatLog() const { return services_.chatLog(); }
    void drawPet(int walkFrame, float x, float y, int facing, float scale) {
        services_.drawPet(pet_, walkFrame, x, y, facing, scale);
    }
    const MinigamePet& pet() const { return pet_; }
    CRandom& random() { return random_; }
    // Sets the world-to-screen view so game coordinates are the pixels of the 800 x 600 screen.
    void useScreenView();

    int mouseX_ = 0, mouseY_ = 0;

private:
    MinigameServices& services_;
    const int32_t level_;
    const MinigamePet pet_;
    CRandom random_;
    int32_t result_ = 0;
};
