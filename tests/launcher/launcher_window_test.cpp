// The launcher window under the test display: the play buttons stay disabled until the
// update run has ended, "Play In Window" then starts ./game with "-W", and "Cancel"
// closes the window once the run has stopped.

#include "tests/launcher/launcher_test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// Window layout of the launcher (pixels from the window's top-left corner).
constexpr int kPlayInWindowX = 240;
constexpr int kPlayFullScreenX = 150;
constexpr int kCancelX = 350;
constexpr int kButtonY = 200;
constexpr int kWindowWidth = 402;
constexpr int kWindowHeight = 222;

ProgramRun Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, ".", 20);
}

class LauncherProcess {
public:
    LauncherProcess(const fs::path& gameDirectory, const std::vector<std::string>& args) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(gameDirectory.c_str()) != 0) _exit(126);
            setenv("NO_AT_BRIDGE", "1", 1);
            std::vector<std::string> all{BuiltProgram("VuxiLauncher")};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& arg : all) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~LauncherProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code once the program has ended within the time, else nothing.
    std::optional<int> WaitForExit(std::chrono::milliseconds within) {
        auto until = Clock::now() + within;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() < until);
        return std::nullopt;
    }
    // The launcher's window id, once it is shown.
    std::string FindWindow() {
        auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            ProgramRun found = Xdo({"search", "--all", "--onlyvisible", "--pid", std::to_string(pid_), "--name",
                                    "^Wenlow Launcher$"});
            std::istringstream ids(found.output);
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Raises the window and clicks at a point inside it; other programs' windows may share the display.
void Click(const std::string& window, int x, int y) {
    Xdo({"windowraise", window, "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

// Raw RGB pixels of the window.
std::string Screenshot(const std::string& window) {
    Xdo({"windowraise", window});
    return RunProgram({"import", "-window", window, "-depth", "8", "rgb:-"}, ".", 20).output;
}

// Pixels that differ inside a rectangle of two screenshots.
int ChangedPixels(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            size_t at = (static_cast<size_t>(y) * kWindowWidth + static_cast<size_t>(x)) * 3;
            if (a.compare(at, 3, b, at, 3) != 0) ++changed;
        }
    }
    return changed;
}

class LauncherWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test starts Xvfb)";
        ClearProxyEnvironment();
        files_ = temp_.Folder() / "site" / "vezuzevovovi";
        game_ = temp_.Folder() / "game";
        fs::create_directories(game_);
        WriteWholeFile(files_ / "dat" / "late.txt", "arrives late");
        ProgramRun made = RunProgram({BuiltProgram("make-gameindex"), files_.string()}, temp_.Folder());
        ASSERT_EQ(made.exitCode, 0);
        // The stand-in game notes its switches and whether the update had finished.
        WriteWholeFile(game_ / "game",
                       "#!/bin/sh\n"
                       "echo \"args:$*\" >> started.txt\n"
                       "[ -f dat/late.txt ] && echo updated >> started.txt\n");
        fs::permissions(game_ / "game", fs::perms::owner_all);
    }

    TempFolder temp_;
    fs::path files_;
    fs::path game_;
};

TEST_F(LauncherWindowTest, PlayInWindowWorksOnlyAfterTheRunAndStartsTheGameWithW) {
    UpdateSite site(temp_.Folder() / "site", {"--delay", "/vezuzevovovi/dat/late.txt=2.5"});
    ASSERT_TRUE(site.Running());
    LauncherProcess launcher(game_, {"--site", site.Address()});
    std::string window = launcher.FindWindow();
    ASSERT_FALSE(window.empty());
    Xdo({"windowmove", window, "0", "0"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string during = Screenshot(window);
    ASSERT_EQ(during.size(), static_cast<size_t>(kWindowWidth * kWindowHeight * 3));

    // Keeps clicking both play buttons; nothing may start before the file has arrived.
    fs::path started = game_ / "started.txt";
    auto until = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(started) && Clock::now() < until) {
        Click(window, kPlayInWindowX, kButtonY);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(fs::exists(started)) << "Play In Window never started the game";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadWholeFile(started).substr(0, 16), "args:-W\nupdated\n");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "late.txt"), "arrives late");

    // The enabled buttons look different from the disabled ones; Cancel looks the same.
    std::string after = Screenshot(window);
    ASSERT_EQ(after.size(), during.size());
    EXPECT_GT(ChangedPixels(during, after, 105, 192, 205, 212), 50);
    EXPECT_GT(ChangedPixels(during, after, 215, 192, 311, 212), 50);
    EXPECT_LT(ChangedPixels(during, after, 322, 192, 390, 212), 10);

    fs::remove(started);
    Click(window, kPlayFullScreenX, kButtonY);
    until = Clock::now() + std::chrono::seconds(10);
    while (!fs::exists(started) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadWholeFile(started).substr(0, 14), "args:\nupdated\n");

    // After the run, Cancel closes at once.
    Click(window, kCancelX, kButtonY);
    EXPECT_EQ(launcher.WaitForExit(std::chrono::seconds(5)), std::optional<int>(0));
}

TEST_F(LauncherWindowTest, CancelDuringTheRunClosesOnceTheWorkerHasStopped) {
    UpdateSite site(temp_.Folder() / "site", {"--delay", "/vezuzevovovi/dat/late.txt=30"});
    ASSERT_TRUE(site.Running());
    LauncherProcess launcher(game_, {"--site", site.Address()});
    std::string window = launcher.FindWindow();
    ASSERT_FALSE(window.empty());
    Xdo({"windowmove", window, "500", "0"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    Click(window, kCancelX, kButtonY);
    EXPECT_EQ(launcher.WaitForExit(std::chrono::seconds(10)), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(game_ / "dat" / "late.txt"));
    EXPECT_FALSE(fs::exists(game_ / "started.txt"));
}
}  // namespace
