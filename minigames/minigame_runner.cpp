/*
 * Owns at most one game. It creates the game through the catalogue, forwards frames and input, and
 * destroys it either when a result appears or when it is abandoned, restoring the pointer on every
 * destroy.
 */
#include "minigames/minigame_runner.h"

#include <utility>

#include "engine/draw_context.h"
#include "minigames/minigame_catalogue.h"

MinigameRunner::~MinigameRunner() { abandon(); }

bool MinigameRunner::start(std::string_view kindName, const MinigameSetup& setup, float x, float y) {
    // Refuses while a game runs, leaving that game untouched.
    if (game_) return false;
    std::unique_ptr<Minigame> game = CreateMinigame(kindName, setup, services_);
    if (!game) return false;
    // The start is reported only after the game was made, and before it is adopted.
    events_.minigameStarted(x, y);
    adopt(std::move(game), x, y);
    return true;
}

void MinigameRunner::adopt(std::unique_ptr<Minigame> game, float x, float y) {
    // Any current game is dropped without a stop report.
    abandon();
    game_ = std::move(game);
    x_ = x;
    y_ = y;
    // A null game leaves the runner idle.
    if (!game_) return;
    // A new game starts where the pointer is, not at the screen's corner.
    const PointerPosition& pointer = services_.context().Mouse();
    game_->setMouse(pointer.x, pointer.y);
    if (game_->hidesPointer()) services_.setPointerVisible(false);
}

void MinigameRunner::update() {
    if (!game_) return;
    game_->update();
    if (!game_->finished()) return;
    // The result is saved before destroy() frees the game. The stop is reported afterwards, so the
    // host sees running() false and the pointer back.
    lastResult_ = game_->result();
    destroy();
    events_.minigameStopped(lastResult_, x_, y_);
}

void MinigameRunner::draw() {
    if (game_) game_->draw();
}

void MinigameRunner::mouseMove(int x, int y) {
    if (game_) game_->setMouse(x, y);
}

void MinigameRunner::leftButton(bool down) {
    if (!game_) return;
    down ? game_->mouseDown() : game_->mouseUp();
}

void MinigameRunner::key(int virtualKey, bool down) {
    if (!game_) return;
    // A released key goes through keyReleased() so that Escape can end the game.
    down ? game_->keyDown(virtualKey) : game_->keyReleased(virtualKey);
}

void MinigameRunner::abandon() {
    if (game_) destroy();
}

void MinigameRunner::destroy() {
    game_.reset();
    // The pointer is shown on every destroy, whether or not the game hid it.
    services_.setPointerVisible(true);
}
