// Two accounts in turn in one run: when the first goes (a kick, a lost connection, a log-out),
// nothing of it shows, is sent or is charged while the second plays: no design slots, no
// money or its glide, no trade panel or trade money, no minigame.

#include "client/client_minigames.h"
#include "protocol/vizo_messages.h"
#include "tests/client/world_fixture.h"

namespace {
class SessionResetTest : public ClientInWorldTest {};

TEST_F(SessionResetTest, NothingOfTheFirstAccountReachesTheSecond) {
    // The first account: money with its glide running, a design in slot 0 and in the book, a
    // trade open with money typed, and a minigame running.
    MoneyMessage money;
    money.money = 500;
    Deliver(money);
    money.money = 480;
    Deliver(money);
    GetPetDefMessage slot;
    slot.slot = 0;
    slot.design.parts_[0].type_ = kPartBody;
    slot.design.parts_[0].scale_ = 0.5f;
    slot.design.slotMarker_ = 0;
    Deliver(slot);
    GetPetLibIDsMessage ids;
    ids.bookIds = {17, -1, -1, -1, -1, -1, -1, -1};
    Deliver(ids);
    TradeStartMessage trade;
    trade.partnerName = "Partner";
    Deliver(trade);
    Frame();
    ASSERT_TRUE(game_->session().trade.visible);
    game_->tradeMoneyField().setText("30");
    PlayAt(FlagOf("squarefall"));
    ASSERT_TRUE(game_->minigameRunning());

    // The server ends the first session.
    DisconnectOrderMessage kick;
    kick.code = 1;
    Deliver(kick);
    Frame();
    EXPECT_FALSE(game_->minigameRunning());
    const size_t sentBefore = link_.endpoint.Sent().size();

    // The second account logs on, plays on the farm and goes into the world.
    LogOn("second", "pw2");
    Deliver(StartPlayingMessage{});
    Frame();
    Click(300, 557);  // the EULA's Yes
    for (int i = 0; i < 5; ++i) Frame();
    const std::string farmText = TextIn(2) + TextIn(3) + TextIn(5);
    EXPECT_EQ(farmText.find("480"), std::string::npos) << farmText;
    EXPECT_EQ(farmText.find("-20"), std::string::npos) << farmText;
    const ClientSession& session = game_->session();
    EXPECT_EQ(session.money, ClientSession::kMoneyUnknown);
    EXPECT_EQ(session.moneyDeltaFrames, 0);
    EXPECT_EQ(session.designSlots[0].design.parts_[0].type_, kPartNothing);
    EXPECT_EQ(session.bookIds[0], -1);
    EXPECT_FALSE(session.trade.visible);
    EXPECT_EQ(game_->tradeMoneyField().text, "");

    EnterWorld();
    Frame();
    EXPECT_EQ(TextIn(2).find("Trading with"), std::string::npos);
    EXPECT_FALSE(game_->minigameRunning());
    // Since the kick, only the second log-on and its own steps went out: no stop of the old
    // game, no trade money, no design.
    const auto& sent = link_.endpoint.Sent();
    for (size_t i = sentBefore; i < sent.size(); ++i) {
        int32_t id = 0;
        std::memcpy(&id, sent[i].payload.data(), 4);
        EXPECT_NE(id, MiniGameStopMessage::kId);
        EXPECT_NE(id, TradeMoneyMessage::kId);
        EXPECT_NE(id, AgreeToTradeMessage::kId);
        EXPECT_NE(id, GetStartTemplateMessage::kId);
    }
    NamePassMessage namePass;
    ASSERT_TRUE(LastSent(namePass));
    EXPECT_EQ(namePass.name, "second");
}
}  // namespace
