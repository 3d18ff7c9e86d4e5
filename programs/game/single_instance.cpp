/*
 * Keeps a second copy of the game from running on the same display by holding an exclusive flock
 * on a per-display file for as long as the SingleInstance object lives. InstanceLockPath builds
 * the file name, the constructor opens and locks the file, and the destructor closes the
 * descriptor, which drops the lock.
 */
#include "programs/game/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "base/debug_output.h"

std::string InstanceLockPath(const char* runtimeDirectory, const char* display, unsigned uid) {
    std::string name = display && *display ? display : "none";
    // Slashes in DISPLAY are replaced so the result stays one file name. With no runtime folder,
    // uid 1000 and DISPLAY ":0", the path is "/tmp/game-1000-:0.lock".
    std::replace(name.begin(), name.end(), '/', '_');
    if (runtimeDirectory && *runtimeDirectory) return std::string(runtimeDirectory) + "/game-" + name + ".lock";
    return "/tmp/game-" + std::to_string(uid) + "-" + name + ".lock";
}

SingleInstance::SingleInstance(const std::string& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        DebugPrintLine("game: cannot make the lock file %s", lockPath.c_str());
        return;
    }
    // Any flock failure counts as held elsewhere, not only a lock taken by another process.
    // O_CLOEXEC above keeps child processes from inheriting the lock.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = true;
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}
