#pragma once
// One copy of the game per display: a lock file held for the life of the process (released by
// the system when it ends, even by a crash).

#include <string>

// The lock file of a display: $XDG_RUNTIME_DIR/game-DISPLAY.lock, or /tmp/game-UID-DISPLAY.lock.
std::string InstanceLockPath(const char* runtimeDirectory, const char* display, unsigned uid);

class SingleInstance {
public:
    explicit SingleInstance(const std::string& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another process holds the lock. A lock file that cannot be made (a
    // read-only folder) does not stop the game.
    bool acquired() const { return !heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};
