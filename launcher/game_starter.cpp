/*
 * Starts the game program as a child process in the game directory and reaps it on a detached
 * thread, so the launcher never waits for it.
 */
#include "launcher/game_starter.h"

#include "launcher/launcher_log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

bool StartGame(const std::string& gameDirectory, bool windowed) {
    std::string program = gameDirectory + "/game";
    // argv[0] and the spawned path are both "./game", which resolves against the directory set by
    // the chdir action.
    std::vector<char*> argv{const_cast<char*>("./game")};
    if (windowed) argv.push_back(const_cast<char*>("-W"));
    argv.push_back(nullptr);

    // The game runs in the game directory, as it expects.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, gameDirectory.c_str());
    pid_t pid = 0;
    int error = posix_spawn(&pid, "./game", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    if (error != 0) {
        LauncherLog("cannot start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    LauncherLog("started %s%s (process %d)", program.c_str(), windowed ? " -W" : "", static_cast<int>(pid));
    // Collects the game's exit status so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
