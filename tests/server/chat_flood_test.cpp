// The chat flood limit: the guard's verdicts on lines by time and repetition, and the server
// muting a flooding player (who alone is told) while others and administrators speak on.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "server/chat_flood.h"
#include "tests/server/trading_core_fixture.h"
#include "tests/server/user_files.h"

namespace {
using Verdict = ChatFloodGuard::Verdict;

// Each case gets a fresh guard; a line during a mute is expected to get Muted, and the line that
// starts the mute MutedNow. In the first case the sixth line at 4999 ms is within 5000 ms of the
// first at 0, so six lines fall in the window.
TEST(ChatFloodGuard, LinesWithinTheWindowRepeatsAndTheMute) {
    const ChatFloodLimits limits;  // 5 lines in 5 s, 3 repeats, 30 s mute
    struct Step {
        const char* line;
        uint32_t at;  // ms
        Verdict verdict;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // 0xFFFFFC00 is 1024 ms before the 32-bit clock passes zero; the fourth "a" at 200 mutes until
    // 30200, so 29000 is Muted and 31000 speaks.
    const Case cases[] = {
        {"five lines in five seconds pass, the sixth mutes",
         {{"a", 0, Verdict::Speak}, {"b", 1000, Verdict::Speak}, {"c", 2000, Verdict::Speak},
          {"d", 3000, Verdict::Speak}, {"e", 4000, Verdict::Speak}, {"f", 4999, Verdict::MutedNow}}},
        {"a line a second never mutes",
         {{"a", 0, Verdict::Speak}, {"b", 1000, Verdict::Speak}, {"c", 2000, Verdict::Speak},
          {"d", 3000, Verdict::Speak}, {"e", 4000, Verdict::Speak}, {"f", 5000, Verdict::Speak},
          {"g", 6000, Verdict::Speak}}},
        {"three identical lines pass, the fourth mutes, however slow",
         {{"spam", 0, Verdict::Speak}, {"spam", 10000, Verdict::Speak}, {"spam", 20000, Verdict::Speak},
          {"spam", 30000, Verdict::MutedNow}}},
        {"another line between repeats starts the count again",
         {{"spam", 0, Verdict::Speak}, {"spam", 2000, Verdict::Speak}, {"hi", 4000, Verdict::Speak},
          {"spam", 6000, Verdict::Speak}, {"spam", 8000, Verdict::Speak}}},
        {"muted for 30 s, then a fresh start",
         {{"a", 0, Verdict::Speak}, {"a", 1, Verdict::Speak}, {"a", 2, Verdict::Speak}, {"a", 3, Verdict::MutedNow},
          {"b", 29999, Verdict::Muted}, {"a", 30003, Verdict::Speak}, {"a", 30004, Verdict::Speak}}},
        {"the clock wrapping past zero",
         {{"a", 0xFFFFFC00u, Verdict::Speak}, {"a", 0xFFFFFF00u, Verdict::Speak}, {"a", 100, Verdict::Speak},
          {"a", 200, Verdict::MutedNow}, {"b", 29000, Verdict::Muted}, {"b", 31000, Verdict::Speak}}},
    };
    for (const Case& c : cases) {
        ChatFloodGuard guard;
        for (const Step& step : c.steps) {
            EXPECT_EQ(guard.judge(step.line, step.at, limits), step.verdict) << c.what << ": \"" << step.line
                                                                           << "\" at " << step.at;
        }
    }
    // Limits from a configuration: two lines in ten seconds, repeats unlimited (0).
    ChatFloodGuard guard;
    // In the order of the default's comment: two lines in ten seconds, repeats unlimited, and a
    // five-second mute, which muteLeft confirms below.
    const ChatFloodLimits strict{2, 10, 0, 5};
    EXPECT_EQ(guard.judge("x", 0, strict), Verdict::Speak);
    EXPECT_EQ(guard.judge("x", 9000, strict), Verdict::Speak);
    // Three lines now lie within ten seconds of the first, one more than allowed; the repeated "x"
    // counts for nothing with a limit of 0.
    EXPECT_EQ(guard.judge("y", 9500, strict), Verdict::MutedNow);
    EXPECT_EQ(guard.muteLeft(9500), 5000u);
    // The line at 9000 ms is still inside the window, yet the count starts afresh once the mute
    // ends, as in the 30 s case.
    EXPECT_EQ(guard.judge("y", 14500, strict), Verdict::Speak);
}

class ChatFlood : public CoreServerTest {
protected:
    // Connection ids, used both to deliver chat and to sort the endpoint's sent messages by
    // recipient.
    static constexpr int32_t kTalker = 11, kListener = 12, kBoss = 13;

    // Boss is given level 1, which the test expects to exempt it from muting; TakeSent drops the
    // login traffic so the first Say sees only chat.
    void SetUp() override {
        CoreServerTest::SetUp();
        std::ofstream(Path(UserPath("Talker"))) << TraderFile("Talker", 71, 0);
        std::ofstream(Path(UserPath("Listener"))) << TraderFile("Listener", 72, 0);
        UserFileFields boss;
        boss.name = "Boss";
        boss.password = "pw";
        boss.level = 1;
        boss.userId = 73;
        std::ofstream(Path(UserPath("Boss"))) << UserFile(boss);
        ConnectAndLogIn({{kTalker, "Talker"}, {kListener, "Listener"}, {kBoss, "Boss"}});
        endpoint_.TakeSent();
    }

    // Sends the lines from the connection, a tick and 100 ms apart; the chat lines each
    // connection was sent meanwhile, by channel.
    struct Heard {
        std::vector<std::string> spoken, system;
    };
    // Each line gets its own tick and then 100 ms of fake clock, so eight lines span 700 ms. Only
    // spoken and system-to-one chat is kept.
    std::map<int32_t, Heard> Say(int32_t from, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            endpoint_.Deliver(from, MakeChat(line));
            server_->Tick();
            clock_.Advance(100);
        }
        const auto sent = endpoint_.TakeSent();
        std::map<int32_t, Heard> heard;
        for (const int32_t to : {kTalker, kListener, kBoss}) {
            for (const Received& message : MessagesTo(sent, to)) {
                if (message.id != kMsgCchat) continue;
                const CchatMessage chat = message.As<CchatMessage>();
                if (chat.channel == ToInt(ChatChannel::Spoken)) heard[to].spoken.push_back(chat.text);
                if (chat.channel == ToInt(ChatChannel::SystemToOne)) heard[to].system.push_back(chat.text);
            }
        }
        return heard;
    }
};

TEST_F(ChatFlood, AFloodingPlayerIsMutedAndToldWhileOthersAndAdministratorsSpeakOn) {
    // The lines go out at 0 to 700 ms: five are heard, the sixth mutes and brings the one notice,
    // and the last two are dropped without another.
    auto heard = Say(kTalker, {"one", "two", "three", "four", "five", "six", "seven", "eight"});
    EXPECT_EQ(heard[kListener].spoken.size(), 5u);
    ASSERT_EQ(heard[kTalker].system.size(), 1u);
    EXPECT_EQ(heard[kTalker].system[0], "** You are sending chat too fast: muted for 30 seconds.");
    EXPECT_TRUE(heard[kListener].system.empty());

    // Another player speaks meanwhile; the talker stays muted until the 30 s are over.
    heard = Say(kListener, {"hello"});
    // The muted talker still hears other players.
    EXPECT_EQ(heard[kTalker].spoken.size(), 1u);
    // Counting the 100 ms steps, "still here?" comes 25400 ms after the mute at the sixth line,
    // and "back" comes 30500 ms after it.
    clock_.Advance(25 * 1000);
    EXPECT_TRUE(Say(kTalker, {"still here?"})[kListener].spoken.empty());
    clock_.Advance(5 * 1000);
    heard = Say(kTalker, {"back"});
    ASSERT_EQ(heard[kListener].spoken.size(), 1u);
    EXPECT_EQ(heard[kListener].spoken[0], "Talker says, back");

    // The same line over and over mutes too; an administrator is never muted.
    heard = Say(kTalker, {"buy", "buy", "buy", "buy"});
    EXPECT_EQ(heard[kListener].spoken.size(), 3u);
    EXPECT_EQ(heard[kTalker].system.size(), 1u);
    // Twelve identical lines would break both limits, yet the administrator is heard each time.
    heard = Say(kBoss, std::vector<std::string>(12, "server restarts in five minutes"));
    EXPECT_EQ(heard[kListener].spoken.size(), 12u);
    EXPECT_TRUE(heard[kBoss].system.empty());
}
}  // namespace
