// The game's command line, its port and host settings, and the one-copy rule.

#include <gtest/gtest.h>

#include "programs/game/game_options.h"
#include "programs/game/single_instance.h"
#include "tests/support/temp_folder.h"

namespace {

// Each row is a whole command line and the two switches it should set. A dash or slash followed by
// the letter, in either case, counts even inside other text, as in "abc-Wxyz". A space after the
// dash ("- w") or a lone dash counts for nothing. A letter right after a switch is not read as a
// switch, so "-sw" sets only hostServer. "/s/w" also expects only hostServer, while "-x-s" still
// finds the s.
TEST(GameOptionsTest, SwitchesWithDashOrSlashInAnyCase) {
    const struct {
        const char* line;
        bool windowed, hostServer;
    } cases[] = {
        {"-w", true, false},     {"/W", true, false},     {"-S -W", true, true},   {"/s/w", false, true},
        {"-x", false, false},    {"", false, false},      {"-sw", false, true},    {"abc-Wxyz", true, false},
        {"- w", false, false},   {"-", false, false},     {"-x-s", false, true},   {"  /S   -w ", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const GameSwitches switches = ParseCommandLine(c.line);
        EXPECT_EQ(switches.windowed, c.windowed);
        EXPECT_EQ(switches.hostServer, c.hostServer);
    }
}

// The rows trace the precedence: the --port option, then the environment value, then a "port ="
// config line, then 443. In the last row four inputs are bad: 70000 beyond a 16-bit port, port=0,
// the line "bogus" and the environment "x". So four errors are expected and the port stays at the
// default.
TEST(GameOptionsTest, PortFromOptionEnvironmentOrConfigIn443ByDefault) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string config;
        const char* environment;
        uint16_t port;
        size_t errors;
    } cases[] = {
        {"default", {"-W"}, "", nullptr, 443, 0},
        {"config", {}, "# local play\nport = 5443\n", nullptr, 5443, 0},
        {"environment wins over config", {}, "port=5443", "6443", 6443, 0},
        {"option wins over all", {"--port", "7443", "-S"}, "port=5443", "6443", 7443, 0},
        {"bad values are reported and ignored", {"--port", "70000"}, "port=0\nbogus\n", "x", 443, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameStartup startup = ReadGameStartup(c.arguments, c.config, c.environment, nullptr);
        EXPECT_EQ(startup.settings.port, c.port);
        EXPECT_EQ(startup.errors.size(), c.errors);
    }
    // Our own options never read as switches: "--server-host" holds an S.
    const GameStartup startup = ReadGameStartup({"--server-host", "my-server.example", "-W"}, "", nullptr, nullptr);
    EXPECT_EQ(startup.settings.serverHost, "my-server.example");
    EXPECT_TRUE(startup.switches.windowed);
    EXPECT_FALSE(startup.switches.hostServer);
}

// The lock path joins the folder with the display name; without a folder it goes to /tmp with 1000
// in the name. A second lock on a held path fails, and a different display gets its own lock.
TEST(SingleInstanceTest, SecondCopyOnTheSameDisplayIsRefused) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Folder().c_str(), ":7", 1000);
    EXPECT_EQ(path, folder.Path() + "game-:7.lock");
    EXPECT_EQ(InstanceLockPath(nullptr, ":7", 1000), "/tmp/game-1000-:7.lock");
    SingleInstance first(path);
    EXPECT_TRUE(first.acquired());
    {
        // Kept in its own block so it is gone before the other display locks, while first still
        // holds its lock.
        SingleInstance second(path);
        EXPECT_FALSE(second.acquired());
    }
    const std::string other = InstanceLockPath(folder.Folder().c_str(), ":8", 1000);
    SingleInstance otherDisplay(other);
    EXPECT_TRUE(otherDisplay.acquired());
}

}  // namespace
