// A user file must read back as it was written, whatever names it holds: a control
// character in the display name (an administrator's "/name") once split the name line and
// shifted every later field.

#include <gtest/gtest.h>

#include <utility>

#include "server/server_player.h"
#include "server/user_file.h"

namespace {
TEST(UserFileText, DisplayNameWithLineBreaksStillReadsBackWhole) {
    const CalendarTime now{2026, 12, 15, 2, 10, 0, 0, 0};
    const std::pair<const char*, const char*> cases[] = {
        {"Evil\nName", "EvilName"}, {"Evil\r\nName", "EvilName"}, {"Evil\rName\r", "EvilName"},
        {"\tEvilName", "EvilName"}, {"\n\n\n", "NONE"}, {"   ", "NONE"}};
    for (const auto& [shown, kept] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(shown)));
        ServerPlayer player(1, now);
        player.SetAccountName("Keeper");
        player.passwordLine_ = "secret";
        player.SetDisplayName(shown);
        player.money_ = 1234;
        player.items_[3].kind_ = 2;
        const std::string text = UserFileText(player);

        ServerPlayer read(1, now);
        read.SetAccountName("Keeper");
        ASSERT_TRUE(ReadUserFileText(text, read, now));
        EXPECT_STREQ(read.displayName_, kept);
        EXPECT_EQ(read.money_, 1234);
        EXPECT_EQ(read.items_[3].kind_, 2);
        EXPECT_EQ(UserFileText(read), text);
    }
}

// The name line of a name made of spaces only would be skipped on reading, and the account
// could never log in again: such a name is refused like an empty one.
TEST(UserFileText, AccountNameOfSpacesOnlyIsRefused) {
    EXPECT_FALSE(IsUsableAccountName("   "));
    EXPECT_TRUE(IsUsableAccountName(" Bob "));
}
}  // namespace
