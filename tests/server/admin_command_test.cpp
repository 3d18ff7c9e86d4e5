// "game-server admin" against a data folder: refused while a server runs on it, and once it has
// stopped, the list, a level set and a password reset that the next server's login takes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "net/message_names.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// Status stays -1 when the command could not be run or did not exit normally. Otherwise it holds
// the exit code.
struct CommandRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Input, when given, is piped in as one line through printf, as for the password prompt. The
// folder and the input are single-quoted, so neither may contain a single quote. Arguments are
// pasted unquoted, so "level Carol administrator" reaches the program as three words.
CommandRun Admin(const std::string& folder, const std::string& arguments, const std::string& input = "") {
    const std::string command = (input.empty() ? std::string() : "printf '%s\\n' '" + input + "' | ") +
                                std::string(WENLOW_BINARY_DIR) + "/bin/game-server admin --data '" + folder + "' " +
                                arguments + " 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, the run comes back with status -1 and no output.
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // A command ended by a signal reports -1 rather than an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every account made here has the password "pw" and 5 money.
std::string Account(const std::string& name, int userId) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.userId = userId;
    account.money = 5;
    return UserFile(account);
}

TEST(AdminCommand, RefusedWhileTheServerRunsAndWorkingOnceItHasStopped) {
    ServerProcess server{{{"users/carol.usr", Account("carol", 31)}, {"users/dave.usr", Account("dave", 32)}}};
    ASSERT_TRUE(server.Start()) << server.Log();
    // While the server holds the data folder, admin exits with 1 and names the running server.
    CommandRun refused = Admin(server.Folder(), "list");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("a server is running on this data folder"), std::string::npos) << refused.output;
    // Admin is only expected to work once the server has exited cleanly.
    ASSERT_EQ(server.Stop(SIGTERM), 0);

    const CommandRun list = Admin(server.Folder(), "list");
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("carol"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("dave"), std::string::npos) << list.output;

    const CommandRun level = Admin(server.Folder(), "level Carol administrator");
    EXPECT_EQ(level.status, 0) << level.output;
    // An unknown level name exits with 2, and an unknown account with 1, so the two failures can
    // be told apart.
    EXPECT_EQ(Admin(server.Folder(), "level carol king").status, 2);
    EXPECT_EQ(Admin(server.Folder(), "level nobody player").status, 1);
    // The new password is read from standard input.
    const CommandRun password = Admin(server.Folder(), "password dave", "secret");
    EXPECT_EQ(password.status, 0) << password.output;

    // The next server takes both: Carol is an administrator, Dave logs in with his new password.
    ASSERT_TRUE(server.Start()) << server.Log();
    TestClient carol(server.Port()), dave(server.Port()), wrong(server.Port());
    const Received started = carol.Login("Carol", "pw");
    ASSERT_EQ(started.id, kMsgStartPlaying);
    EXPECT_EQ(started.As<StartPlayingMessage>().level, ToInt(AccountLevel::Administrator));
    EXPECT_EQ(dave.Login("Dave", "secret").id, kMsgStartPlaying);
    // The old password "pw" no longer logs Dave in.
    EXPECT_NE(wrong.Login("Dave", "pw").id, kMsgStartPlaying);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}
}  // namespace
