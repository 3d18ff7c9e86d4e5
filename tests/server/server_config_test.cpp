// The dedicated server's configuration file: every key read, comments and blanks skipped,
// and every kind of bad line refused with its file and line named, the config left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/server_config.h"

namespace {
TEST(ServerConfig, EveryKeyIsReadAndCommentsAndBlankLinesAreSkipped) {
    ServerConfig config;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadServerConfig("# a public server\n"
                                 "port = 4430\r\n"
                                 "\n"
                                 "bind=127.0.0.1   # loopback only\n"
                                 "  data = /var/lib/wenlow  \n"
                                 "tick_report_seconds = 300\n"
                                 "chat_lines = 8\nchat_seconds = 10\nchat_repeats = 0\nchat_mute_seconds = 60\n"
                                 "messages_per_second = 1000\nflood_close_seconds = 10\n"
                                 "backup_minutes = 0\nbackup_keep = 7\nbackup_at_shutdown = no\n",
                                 "wenlow.conf", config, errors))
        << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(config.port, 4430);
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_EQ(config.dataFolder, "/var/lib/wenlow");
    EXPECT_EQ(config.tickReportSeconds, 300);
    EXPECT_EQ(config.chatFlood.lines, 8);
    EXPECT_EQ(config.chatFlood.seconds, 10);
    EXPECT_EQ(config.chatFlood.repeats, 0);
    EXPECT_EQ(config.chatFlood.muteSeconds, 60);
    EXPECT_EQ(config.messageBudget.perSecond, 1000);
    EXPECT_EQ(config.messageBudget.closeAfterSeconds, 10);
    EXPECT_EQ(config.backups.minutes, 0);
    EXPECT_EQ(config.backups.keep, 7);
    EXPECT_FALSE(config.backups.atShutdown);

    // A fresh config read from empty text must succeed and keep its defaults: port 443, 5 chat
    // lines, a backup every 60 minutes, 48 kept, and one at shutdown. errors is reused from the
    // first read, which is still empty because that read passed its ASSERT.
    ServerConfig defaults;
    ASSERT_TRUE(ReadServerConfig("", "empty.conf", defaults, errors));
    EXPECT_EQ(defaults.port, 443);
    EXPECT_EQ(defaults.chatFlood.lines, 5);
    EXPECT_EQ(defaults.backups.minutes, 60);
    EXPECT_EQ(defaults.backups.keep, 48);
    EXPECT_TRUE(defaults.backups.atShutdown);
}

TEST(ServerConfig, ABadLineRefusesTheFileNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"port = 4430\nporrt = 1\n", "w.conf:2: unknown key 'porrt'"},
        {"port 4430\n", "w.conf:1: expected 'key = value', found 'port 4430'"},
        {"port = 70000\n", "w.conf:1: 'port' must be a whole number from 0 to 65535 (0 picks a free port), not '70000'"},
        {"port = 44x\n", "w.conf:1: 'port' must be a whole number from 0 to 65535 (0 picks a free port), not '44x'"},
        {"\n\nbind = 10.0.0\n", "w.conf:3: 'bind' must be an IPv4 address such as 0.0.0.0 or 127.0.0.1, not '10.0.0'"},
        {"bind = 1.2.3.256\n", "w.conf:1: 'bind' must be an IPv4 address such as 0.0.0.0 or 127.0.0.1, not '1.2.3.256'"},
        {"data =\n", "w.conf:1: 'data' must be the folder of the server's files, not ''"},
        {"chat_lines = 0\n", "w.conf:1: 'chat_lines' must be a whole number from 1 to 30 (lines a player may send "
                             "within chat_seconds), not '0'"},
        {"chat_seconds = 5\nchat_seconds = 6\n", "w.conf:2: 'chat_seconds' is given twice"},
        {"backup_keep = 0\n", "w.conf:1: 'backup_keep' must be a whole number from 1 to 10000 (the newest backups "
                               "kept), not '0'"},
        {"backup_at_shutdown = maybe\n", "w.conf:1: 'backup_at_shutdown' must be yes or no (a backup when the "
                                          "server stops), not 'maybe'"},
    };
    for (const Case& c : cases) {
        ServerConfig config;
        std::vector<std::string> errors;
        // The case text is streamed with each expectation so a failure shows which input was read.
        EXPECT_FALSE(ReadServerConfig(c.text, "w.conf", config, errors)) << c.text;
        // ASSERT ends the whole test at the first case that yields other than exactly one error,
        // so later cases go unchecked until it passes.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.message);
        EXPECT_EQ(config.port, 443) << "a refused file changes nothing";
    }
    // Every bad line is reported, not only the first.
    ServerConfig config;
    std::vector<std::string> errors;
    // Two unknown keys sit around a valid port line. Two errors means reading goes on past the
    // first bad line and the valid line adds none.
    EXPECT_FALSE(ReadServerConfig("a = 1\nport = 1\nb = 2\n", "w.conf", config, errors));
    EXPECT_EQ(errors.size(), 2u);
}
}  // namespace
