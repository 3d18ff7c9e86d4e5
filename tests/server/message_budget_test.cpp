// The per-connection message budget: the verdicts by second and burst, and the server dropping
// a flooding connection's messages beyond the budget and then closing it, while others are
// served.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "server/message_budget.h"
#include "tests/server/trading_core_fixture.h"
#include "tests/server/user_files.h"

namespace {
using Verdict = MessageBudget::Verdict;

// Sends count messages at nowMs; how many of each verdict came back.
struct Tally {
    int take = 0, drop = 0, dropFirst = 0, close = 0;
};
Tally Send(MessageBudget& budget, int32_t connection, int count, uint32_t nowMs) {
    Tally tally;
    for (int i = 0; i < count; ++i) {
        switch (budget.judge(connection, nowMs)) {
        case Verdict::Take: ++tally.take; break;
        case Verdict::Drop: ++tally.drop; break;
        case Verdict::DropFirst: ++tally.dropFirst; break;
        case Verdict::Close: ++tally.close; break;
        }
    }
    return tally;
}

TEST(MessageBudget, SecondsOverTheBudgetDropThenClose) {
    MessageBudget budget({10, 3});
    // Within the budget nothing is dropped, second after second.
    for (uint32_t second = 0; second < 5; ++second) EXPECT_EQ(Send(budget, 1, 10, second * 1000).take, 10);

    // Over it: the rest of the second is dropped, the burst's first drop said once.
    Tally first = Send(budget, 2, 15, 0);
    EXPECT_EQ(first.take, 10);
    EXPECT_EQ(first.dropFirst, 1);
    EXPECT_EQ(first.drop, 4);
    Tally second = Send(budget, 2, 15, 1000);
    EXPECT_EQ(second.take, 10);
    EXPECT_EQ(second.dropFirst + second.close, 0) << "the same burst is not said again";
    EXPECT_EQ(second.drop, 5);
    // The third second over in a row closes; after that nothing is taken.
    Tally third = Send(budget, 2, 15, 2000);
    EXPECT_EQ(third.close, 1);
    EXPECT_EQ(Send(budget, 2, 5, 9000).drop, 5);
    // Others are unaffected, and a closed connection's counts can go.
    EXPECT_EQ(Send(budget, 1, 10, 9000).take, 10);
    budget.forget(2);
    EXPECT_EQ(budget.tracked(), 1u);

    // A second within the budget, or a quiet one, ends a burst.
    MessageBudget calm({10, 3});
    for (const uint32_t at : {0u, 1000u, 3000u, 4000u, 5500u, 6500u}) {
        const bool over = at != 5500u;
        const Tally tally = Send(calm, 3, over ? 12 : 5, at);
        EXPECT_EQ(tally.close, 0) << at;
    }
    // The clock wrapping past zero is one more second.
    MessageBudget wrapping({10, 2});
    EXPECT_EQ(Send(wrapping, 4, 11, 0xFFFFFF00u).dropFirst, 1);
    EXPECT_EQ(Send(wrapping, 4, 11, 0x00000300u).close, 1);  // 1024 ms later
}

class MessageFlood : public CoreServerTest {
protected:
    static constexpr int32_t kFlooder = 21, kListener = 22;

    void SetUp() override {
        CoreServerTest::SetUp();
        UserFileFields boss;  // an administrator: the chat limit would stop anyone else first
        boss.name = "Boss";
        boss.password = "pw";
        boss.level = 1;
        boss.userId = 81;
        std::ofstream(Path(UserPath("Boss"))) << UserFile(boss);
        std::ofstream(Path(UserPath("Listener"))) << TraderFile("Listener", 82, 0);
        ConnectAndLogIn({{kFlooder, "Boss"}, {kListener, "Listener"}});
        server_->SetMessageBudget({100, 3});
        clock_.Advance(1000);  // the log-in's messages counted in a second of their own
        endpoint_.TakeSent();
    }
    // Lines the listener heard from the flooder in this tick.
    int FloodSecond(int lines) {
        for (int i = 0; i < lines; ++i) endpoint_.Deliver(kFlooder, MakeChat("line " + std::to_string(i)));
        server_->Tick();
        clock_.Advance(1000);
        int heard = 0;
        for (const Received& message : MessagesTo(endpoint_.TakeSent(), kListener)) {
            heard += message.id == kMsgCchat && message.As<CchatMessage>().text.rfind("Boss says", 0) == 0;
        }
        return heard;
    }
};

TEST_F(MessageFlood, AConnectionOverItsBudgetIsCutToItThenClosedWhileOthersAreServed) {
    EXPECT_EQ(FloodSecond(100), 100);
    EXPECT_EQ(FloodSecond(150), 100);
    EXPECT_EQ(FloodSecond(150), 100);
    const auto& closed = endpoint_.ClosedIds();
    EXPECT_EQ(std::count(closed.begin(), closed.end(), kFlooder), 0);
    EXPECT_EQ(FloodSecond(150), 100) << "the third second over closes the connection";
    EXPECT_EQ(std::count(closed.begin(), closed.end(), kFlooder), 1);
    EXPECT_EQ(FloodSecond(10), 0) << "nothing more is taken from a connection being closed";
    EXPECT_EQ(std::count(closed.begin(), closed.end(), kListener), 0);
    // The listener is still served.
    endpoint_.Deliver(kListener, MakeChat("still here"));
    server_->Tick();
    bool heard = false;
    for (const Received& message : MessagesTo(endpoint_.TakeSent(), kListener)) {
        heard = heard || (message.id == kMsgCchat && message.As<CchatMessage>().text == "Listener says, still here");
    }
    EXPECT_TRUE(heard);
}
}  // namespace
