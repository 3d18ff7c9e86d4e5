// The bot swarm against the real game server on a free loopback port, in a fresh working
// directory: first run creates the accounts, the second logs into them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tools/bots/bot_options.h"
#include "tools/bots/bot_swarm.h"
#include "tests/support/whole_file.h"

namespace {
namespace fs = std::filesystem;

// game-server in its own working directory, stopped with SIGTERM.
class ServerProcess {
public:
    explicit ServerProcess(const fs::path& workdir) : log_(workdir / "server.log") {
        const std::string program = std::string(WENLOW_BINARY_DIR) + "/bin/game-server";
        fs::remove(log_);  // the port is read from the new log only
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), "--bind", "127.0.0.1", "--port", "0", "--data", workdir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::regex listening("listening on 127\\.0\\.0\\.1 port ([0-9]+)");
        for (int attempt = 0; attempt < 100 && port_ == 0; ++attempt) {
            std::smatch match;
            const std::string text = ReadWholeFile(log_);
            if (std::regex_search(text, match, listening)) port_ = static_cast<uint16_t>(std::stoi(match[1]));
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~ServerProcess() { Stop(); }

    uint16_t Port() const { return port_; }
    // Stops the server; its exit status (-1 when it did not exit normally).
    int Stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    std::string Log() const { return ReadWholeFile(log_); }

private:
    fs::path log_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    int status_ = -1;
};

size_t UserFileCount(const fs::path& workdir) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(workdir / "users")) count += entry.path().extension() == ".usr";
    return count;
}
}  // namespace

TEST(BotsAgainstGameServerTest, CreateThenLogIntoAccounts) {
    const fs::path workdir = fs::temp_directory_path() / ("wenlow-bots-test-" + std::to_string(getpid()));
    fs::remove_all(workdir);
    const std::string setup = std::string(WENLOW_SOURCE_DIR) + "/scripts/setup-workdir " + workdir.string();
    ASSERT_EQ(std::system(setup.c_str()), 0);

    BotOptions options;
    options.bots = 20;
    options.world = 0.25;
    options.seconds = 10.0;  // twenty new accounts hash their passwords at the servers' cost first
    options.rate = 5.0;
    options.probeSeconds = 0.5;
    options.chatSeconds = 2.0;
    options.quiet = true;
    {
        ServerProcess server(workdir);
        ASSERT_NE(server.Port(), 0) << server.Log();
        options.port = server.Port();
        const SwarmResult created = RunSwarm(options, nullptr);
        EXPECT_EQ(created.exitStatus, 0) << created.summaryLine;
        EXPECT_EQ(created.inWorldAtEnd, 5);
        EXPECT_GT(created.roundTrips[static_cast<int>(TimedPair::InvMove)].count, 50);
        EXPECT_EQ(created.unanswered[static_cast<int>(TimedPair::InvMove)], 0);
        EXPECT_EQ(server.Stop(), 0);
        EXPECT_NE(server.Log().find("FLXServer tick times (run)"), std::string::npos);
    }
    EXPECT_EQ(UserFileCount(workdir), 20u);
    {
        ServerProcess server(workdir);
        ASSERT_NE(server.Port(), 0) << server.Log();
        options.port = server.Port();
        options.seconds = 6.0;
        const SwarmResult again = RunSwarm(options, nullptr);
        EXPECT_EQ(again.exitStatus, 0) << again.summaryLine;
        EXPECT_EQ(again.loginsDone, 20);
        // A wrong password is refused for every account.
        options.password = "wrong";
        options.seconds = 8.0;  // each refusal is a full-cost password check on the server's two workers
        const SwarmResult refused = RunSwarm(options, nullptr);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.loginsRefused, 20);
        EXPECT_EQ(refused.reasons.count("refused: disconnectOrder 3 (wrong password)"), 1u);
    }
    EXPECT_EQ(UserFileCount(workdir), 20u);
    fs::remove_all(workdir);
}
