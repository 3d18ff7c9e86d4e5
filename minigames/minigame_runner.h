#pragma once
// Runs one game at a time for its host: starts it from a kind name, gives it its frames and
// its input, and ends it. A result ends the game at the frame it is set: the game is
// destroyed before it draws again and the stop is reported; leaving the world, a lost
// connection or a pet too old abandon it without a stop. The pointer comes back whenever a
// game goes, for any reason.

#include <cstdint>
#include <memory>
#include <string_view>

#include "minigames/minigame.h"

// What the host does at a start and a stop ("miniGameStart", "miniGameStop").
class MinigameEvents {
public:
    virtual ~MinigameEvents() = default;
    virtual void minigameStarted(float x, float y) = 0;
    virtual void minigameStopped(int32_t result, float x, float y) = 0;
};

class MinigameRunner {
public:
    MinigameRunner(MinigameServices& services, MinigameEvents& events) : services_(services), events_(events) {}
    ~MinigameRunner();
    MinigameRunner(const MinigameRunner&) = delete;
    MinigameRunner& operator=(const MinigameRunner&) = delete;

    // Starts the game of that kind for the pet standing at (x, y); reports the start only when
    // a game was made. False when no game has that name or a game already runs.
    bool start(std::string_view kindName, const MinigameSetup& setup, float x, float y);
    // Takes a game made elsewhere (a test's prepared board) as if started at (x, y).
    void adopt(std::unique_ptr<Minigame> game, float x, float y);

    bool running() const { return game_ != nullptr; }
    Minigame* game() { return game_.get(); }
    // The result of the last game that ended with one (0 before any).
    int32_t lastResult() const { return lastResult_; }

    // The game's frame; a result set now ends the game at once.
    void update();
    void draw();
    void mouseMove(int x, int y);
    // The left button only: the right one does nothing in a game.
    void leftButton(bool down);
    void key(int virtualKey, bool down);

    // Ends the game without a stop.
    void abandon();

private:
    void destroy();

    MinigameServices& services_;
    MinigameEvents& events_;
    std::unique_ptr<Minigame> game_;
    float x_ = 0.0f, y_ = 0.0f;
    int32_t lastResult_ = 0;
};
