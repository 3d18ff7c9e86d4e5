// Administration of a stopped server's accounts: the list, a level set, a password reset (the
// new one matches as a login compares it, the old one no longer), a file of other capitals
// replaced by the lower-case one, and the data folder's lock keeping a second holder out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/calendar_time.h"
#include "server/account_admin.h"
#include "server/data_folder_lock.h"
#include "server/password_hash.h"
#include "server/server_player.h"
#include "server/user_file.h"
#include "tests/server/user_files.h"

namespace {
namespace fs = std::filesystem;

// Each test gets its own folder under the system temp directory, containing an empty users
// subfolder, and the folder is removed after the test.
class AccountAdmin : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name in the folder name keep concurrent runs and different
        // tests apart.
        folder_ = fs::temp_directory_path() / ("wenlow-admin-" + std::to_string(getpid()) + "-" + test->name());
        // Clears anything a crashed earlier run left under the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "users");
        SetPasswordHashCostForTests(1, 8192);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The file name is given separately from the account name so that a test can write one with
    // other capitals, such as Oldie.usr. Every account gets the password "oldpass".
    void Account(const std::string& file, const std::string& name, int userId, int level, int money) {
        UserFileFields account;
        account.name = name;
        account.password = "oldpass";
        account.userId = userId;
        account.level = level;
        account.money = money;
        std::ofstream(folder_ / "users" / file) << UserFile(account);
    }
    // Finds the file through UserFilePath and reads it into a fresh ServerPlayer. A failed read is
    // reported with the name, but the player is still returned.
    ServerPlayer Read(const std::string& name) {
        ServerPlayer player(0, CurrentCalendarTime());
        player.SetAccountName(name.c_str());
        EXPECT_TRUE(ReadUserFile(UserFilePath(name.c_str(), Data()), player, CurrentCalendarTime())) << name;
        return player;
    }
    DataFolder Data() const { return DataFolder(folder_.string()); }

    fs::path folder_;
};

TEST_F(AccountAdmin, ListSetLevelAndResetPassword) {
    Account("alice.usr", "alice", 11, 0, 50);
    Account("bob.usr", "bob", 12, 1, 7);
    // A file that does not parse is skipped and reported by name rather than listed, leaving two
    // accounts.
    std::ofstream(folder_ / "users" / "broken.usr") << "not a user file\n";
    std::vector<std::string> skipped;
    const std::vector<AccountSummary> accounts = ListAccounts(Data(), skipped);
    ASSERT_EQ(accounts.size(), 2u);
    // The test expects alice first and bob second.
    EXPECT_EQ(accounts[0].name, "alice");
    EXPECT_EQ(accounts[0].userId, 11u);
    EXPECT_EQ(accounts[0].money, 50);
    // Bob was written with level 1, which the test expects to read back as the name
    // "administrator".
    EXPECT_STREQ(AccountLevelName(accounts[1].level), "administrator");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("broken.usr"), std::string::npos);

    std::string error;
    // "Alice" with a capital still finds alice.usr.
    ASSERT_TRUE(SetAccountLevel(Data(), "Alice", AccountLevel::Banned, error)) << error;
    EXPECT_EQ(Read("alice").level_, ToInt(AccountLevel::Banned));
    // Reading the money again checks that setting the level rewrote no other field.
    EXPECT_EQ(Read("alice").money_, 50) << "nothing else changes";

    ASSERT_TRUE(ResetAccountPassword(Data(), "bob", "newpassword", error)) << error;
    const ServerPlayer bob = Read("bob");
    EXPECT_TRUE(IsPasswordHash(bob.passwordLine_));
    EXPECT_TRUE(PasswordMatches(bob.passwordLine_, "newpassw")) << "a login compares the first 8 characters";
    EXPECT_FALSE(PasswordMatches(bob.passwordLine_, "oldpass"));

    // An unknown account fails, and the error names it.
    EXPECT_FALSE(SetAccountLevel(Data(), "nobody", AccountLevel::Player, error));
    EXPECT_EQ(error, "no account 'nobody'");
    // An empty new password is refused, and so is a name that climbs out of the users folder.
    EXPECT_FALSE(ResetAccountPassword(Data(), "bob", "", error));
    EXPECT_FALSE(SetAccountLevel(Data(), "../etc", AccountLevel::Player, error));
}

// A file whose capitals differ is found through the lower-case name, rewritten as oldie.usr, and
// the old file is removed.
TEST_F(AccountAdmin, AFileOfOtherCapitalsIsReplacedByTheLowerCaseOne) {
    Account("Oldie.usr", "Oldie", 21, 0, 3);
    std::string error;
    ASSERT_TRUE(SetAccountLevel(Data(), "oldie", AccountLevel::Administrator, error)) << error;
    EXPECT_TRUE(fs::exists(folder_ / "users" / "oldie.usr"));
    EXPECT_FALSE(fs::exists(folder_ / "users" / "Oldie.usr"));
    EXPECT_EQ(Read("oldie").level_, ToInt(AccountLevel::Administrator));
}

// Both locks live in one process, so the refusal names this process's own id. After release, the
// second lock can be taken.
TEST_F(AccountAdmin, TheDataFolderLockHasOneHolderAtATime) {
    DataFolderLock first, second;
    std::string error;
    ASSERT_TRUE(first.acquire(Data(), error)) << error;
    EXPECT_FALSE(second.acquire(Data(), error));
    EXPECT_NE(error.find("a server is running on this data folder (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << error;
    first.release();
    EXPECT_TRUE(second.acquire(Data(), error)) << error;
}
}  // namespace
