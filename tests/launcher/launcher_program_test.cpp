// VuxiLauncher --no-window against a local update site.

#include "tests/launcher/launcher_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// Each test gets a site folder whose files sit under "vezuzevovovi", an index made by
// make-gameindex, a local web server for it, and an empty game folder. The site also holds a
// settings file naming another address, so the tests can show the player's own settings are never
// replaced by it.
class LauncherTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the proxy variables so requests to the loopback server are sent to it directly.
        ClearProxyEnvironment();
        files_ = temp_.Folder() / "site" / "vezuzevovovi";
        game_ = temp_.Folder() / "game";
        fs::create_directories(files_);
        fs::create_directories(game_);
        WriteWholeFile(files_ / "dat" / "a.txt", "alpha");
        WriteWholeFile(files_ / "VuxiLauncher.cfg", "site = http://127.0.0.1:9/\n");
        ProgramRun made = RunProgram({BuiltProgram("make-gameindex"), files_.string()}, temp_.Folder());
        ASSERT_EQ(made.exitCode, 0);
        site_ = std::make_unique<UpdateSite>(temp_.Folder() / "site");
        ASSERT_TRUE(site_->Running());
    }

    // Runs the launcher with the game folder as its working directory, where it scans and writes.
    ProgramRun Launch(std::vector<std::string> args) {
        args.insert(args.begin(), BuiltProgram("VuxiLauncher"));
        return RunProgram(args, game_);
    }

    TempFolder temp_;
    fs::path files_;
    fs::path game_;
    std::unique_ptr<UpdateSite> site_;
};

TEST_F(LauncherTerminalTest, PrintsEachStatusOnItsOwnLineAndExitsZeroWhenUpdated) {
    ProgramRun first = Launch({"--no-window", "--site", site_->Address()});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // The first run downloads the file and prints its name with its size of 5 bytes.
    EXPECT_EQ(first.output, "dat/a.txt 5\nAll game files are updated.\n");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "alpha");

    ProgramRun second = Launch({"--no-window", "--site", site_->Address()});
    EXPECT_EQ(second.exitCode, 0);
    // The second run finds the file locally: the scan reports the folder and the file is only
    // checked.
    EXPECT_EQ(second.output, "./dat\nchecking dat/a.txt\nAll game files are updated.\n");
}

TEST_F(LauncherTerminalTest, ExitsOneWhenTheSiteIsDownOrFilesFail) {
    // Nothing listens on an unused port, so getting the index fails.
    std::string down = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
    ProgramRun noSite = Launch({"--no-window", "--site", down});
    EXPECT_EQ(noSite.exitCode, 1);
    EXPECT_THAT(noSite.output, EndsWith("Unable to get index file from website.\n"));

    // The index still lists the removed file, so its download fails and is counted.
    fs::remove(files_ / "dat" / "a.txt");
    ProgramRun missing = Launch({"--no-window", "--site", site_->Address()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.output, EndsWith("read error: dat/a.txt\n*** 1 files not downloaded. **\n"));
}

TEST_F(LauncherTerminalTest, SettingsFileNamesTheSiteAndIsNeverReplaced) {
    std::string settings = "# where updates come from\nsite = " + site_->Address() + "\n";
    WriteWholeFile(game_ / "VuxiLauncher.cfg", settings);
    ProgramRun run = Launch({"--no-window"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "alpha");
    EXPECT_EQ(ReadWholeFile(game_ / "VuxiLauncher.cfg"), settings);
}

TEST_F(LauncherTerminalTest, BadSettingsStopBeforeAnyUpdate) {
    ProgramRun run = Launch({"--no-window", "--site", "ftp://127.0.0.1/"});
    // Bad settings exit with 2 before anything is written to the game folder.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(fs::exists(game_ / "dat"));
    ProgramRun help = Launch({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr("--site URL"));
}
}  // namespace
