// A trade exchanges only between two players who name each other, and it ends whenever one
// side's record is dropped or loses its account: a connection made anew under the same id,
// "/kick" and "/ban". Run in-process so the records can be looked at between steps.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/server/trading_core_fixture.h"
#include "tests/server/user_files.h"

namespace {
constexpr int32_t kAva = 101, kBen = 102, kCid = 103, kBoss = 104;
const ItemSlot kBensPotion{3, {}, 2, 77};

class TradePartners : public CoreServerTest {
protected:
    void PrepareFolder() override {
        int id = 10;
        for (const char* name : {"Ava", "Ben", "Cid"}) std::ofstream(Path(UserPath(name))) << TraderFile(name, id++, 50);
        std::ofstream(Path(UserPath("Boss"))) << AdministratorFile("Boss", "pw", 20);
    }
    void SetUp() override {
        CoreServerTest::SetUp();
        for (auto [id, name] : {std::pair{kAva, "Ava"}, {kBen, "Ben"}, {kCid, "Cid"}}) {
            ASSERT_NE(LogIn(name, id), nullptr) << name;
            endpoint_.Deliver(id, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        }
        server_->Tick();
        // Ben trades with Ava and offers a potion.
        endpoint_.Deliver(kBen, Encode(RequTradeStartMessage{.targetId = kAva}));
        server_->Tick();
        Player(kBen).items_[kOwnOfferFirstSlot] = kBensPotion;
        ASSERT_EQ(Player(kAva).tradePartnerId_, kBen);
        ASSERT_EQ(Player(kBen).tradePartnerId_, kAva);
    }
    ServerPlayer& Player(int32_t id) { return *server_->FindAnywhere(id); }
    bool BenStillHasHisPotion() {
        for (const ItemSlot& item : Player(kBen).items_) {
            if (item.kind_ == kBensPotion.kind_ && item.extra_ == kBensPotion.extra_) return true;
        }
        return false;
    }
};

// Ava's board is full and her ground has room. With a minigame prize waiting on the ground
// (which walking away clears), a potion received there would be lost with the prize: the
// trade is refused for room. Without a prize the ground takes it, as before.
TEST_F(TradePartners, WhileAPrizeWaitsOnTheGroundOnlyTheBoardCountsAsRoom) {
    const ItemSlot prize{4, {}, 1, 5};
    for (const bool prizeWaits : {true, false}) {
        SCOPED_TRACE(prizeWaits ? "a prize waits" : "no prize");
        ServerPlayer& ava = Player(kAva);
        for (int slot = 0; slot < kBoardSlotCount; ++slot) ava.items_[slot] = ItemSlot{1, {}, 0, 0};
        for (int slot = kGroundFirstSlot; slot < kGroundFirstSlot + kGroundSlotCount; ++slot) ava.items_[slot] = {};
        ava.items_[kGroundFirstSlot] = prize;
        ava.groundPrize_ = prizeWaits;
        endpoint_.TakeSent();
        endpoint_.Deliver(kAva, Encode(AgreeToTradeMessage{}));
        endpoint_.Deliver(kBen, Encode(AgreeToTradeMessage{}));
        server_->Tick();
        int32_t refusal = -1;
        for (const Received& message : TakeSentTo(kAva)) {
            if (message.id == kMsgTradeFail) refusal = message.As<TradeFailMessage>().reason;
        }
        const ItemSlot& landed = Player(kAva).items_[kGroundFirstSlot + 1];
        if (prizeWaits) {
            EXPECT_EQ(refusal, ToInt(TradeFailReason::NoRoomHere));
            EXPECT_TRUE(BenStillHasHisPotion());
            EXPECT_FALSE(landed.IsOccupied());
        } else {
            EXPECT_EQ(refusal, -1);
            EXPECT_EQ(landed.kind_, kBensPotion.kind_);
            EXPECT_EQ(landed.extra_, kBensPotion.extra_);
        }
        EXPECT_EQ(Player(kAva).items_[kGroundFirstSlot].kind_, prize.kind_);
        if (!prizeWaits) break;
        // A new trade for the second case.
        endpoint_.Deliver(kBen, Encode(RequTradeStartMessage{.targetId = kAva}));
        server_->Tick();
        ASSERT_EQ(Player(kBen).tradePartnerId_, kAva);
        for (ItemSlot& item : Player(kBen).items_) {
            if (item.kind_ == kBensPotion.kind_ && item.extra_ == kBensPotion.extra_) item = {};
        }
        Player(kBen).items_[kOwnOfferFirstSlot] = kBensPotion;
    }
}

TEST_F(TradePartners, AnAgreementCompletesNoExchangeWithAPartnerWhoNamesSomeoneElse) {
    // Ava's side of the trade went stale (as after a new login on her connection): she now
    // trades with Cid and has agreed to that trade, offering nothing.
    Player(kAva).tradePartnerId_ = kCid;
    Player(kAva).tradeAgreement_ = 1;
    Player(kCid).tradePartnerId_ = kAva;
    endpoint_.TakeSent();
    endpoint_.Deliver(kBen, Encode(AgreeToTradeMessage{}));
    server_->Tick();
    EXPECT_TRUE(BenStillHasHisPotion());
    EXPECT_EQ(Player(kBen).tradePartnerId_, 0);
    EXPECT_EQ(Player(kAva).tradePartnerId_, kCid);  // her own trade goes on
    bool stopped = false;
    for (const Received& message : TakeSentTo(kBen)) stopped = stopped || message.id == kMsgTradeStop;
    EXPECT_TRUE(stopped);
}

TEST_F(TradePartners, DroppingOrClearingOneSideEndsTheTradeForTheOther) {
    struct Case {
        const char* what;
        std::function<void(MemoryEndpoint&)> drop;
    };
    const Case cases[] = {
        {"a new connection under Ava's id", [](MemoryEndpoint& network) { network.DeliverLocal(kAva, kMsgAccept); }},
        {"/kick Ava", [](MemoryEndpoint& network) { network.Deliver(kBoss, MakeChat("/kick Ava 5")); }},
        {"/ban Ava", [](MemoryEndpoint& network) { network.Deliver(kBoss, MakeChat("/ban Ava")); }},
    };
    ASSERT_NE(LogIn("Boss", kBoss), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Player(kBen).tradePartnerId_ == 0) {
            // Ava back in the world and trading with Ben again.
            endpoint_.DeliverLocal(kAva, kMsgClose);
            server_->Tick();
            server_->FlushSaves();
            std::ofstream(Path(UserPath("Ava"))) << TraderFile("Ava", 10, 50);
            ASSERT_NE(LogIn("Ava", kAva), nullptr);
            endpoint_.Deliver(kAva, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
            endpoint_.Deliver(kBen, Encode(RequTradeStartMessage{.targetId = kAva}));
            server_->Tick();
            ASSERT_EQ(Player(kBen).tradePartnerId_, kAva);
        }
        c.drop(endpoint_);
        server_->Tick();
        EXPECT_EQ(Player(kBen).tradePartnerId_, 0);
        EXPECT_TRUE(BenStillHasHisPotion());
        EXPECT_FALSE(Player(kBen).items_[kOwnOfferFirstSlot].IsOccupied());  // back on his board
    }
}
}  // namespace
