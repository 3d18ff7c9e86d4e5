// The session's handlers: refusals and their texts, money with its gliding change, the start
// of play, chat and the guide's texts, and what a log-out forgets.

#include <limits>

#include "tests/client/client_fixture.h"
#include "client/dialogs.h"
#include "tests/support/captured_log.h"

namespace {

// Each test starts logged on with the tutorial skipped; Handle delivers one message and then runs
// a frame so the drawn texts reflect it.
class SessionHandlersTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();
    }
    template <class M>
    void Handle(const M& message) {
        Deliver(message);
        Frame();
    }
};

// Codes 2 to 8 each have their own text, and any other code (0, 1, 9 or -1) gets the general one.
// Every case logs on again because the previous order dropped the connection, and every one lands
// on the farm.
TEST_F(SessionHandlersTest, DisconnectOrderShowsTheCodesTextOnTheFarm) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "The server has disconnected you."},
        {1, "The server has disconnected you."},
        {2, "Bad name and/or password.  Please type them in again."},
        {3, "You typed in the wrong password for\nthis account.  Please try again."},
        {4, "Your new account name is already taken.\nPlease choose another and try again."},
        {5, "Someone with that name is already online.\nPlease wait and try again."},
        {6, "Your client has an old version number.\nPlease download and re-install the game, then log on again."},
        {7, "You have been temporarily banned from\nthis game.  Check back later."},
        {8, "This account has been permanently\nbanned from this game."},
        {9, "The server has disconnected you."},
        {-1, "The server has disconnected you."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LogOn();
        DisconnectOrderMessage order;
        order.code = c.code;
        Handle(order);
        EXPECT_FALSE(game_->connection().connected());
        EXPECT_EQ(game_->statusLine(), c.text);
        EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Farm));
    }
}

// Messages are pumped without a frame, so moneyDeltaFrames is read at its full 100 before any
// frame counts it down.
TEST_F(SessionHandlersTest, MoneyShowsNoChangeDuringTheHandshakeThenTheDifference) {
    const struct {
        int32_t amount;
        int32_t delta;  // 0: no change shown
    } steps[] = {
        {100, 0},
        {150, 50},
        {120, -30},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},  // clamped, not wrapped
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    // The first amount arrives during the handshake and shows no change; after that the delta is
    // new minus old, e.g. 150 after 100 gives 50. From 120 to INT32_MIN, and then on to INT32_MAX,
    // the true difference does not fit in 32 bits, so the delta is expected to stop at the limit.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.amount);
        MoneyMessage money;
        money.money = step.amount;
        Deliver(money);
        ReceivePump(link_.endpoint, registry_);
        EXPECT_EQ(game_->session().money, step.amount);
        EXPECT_EQ(game_->session().moneyDeltaFrames, step.delta == 0 ? 0 : 100);
        if (step.delta != 0) {
            EXPECT_EQ(game_->session().moneyDelta, step.delta);
        }
    }
}

// The change stays on screen for a hundred frames: the frame in Handle is the first, 99 more keep
// it, and the next frame shows none.
TEST_F(SessionHandlersTest, MoneyChangeGlidesInOverAHundredFrames) {
    MoneyMessage money;
    money.money = 100;
    Handle(money);
    money.money = 90;
    Handle(money);  // this frame draws with k = 100
    EXPECT_NE(TextIn(3).find("-10"), std::string::npos);
    for (int i = 0; i < 99; ++i) Frame();
    EXPECT_NE(TextIn(3).find("-10"), std::string::npos) << "the last frame of the hundred";
    Frame();
    EXPECT_EQ(TextIn(3).find("-10"), std::string::npos);
}

// The level in the start message becomes adminLevel, and the EULA dialog becomes the current one.
TEST_F(SessionHandlersTest, StartPlayingKeepsTheLevelAndOpensTheEula) {
    StartPlayingMessage start;
    start.level = 1;
    Handle(start);
    EXPECT_EQ(game_->session().adminLevel, 1);
    EXPECT_TRUE(game_->eulaPending());
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->eulaDialog()));
}

// The chat text is stored unchanged in the log, and its channel, 9, is kept as the line's colour.
TEST_F(SessionHandlersTest, ChatLinesGoToTheLogInTheirColour) {
    CchatMessage chat;
    chat.channel = 9;
    chat.text = "** NEW PLAYER tester has joined.";
    Handle(chat);
    EXPECT_EQ(game_->chatLog().line(35), chat.text);
    EXPECT_EQ(game_->chatLog().colour(35), 9);
    EXPECT_NE(TextIn(1).find("NEW PLAYER"), std::string::npos) << "drawn in the chat panel";
}

TEST_F(SessionHandlersTest, GuideExplainsTheServersRefusals) {
    CantBuyMessage cantBuy;
    cantBuy.price = 250;
    TradeFailMessage tradeFail;
    tradeFail.reason = 2;
    TradeFailMessage tradeOther;
    tradeOther.reason = 77;
    AdminMessMessage admin;
    admin.sender = "Boss";
    admin.text = "Server restarts soon";

    // All eight messages are delivered before a single pump, so the guide's queue holds them in
    // arrival order.
    Deliver(cantBuy);
    Deliver(CantPayMessage{});
    Deliver(CantObjectMoreMessage{});
    Deliver(TemplateBadBoundsMessage{});
    Deliver(tradeFail);
    Deliver(tradeOther);
    Deliver(PetTooOldMessage{});
    Deliver(admin);
    ReceivePump(link_.endpoint, registry_);

    const struct {
        const char* picture;
        const char* text;
    } expected[] = {
        {"dat\\vaduv1.png",
         "Sorry, but you don't have $250.  You can't afford to use this pet design to make a new pet."},
        {"dat\\vaduv1.png",
         "Sorry, but you don't have $10.  This pet design can be used by other players to make new pets, but first "
         "you have to pay to publicize it."},
        {"dat\\vaduv1.png", "Sorry, but you can only object to three pet designs per day."},
        {"dat\\vaduv1.png",
         "Sorry, but this pet design has a problem. One or more parts are out-of-bounds.  They are colored red if "
         "they get out-of-bounds."},
        {"dat\\vaduv1.png",
         "Sorry, but you don't have enough room to hold the items you're trading.  The trade is canceled; please "
         "try again."},
        {"dat\\vaduv1.png", "Sorry, trading with that player didn't work.  Try again."},
        {"dat\\vaduv1.png", "Gosh, you can't take your pet to minigames anymore, it's too old!"},
        {"dat\\vaduv2.png", "ADMIN Boss says, Server restarts soon"},
    };
    // CantBuy puts its price into the text. Trade failure reason 2 has the room text, while any
    // other reason, here 77, gets the general one. An administrator's message uses the second
    // picture and names its sender.
    const auto& queued = game_->guide().messages();
    ASSERT_EQ(queued.size(), std::size(expected));
    for (size_t i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(queued[i].picture, expected[i].picture);
        EXPECT_EQ(queued[i].text, expected[i].text);
    }
}

TEST_F(SessionHandlersTest, ShortMessagesAreLoggedAndChangeNothing) {
    CapturedLog log;
    // A four-byte NetMessage holds only the message id, and the chat one only the id and one int.
    // Both handlers must reject them, log the short read, and leave money at kMoneyUnknown and the
    // chat line empty.
    NetMessage shortMoney(4);
    shortMoney.WriteInt(static_cast<int32_t>(kMsgMoney));
    Deliver(shortMoney);
    NetMessage shortChat(8);
    shortChat.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(3);
    Deliver(shortChat);
    Frame();
    EXPECT_EQ(game_->session().money, ClientSession::kMoneyUnknown);
    EXPECT_TRUE(game_->chatLog().line(35).empty());
    EXPECT_TRUE(log.Contains("Client Error: short money"));
    EXPECT_TRUE(log.Contains("Client Error: short cchat"));
}

// After disconnect, ids, slot markers and the selected pet go back to -1 and money to -55. Scale
// and kind go to 0, the trade is hidden and the EULA forgotten. The chat log and the typed name
// survive.
TEST_F(SessionHandlersTest, DisconnectForgetsTheSessionButKeepsChatAndFields) {
    ClientSession& session = game_->session();
    MoneyMessage money;
    money.money = 10;
    Handle(money);
    StartPlayingMessage start;
    start.level = 1;
    Handle(start);
    session.bookIds[3] = 42;
    session.designSlots[1].design.slotMarker_ = 1;
    session.bookEntries[4].scale = 0.2f;
    session.inventory[20].kind = 4;
    session.trade.visible = true;
    session.trade.partnerName = "other";
    session.selectedFarmPet = 2;
    CchatMessage chat;
    chat.text = "hello";
    Handle(chat);

    game_->disconnect();
    EXPECT_EQ(session.money, -55);
    EXPECT_EQ(session.adminLevel, 0);
    EXPECT_EQ(session.bookIds[3], -1);
    EXPECT_EQ(session.designSlots[1].design.slotMarker_, -1);
    EXPECT_EQ(session.bookEntries[4].scale, 0.0f);
    EXPECT_EQ(session.inventory[20].kind, 0);
    EXPECT_FALSE(session.trade.visible);
    EXPECT_TRUE(session.trade.partnerName.empty());
    EXPECT_EQ(session.selectedFarmPet, -1);
    EXPECT_FALSE(game_->eulaPending());
    EXPECT_EQ(game_->chatLog().line(35), "hello");
    EXPECT_EQ(game_->nameField().text, "tester");
}

}  // namespace
