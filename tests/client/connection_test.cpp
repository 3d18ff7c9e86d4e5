// The connection machine against a fake link: a connect that fails, a retry, the welcome that
// never comes, the welcome that does, a lost connection and the heartbeat.

#include "tests/client/client_fixture.h"
#include "tests/support/whole_file.h"

namespace {

// Each test starts with the tutorial skipped and the client already started, so `connect()` can be
// called straight away.
class ConnectionTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
    }
};

// Two rounds on one fixture check that a failed attempt resets its state, so a retry is counted,
// times out and reports again just as the first did.
TEST_F(ConnectionTest, FailedConnectReportsOnceAfterOneSecondAndCanBeRetried) {
    link_.connectWorks = false;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        game_->connect();
        EXPECT_EQ(link_.connects, attempt);
        EXPECT_FALSE(game_->connection().connected());
        EXPECT_TRUE(game_->connection().awaitingWelcome());
        // Until the failure is reported, the connection is not connected but still awaiting its
        // welcome. The report comes at exactly 1000 ms: 999 ms leaves the status line alone and
        // one more millisecond sets it.
        clock_.Advance(999);
        Frame();
        EXPECT_NE(game_->statusLine(), "Failed to connect to server.");
        clock_.Advance(1);
        Frame();
        EXPECT_EQ(game_->statusLine(), "Failed to connect to server.");
        EXPECT_FALSE(game_->connection().awaitingWelcome());
        // Clearing the status and letting 5000 ms pass shows the message is not written again on
        // later frames.
        game_->setStatus("");
        clock_.Advance(5000);
        Frame();
        EXPECT_EQ(game_->statusLine(), "") << "the failure is reported once";
    }
}

TEST_F(ConnectionTest, NoWelcomeWithinFiveSecondsClosesTheConnection) {
    game_->connect();
    EXPECT_EQ(link_.lastHost, "127.0.0.1");
    EXPECT_EQ(link_.lastPort, 4433);
    EXPECT_TRUE(game_->connection().connected());
    // The welcome limit is 5000 ms from the connect: 4999 ms keeps the link open, and one more
    // closes it with exactly one disconnect and the failure message.
    clock_.Advance(4999);
    Frame();
    EXPECT_TRUE(game_->connection().connected());
    clock_.Advance(1);
    Frame();
    EXPECT_FALSE(game_->connection().connected());
    EXPECT_EQ(link_.disconnects, 1);
    EXPECT_EQ(game_->statusLine(), "Failed to connect to server.");

    // A second attempt waits the full five seconds again.
    game_->connect();
    // 4000 ms after the second connect it is still open, so the timer starts again from the new
    // connect rather than carrying on from the first.
    clock_.Advance(4000);
    Frame();
    EXPECT_TRUE(game_->connection().connected());
    clock_.Advance(1000);
    Frame();
    EXPECT_FALSE(game_->connection().connected());
}

TEST_F(ConnectionTest, WelcomeLogsInAndRemembersTheName) {
    LogOn("tester", "pw");
    EXPECT_FALSE(game_->connection().awaitingWelcome());
    EXPECT_EQ(game_->connection().ownPlayerId(), 7);
    EXPECT_EQ(game_->statusLine(), "");
    NamePassMessage login;
    ASSERT_TRUE(LastSent(login));
    EXPECT_FLOAT_EQ(login.version, 0.34f);
    EXPECT_EQ(login.name, "tester");
    EXPECT_EQ(login.password, "pw");
    EXPECT_EQ(ReadWholeFile(folder_.Path() + "npHistory.dat"), "tester\n\n");
    // 10000 ms is twice the welcome limit; a welcomed connection must survive it.
    clock_.Advance(10000);
    Frame();
    EXPECT_TRUE(game_->connection().connected()) << "no time-out once welcomed";
}

TEST_F(ConnectionTest, ConnectingAgainClosesTheOpenConnectionFirst) {
    LogOn();
    // A connect while logged on closes the open link first: one disconnect, a second connect, and
    // a fresh wait for the welcome.
    game_->connect();
    EXPECT_EQ(link_.disconnects, 1);
    EXPECT_EQ(link_.connects, 2);
    EXPECT_TRUE(game_->connection().awaitingWelcome());
}

TEST_F(ConnectionTest, LostConnectionActsAsAServerDisconnect) {
    LogOn();
    MoneyMessage money;
    money.money = 500;
    Deliver(money);
    Frame();
    ASSERT_EQ(game_->session().money, 500);
    // A local close on endpoint 0 is handled like a server disconnect. It forgets the money,
    // setting it back to kMoneyUnknown, shows the server message and returns to the farm screen.
    link_.endpoint.DeliverLocal(0, kMsgClose);
    Frame();
    EXPECT_FALSE(game_->connection().connected());
    EXPECT_EQ(game_->statusLine(), "The server has disconnected you.");
    EXPECT_EQ(game_->session().money, ClientSession::kMoneyUnknown);
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Farm));

    // A "close" while not connected changes nothing.
    game_->setStatus("kept");
    link_.endpoint.DeliverLocal(0, kMsgClose);
    Frame();
    EXPECT_EQ(game_->statusLine(), "kept");
}

TEST_F(ConnectionTest, HeartbeatEverySixtySecondsWhileConnected) {
    LogOn();
    // The count is checked right after the log-on, before any time has passed.
    EXPECT_EQ(CountSent<SHeartbeatMessage>(), 0) << "none before the server knows the player";
    for (int minute = 1; minute <= 3; ++minute) {
        // Heartbeats come every 60000 ms: 59999 ms adds none, and the next millisecond adds one.
        // The count is cumulative over the three rounds.
        clock_.Advance(59999);
        Frame();
        EXPECT_EQ(CountSent<SHeartbeatMessage>(), minute - 1);
        clock_.Advance(1);
        Frame();
        EXPECT_EQ(CountSent<SHeartbeatMessage>(), minute);
    }
    // After a disconnect, two more minutes send nothing, so the count stays at 3.
    game_->disconnect();
    clock_.Advance(120000);
    Frame();
    EXPECT_EQ(CountSent<SHeartbeatMessage>(), 3);
}

}  // namespace
