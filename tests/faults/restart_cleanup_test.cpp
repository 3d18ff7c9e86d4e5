// The start-up clean-up removes only what an interrupted save leaves behind: the writer's
// temporaries, never an account whose name merely contains ".tmp".

#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "net/message_names.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// Builds the fields for an account file that logs in with "pw" and reports the given id; every
// other field is left at its default.
UserFileFields Account(const std::string& name, int userId) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.userId = userId;
    return account;
}

TEST(RestartCleanup, TemporaryNamesAreExactlyTheWritersOwn) {
    // The writer's own temporary names must be recognised, including those for the name index; the
    // kept names refuse ".tmp" appearing elsewhere in a name, a side of the "-" without digits,
    // nothing before ".tmp", or no dot at all.
    EXPECT_TRUE(IsAtomicTemporaryName(AtomicTemporaryName("joe.usr", 4321, 7)));
    EXPECT_TRUE(IsAtomicTemporaryName("jo-names.dat.tmp1-0"));
    for (const char* kept : {"joe.tmpfan.usr", "a.tmp", "a.tmp.usr", "x.tmp12.usr", "x.tmp12-", "x.tmp-3", ".tmp1-2",
                             "tmp1-2", "joe.usr"}) {
        EXPECT_FALSE(IsAtomicTemporaryName(kept)) << kept;
    }
}

TEST(RestartCleanup, AccountsNamedLikeTemporariesSurviveARestart) {
    // The leftover is a temporary of "joe.usr" in the writer's form. "x.tmp12-3.usr" is close to
    // that form but ends in ".usr", so it must survive.
    const std::string leftover = "users/joe.usr.tmp123-4";
    ServerProcess server({{"users/joe.tmpfan.usr", UserFile(Account("joe.tmpfan", 600))},
                          {"users/x.tmp12-3.usr", UserFile(Account("x.tmp12-3", 601))},
                          {leftover, "half a file"},
                          {"names/jo-names.dat.tmp9-0", "half an index"}});
    ASSERT_TRUE(server.Start()) << server.Log();
    EXPECT_FALSE(server.FileExists(leftover));
    EXPECT_FALSE(server.FileExists("names/jo-names.dat.tmp9-0"));
    // The removal must show in the log so the operator sees it.
    EXPECT_NE(server.Log().find("removed"), std::string::npos);
    // Each kept account must still log in under its own id, so its file survived whole.
    for (const auto& [name, userId] : {std::pair{"joe.tmpfan", 600}, {"x.tmp12-3", 601}}) {
        TestClient client(server.Port());
        const Received reply = client.Login(name, "pw");
        ASSERT_EQ(reply.id, kMsgStartPlaying) << name << server.Log();
        EXPECT_EQ(reply.As<StartPlayingMessage>().userId, userId);
    }
}
}  // namespace
