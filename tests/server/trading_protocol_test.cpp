// Trading between world players against the real game-server over loopback: starting and
// refusing trades, the exchange and each of its failures, agreements withdrawn by an offer
// change, and trades ended by leaving the world or disconnecting.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "server/user_file.h"
#include "tests/server/trading_test_support.h"

namespace {
// Pulls the partner name out of a "tradeStart" message, so the test can check that each side was
// told the other's name and not its own.
std::string TradeStartName(const Received& start) { return start.As<TradeStartMessage>().partnerName; }

// Reads a user file the server wrote into a fresh player record.
ServerPlayer StoredPlayer(const ServerProcess& server, const std::string& name) {
    ServerPlayer player(1, CurrentCalendarTime());
    player.SetAccountName(name.c_str());
    // EXPECT rather than ASSERT: a missing or unreadable file is reported with the account name,
    // and the record comes back as it was built, so the checks that follow fail on its contents.
    // The tests call this only after server.Stop, so the file holds what the server saved at
    // shutdown.
    EXPECT_TRUE(ReadUserFile(server.Folder() + "/" + UserPath(name), player, CurrentCalendarTime())) << name;
    return player;
}

// Works like Bag, but on the server's stored record. It collects the occupied slots of [first,
// last) by IsOccupied and sorts them, so two equal sets of items compare equal whatever slots they
// sit in. A range of 0..35 also covers the offer slots 25..34, which must be empty once a trade
// has ended.
std::vector<ShownItem> StoredBag(const ServerPlayer& player, int first, int last) {
    std::vector<ShownItem> bag;
    for (int slot = first; slot < last; ++slot) {
        if (player.items_[slot].IsOccupied()) bag.push_back({player.items_[slot].kind_, player.items_[slot].grade_});
    }
    std::sort(bag.begin(), bag.end());
    return bag;
}

TEST(Trading, StartsAreRefusedWhileTheAskedPlayerTradesAndEitherSideMayStop) {
    ServerProcess server({{UserPath("Ann"), TraderFile("Ann", 11, 50, {{0, {4, 2}}})},
                          {UserPath("Bob"), TraderFile("Bob", 12, 50, {{0, {5, 1}}})},
                          {UserPath("Cid"), TraderFile("Cid", 13, 50)},
                          {UserPath("Dee"), TraderFile("Dee", 14, 50)}});
    ASSERT_TRUE(server.Start());
    TestClient ann(server.Port()), bob(server.Port()), cid(server.Port()), dee(server.Port());
    ASSERT_TRUE(EnterWorld(ann, "Ann"));
    ASSERT_TRUE(EnterWorld(bob, "Bob"));
    ASSERT_TRUE(EnterWorld(cid, "Cid"));
    ASSERT_EQ(dee.Login("Dee", "pw").id, kMsgStartPlaying);  // stays on the farm
    // Dee is not in the world, so she is left out of the barrier listeners; the barriers below
    // wait only on world players.
    const std::vector<TestClient*> world = {&ann, &bob, &cid};

    // Marks are taken before the request, so Since counts only what this request caused.
    size_t mark = ann.Mark();
    const size_t bobMark = bob.Mark();
    ann.Send(Encode(RequTradeStartMessage{.targetId = bob.ConnectionId()}));
    ASSERT_TRUE(Barrier(ann, "Ann", world));
    ASSERT_EQ(ann.Since(mark, kMsgTradeStart).size(), 1u);
    EXPECT_EQ(TradeStartName(ann.Since(mark, kMsgTradeStart)[0]), "Bob");
    ASSERT_EQ(bob.Since(bobMark, kMsgTradeStart).size(), 1u);
    EXPECT_EQ(TradeStartName(bob.Since(bobMark, kMsgTradeStart)[0]), "Ann");
    // Each side gets two (whose, agreed) pairs. Whose 0 is the receiver's own side and 1 its
    // partner, as the agreement test shows, so {0,0},{1,0} means neither side has agreed yet.
    EXPECT_EQ(TradeStates(ann, mark), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(TradeStates(bob, bobMark), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}}));

    // Refusals: someone else asks Bob (0); the partners ask each other again (1). A farm
    // player, a player asking for itself and an unknown target are ignored.
    mark = ann.Mark();
    const size_t cidMark = cid.Mark();
    const size_t bobMark2 = bob.Mark();
    // These go out back to back before any barrier. Cid asks the busy Bob, then himself, then an
    // id nobody holds. Ann and Bob ask each other while already partners, and Dee asks from the
    // farm. Cid must end with exactly one failure, so his second and third requests may get no
    // reply at all.
    cid.Send(Encode(RequTradeStartMessage{.targetId = bob.ConnectionId()}));
    cid.Send(Encode(RequTradeStartMessage{.targetId = cid.ConnectionId()}));
    cid.Send(Encode(RequTradeStartMessage{.targetId = 987654}));
    ann.Send(Encode(RequTradeStartMessage{.targetId = bob.ConnectionId()}));
    bob.Send(Encode(RequTradeStartMessage{.targetId = ann.ConnectionId()}));
    dee.Send(Encode(RequTradeStartMessage{.targetId = cid.ConnectionId()}));
    // A barrier cannot cover Dee, so her own chat echo is used instead; it arrives after the
    // server has handled her earlier trade request.
    dee.Send(MakeChat("farm done"));
    ASSERT_TRUE(dee.WaitForChat("Dee says, farm done").id);
    ASSERT_TRUE(Barrier(cid, "Cid", world));
    ASSERT_TRUE(Barrier(ann, "Ann", world));
    ASSERT_TRUE(Barrier(bob, "Bob", world));
    EXPECT_EQ(TradeFails(cid, cidMark), std::vector<int32_t>{0});
    EXPECT_EQ(TradeFails(ann, mark), std::vector<int32_t>{1});
    EXPECT_EQ(TradeFails(bob, bobMark2), std::vector<int32_t>{1});
    EXPECT_TRUE(cid.Since(cidMark, kMsgTradeStart).empty());
    // Since(0) scans Dee's whole log, so not even the first trade start reached her.
    EXPECT_TRUE(dee.Since(0, kMsgTradeStart).empty());

    // Ann offers her potion and money: Bob sees it as his slot 30 and the sum.
    const size_t bobMark3 = bob.Mark();
    // Slots 25..29 are a player's own offer, and 30..34 show the partner's offer at the same
    // offset. Ann's slot 25 is Bob's 30, and later Tom's 27 is Sue's 32.
    ann.Send(Encode(InvMoveMessage{.from = 0, .to = 25}));
    // The sum reaches the partner only through "tradeMoneyVal". Ann's own money stays 50 until an
    // exchange, as the check after the stop confirms.
    ann.Send(Encode(TradeMoneyMessage{.money = 7}));
    ASSERT_TRUE(Barrier(ann, "Ann", world));
    EXPECT_EQ(ShownItems(bob)[30], (ShownItem{4, 2}));
    EXPECT_EQ(ShownItems(ann)[25], (ShownItem{4, 2}));
    ASSERT_EQ(bob.Since(bobMark3, kMsgTradeMoneyVal).size(), 1u);
    EXPECT_EQ(bob.Since(bobMark3, kMsgTradeMoneyVal)[0].As<TradeMoneyValMessage>().money, 7);

    // Bob stops: both get "tradeStop" (the stopping side twice) and Ann's potion is back.
    mark = ann.Mark();
    const size_t bobMark4 = bob.Mark();
    bob.Send(Encode(RequTradeStopMessage{}));
    ASSERT_TRUE(Barrier(bob, "Bob", world));
    EXPECT_EQ(ann.Since(mark, kMsgTradeStop).size(), 1u);
    // The side that stops receives "tradeStop" twice and its partner once.
    EXPECT_EQ(bob.Since(bobMark4, kMsgTradeStop).size(), 2u);
    // Slots 0..24 hold the board and ground: the potion is back there, and the offer ranges are
    // empty again on both screens.
    EXPECT_EQ(Bag(ShownItems(ann), 0, 25), (std::vector<ShownItem>{{4, 2}}));
    EXPECT_TRUE(Bag(ShownItems(ann), 25, 30).empty());
    EXPECT_TRUE(Bag(ShownItems(bob), 30, 35).empty());
    EXPECT_EQ(ShownMoney(ann), 50);

    // Bob is free again: Cid may now trade with him.
    const size_t cidMark2 = cid.Mark();
    // This succeeds only because Bob's stop released him; before it, the same request failed with
    // code 0.
    cid.Send(Encode(RequTradeStartMessage{.targetId = bob.ConnectionId()}));
    ASSERT_TRUE(Barrier(cid, "Cid", world));
    EXPECT_EQ(cid.Since(cidMark2, kMsgTradeStart).size(), 1u);
    EXPECT_TRUE(TradeFails(cid, cidMark2).empty());
}

// Each case gets its own pair of players. The codes used are: 2 for a side whose board and ground
// lack room for the incoming items, and 3 for its partner. Code 4 goes to the side whose offered
// sum is refused (negative, above its own money, or more than the receiver's money can hold), and
// 5 goes to its partner.
struct ExchangeCase {
    const char* name;
    int32_t pMoney;
    std::map<int, std::pair<int, int>> pItems;
    std::vector<int> pOffer;  // board slots P moves into its offer
    int32_t pSum;
    int32_t qMoney;
    std::map<int, std::pair<int, int>> qItems;
    std::vector<int> qOffer;
    int32_t qSum;
    // Only pCode is tested against -1; qCode of a passing case is never read.
    int32_t pCode;  // -1: the exchange goes through
    int32_t qCode;
};

// Fills slots 0..count-1 with one kind, with grades 0..7 repeating. Filled(23, 6) leaves slots 23
// and 24 free, two places for three incoming potions. Filled(24, 3) leaves only slot 24 for two.
std::map<int, std::pair<int, int>> Filled(int count, int kind) {
    std::map<int, std::pair<int, int>> items;
    for (int slot = 0; slot < count; ++slot) items[slot] = {kind, slot % 8};
    return items;
}

// With keepOnly false it returns the items whose slots are not listed in only, which is what the
// owner keeps. With true it returns only the listed ones, which is what it offers. The defaults
// return the whole map. The result is sorted so it compares with Bag.
std::vector<ShownItem> BagOf(const std::map<int, std::pair<int, int>>& items, const std::vector<int>& only = {},
                             bool keepOnly = false) {
    std::vector<ShownItem> bag;
    for (const auto& [slot, item] : items) {
        const bool listed = std::find(only.begin(), only.end(), slot) != only.end();
        if (listed == keepOnly) bag.push_back({item.first, item.second});
    }
    std::sort(bag.begin(), bag.end());
    return bag;
}

TEST(Trading, TheExchangeMovesOffersAndNetsMoneyOrFailsWithAReason) {
    const ExchangeCase cases[] = {
        // P offers 10 and a potion, Q 3 and two potions: P ends 7 poorer and Q 7 richer.
        {"Netted", 20, {{0, {1, 1}}, {1, {2, 2}}}, {0}, 10,
         5, {{0, {3, 3}}, {1, {4, 4}}, {2, {5, 5}}}, {1, 2}, 3, -1, -1},
        // 23 occupied board and ground slots have no room for a three-potion offer.
        {"NoRoom", 10, Filled(23, 6), {}, 0, 10, {{0, {1, 0}}, {1, {1, 1}}, {2, {1, 2}}}, {0, 1, 2}, 0, 2, 3},
        {"PartnerNoRoom", 10, {{0, {2, 0}}, {1, {2, 1}}}, {0, 1}, 0, 10, Filled(24, 3), {}, 0, 3, 2},
        {"NegativeSum", 10, {}, {}, -5, 10, {}, {}, 0, 4, 5},
        {"SumAboveMoney", 10, {}, {}, 11, 10, {}, {}, 0, 4, 5},
        {"PartnerSumAboveMoney", 10, {}, {}, 0, 10, {}, {}, 12, 5, 4},
        // A sum that the receiver's money could not hold is refused, not wrapped around.
        {"WouldOverflow", 2147483000, {}, {}, 0, 1000, {}, {}, 1000, 5, 4},
        {"PartnerWouldOverflow", 1000, {}, {}, 1000, 2147483000, {}, {}, 0, 4, 5},
    };
    // One server holds both accounts of every case: P or Q plus the case name, with user ids 100,
    // 101, 102 and so on.
    std::map<std::string, std::string> files;
    int id = 100;
    for (const ExchangeCase& c : cases) {
        files[UserPath(std::string("P") + c.name)] = TraderFile(std::string("P") + c.name, id++, c.pMoney, c.pItems);
        files[UserPath(std::string("Q") + c.name)] = TraderFile(std::string("Q") + c.name, id++, c.qMoney, c.qItems);
    }
    ServerProcess server(files);
    ASSERT_TRUE(server.Start());

    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pName = std::string("P") + c.name, qName = std::string("Q") + c.name;
        // ShownItems and ShownMoney read a client's whole log, which is why each case needs new
        // clients.
        TestClient p(server.Port()), q(server.Port());
        ASSERT_TRUE(EnterWorld(p, pName));
        ASSERT_TRUE(EnterWorld(q, qName));
        p.Send(Encode(RequTradeStartMessage{.targetId = q.ConnectionId()}));
        ASSERT_TRUE(Barrier(p, pName, {&q}));
        // The i-th listed slot goes to own offer slot kOwnOfferFirstSlot + i, so an offer of slots
        // {1, 2} fills the first two offer places.
        const auto offer = [](TestClient& client, const std::vector<int>& slots) {
            for (size_t i = 0; i < slots.size(); ++i) {
                const int32_t offerSlot = kOwnOfferFirstSlot + static_cast<int32_t>(i);
                client.Send(Encode(InvMoveMessage{.from = slots[i], .to = offerSlot}));
            }
        };
        offer(p, c.pOffer);
        offer(q, c.qOffer);
        p.Send(Encode(TradeMoneyMessage{.money = c.pSum}));
        q.Send(Encode(TradeMoneyMessage{.money = c.qSum}));
        ASSERT_TRUE(Barrier(p, pName, {&q}));
        ASSERT_TRUE(Barrier(q, qName, {&p}));
        // The marks come after both offers and sums are settled, so only messages caused by the
        // agreements are counted.
        const size_t pMark = p.Mark(), qMark = q.Mark();
        // The barrier between the two agreements makes Q's agreement reach the server first. P's
        // agreement is then the one that completes the trade and triggers the exchange or its
        // failure.
        q.Send(Encode(AgreeToTradeMessage{}));
        ASSERT_TRUE(Barrier(q, qName, {&p}));
        p.Send(Encode(AgreeToTradeMessage{}));  // P agrees last
        ASSERT_TRUE(Barrier(p, pName, {&q}));

        const ShownInventory pItems = ShownItems(p), qItems = ShownItems(q);
        // Whether the trade passes or fails, the offer slots 25..34 end empty and both sides are
        // sent "tradeStop".
        EXPECT_TRUE(Bag(pItems, 25, 35).empty());
        EXPECT_TRUE(Bag(qItems, 25, 35).empty());
        EXPECT_FALSE(p.Since(pMark, kMsgTradeStop).empty());
        EXPECT_FALSE(q.Since(qMark, kMsgTradeStop).empty());
        if (c.pCode < 0) {
            EXPECT_TRUE(TradeFails(p, pMark).empty());
            EXPECT_TRUE(TradeFails(q, qMark).empty());
            // Each side expects its own unoffered items plus the partner's offered ones. For
            // Netted, P keeps (2,2) and receives (4,4) and (5,5); Q keeps (3,3) and receives
            // (1,1).
            auto pExpected = BagOf(c.pItems, c.pOffer);
            auto qExpected = BagOf(c.qItems, c.qOffer);
            for (const ShownItem& item : BagOf(c.qItems, c.qOffer, true)) pExpected.push_back(item);
            for (const ShownItem& item : BagOf(c.pItems, c.pOffer, true)) qExpected.push_back(item);
            std::sort(pExpected.begin(), pExpected.end());
            std::sort(qExpected.begin(), qExpected.end());
            EXPECT_EQ(Bag(pItems, 0, 25), pExpected);
            EXPECT_EQ(Bag(qItems, 0, 25), qExpected);
            // Money nets both sums: P has 20 - 10 + 3 = 13, and Q has 5 - 3 + 10 = 12.
            EXPECT_EQ(ShownMoney(p), c.pMoney - c.pSum + c.qSum);
            EXPECT_EQ(ShownMoney(q), c.qMoney - c.qSum + c.pSum);
        } else {
            EXPECT_EQ(TradeFails(p, pMark), std::vector<int32_t>{c.pCode});
            EXPECT_EQ(TradeFails(q, qMark), std::vector<int32_t>{c.qCode});
            // Both offers are back on their owners' boards; no money moved.
            EXPECT_EQ(Bag(pItems, 0, 25), BagOf(c.pItems));
            EXPECT_EQ(Bag(qItems, 0, 25), BagOf(c.qItems));
            EXPECT_EQ(ShownMoney(p), c.pMoney);
            EXPECT_EQ(ShownMoney(q), c.qMoney);
        }
    }

    // What the clients were shown is what the server keeps.
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const ServerPlayer netted = StoredPlayer(server, "PNetted");
    EXPECT_EQ(netted.money_, 13);
    // The range 0..35 includes the offer slots, so this also shows they are empty in the saved
    // record.
    EXPECT_EQ(StoredBag(netted, 0, 35), (std::vector<ShownItem>{{2, 2}, {4, 4}, {5, 5}}));
    const ServerPlayer partner = StoredPlayer(server, "QNetted");
    EXPECT_EQ(partner.money_, 12);
    EXPECT_EQ(StoredBag(partner, 0, 35), (std::vector<ShownItem>{{1, 1}, {3, 3}}));
    const ServerPlayer overflow = StoredPlayer(server, "PWouldOverflow");
    // 2147483000 + 1000 would exceed 2147483647, so the refused case leaves P's stored money
    // untouched.
    EXPECT_EQ(overflow.money_, 2147483000);
}

TEST(Trading, AnOfferChangeAfterAgreementWithdrawsBothAgreements) {
    ServerProcess server(std::map<std::string, std::string>{
        {UserPath("Pat"), TraderFile("Pat", 21, 30, {{0, {2, 5}}, {1, {6, 1}}})},
        {UserPath("Quin"), TraderFile("Quin", 22, 30, {{0, {3, 4}}})}});
    ASSERT_TRUE(server.Start());
    TestClient pat(server.Port()), quin(server.Port());
    ASSERT_TRUE(EnterWorld(pat, "Pat"));
    ASSERT_TRUE(EnterWorld(quin, "Quin"));
    pat.Send(Encode(RequTradeStartMessage{.targetId = quin.ConnectionId()}));
    ASSERT_TRUE(Barrier(pat, "Pat", {&quin}));
    pat.Send(Encode(InvMoveMessage{.from = 0, .to = 25}));
    quin.Send(Encode(InvMoveMessage{.from = 0, .to = 25}));
    ASSERT_TRUE(Barrier(pat, "Pat", {&quin}));
    ASSERT_TRUE(Barrier(quin, "Quin", {&pat}));

    size_t patMark = pat.Mark(), quinMark = quin.Mark();
    // Quin's own agreement comes back to Quin as whose 0, and Pat hears it as whose 1.
    quin.Send(Encode(AgreeToTradeMessage{}));
    ASSERT_TRUE(Barrier(quin, "Quin", {&pat}));
    EXPECT_EQ(TradeStates(quin, quinMark), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    EXPECT_EQ(TradeStates(pat, patMark), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));

    // Pat adds a potion after Quin agreed: both sides read "not agreed" for both.
    patMark = pat.Mark();
    quinMark = quin.Mark();
    // Slot 1 goes to 26, the next own offer slot after the potion already in 25.
    pat.Send(Encode(InvMoveMessage{.from = 1, .to = 26}));
    ASSERT_TRUE(Barrier(pat, "Pat", {&quin}));
    EXPECT_EQ(TradeStates(pat, patMark), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(TradeStates(quin, quinMark), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}}));

    // Pat's agreement alone does not exchange anything now.
    patMark = pat.Mark();
    quinMark = quin.Mark();
    pat.Send(Encode(AgreeToTradeMessage{}));
    ASSERT_TRUE(Barrier(pat, "Pat", {&quin}));
    EXPECT_EQ(TradeStates(pat, patMark), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    EXPECT_EQ(TradeStates(quin, quinMark), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    // No "tradeStop" arrives: Quin's earlier agreement was withdrawn, so Pat's agreement alone
    // does not finish the trade.
    EXPECT_TRUE(pat.Since(patMark, kMsgTradeStop).empty());

    // Quin agrees to the new offer: the exchange goes through.
    quin.Send(Encode(AgreeToTradeMessage{}));
    ASSERT_TRUE(Barrier(quin, "Quin", {&pat}));
    // The range 0..35 covers the offer slots too, so the moved potions must have left them.
    EXPECT_EQ(Bag(ShownItems(quin), 0, 35), (std::vector<ShownItem>{{2, 5}, {6, 1}}));
    EXPECT_EQ(Bag(ShownItems(pat), 0, 35), (std::vector<ShownItem>{{3, 4}}));
}

TEST(Trading, LeavingTheWorldOrDisconnectingEndsTheTradeAndReturnsTheOffers) {
    ServerProcess server({{UserPath("Rex"), TraderFile("Rex", 31, 10, {{0, {1, 3}}})},
                          {UserPath("Sue"), TraderFile("Sue", 32, 10, {{0, {4, 6}}})},
                          {UserPath("Tom"), TraderFile("Tom", 33, 10, {{0, {5, 7}}})}});
    ASSERT_TRUE(server.Start());
    TestClient rex(server.Port()), sue(server.Port());
    // Tom is held by pointer so that reset() can drop his connection in the middle of the test.
    auto tom = std::make_unique<TestClient>(server.Port());
    ASSERT_TRUE(EnterWorld(rex, "Rex"));
    ASSERT_TRUE(EnterWorld(sue, "Sue"));
    ASSERT_TRUE(EnterWorld(*tom, "Tom"));

    rex.Send(Encode(RequTradeStartMessage{.targetId = sue.ConnectionId()}));
    ASSERT_TRUE(Barrier(rex, "Rex", {&sue}));
    rex.Send(Encode(InvMoveMessage{.from = 0, .to = 25}));
    sue.Send(Encode(InvMoveMessage{.from = 0, .to = 25}));
    ASSERT_TRUE(Barrier(rex, "Rex", {&sue}));
    ASSERT_TRUE(Barrier(sue, "Sue", {&rex}));
    size_t sueMark = sue.Mark();
    // Direction 0 leads from the world back to the farm; EnterWorld walks out with direction 1.
    rex.Send(Encode(FarmWorldMoveMessage{.direction = 0}));
    ASSERT_TRUE(rex.WaitFor(kMsgLeaveWorld).id);
    // The listener list is empty: Sue waits only for her own echo, which follows the "tradeStop"
    // caused by Rex leaving.
    ASSERT_TRUE(Barrier(sue, "Sue", {}));
    EXPECT_FALSE(sue.Since(sueMark, kMsgTradeStop).empty());
    EXPECT_EQ(Bag(ShownItems(rex), 0, 25), (std::vector<ShownItem>{{1, 3}}));
    EXPECT_EQ(Bag(ShownItems(sue), 0, 25), (std::vector<ShownItem>{{4, 6}}));
    EXPECT_TRUE(Bag(ShownItems(sue), 25, 35).empty());

    // Tom offers his potion to Sue and disconnects: Sue's trade ends, and Tom's file keeps
    // the potion on his board.
    tom->Send(Encode(RequTradeStartMessage{.targetId = sue.ConnectionId()}));
    // Tom's offer slot 27 appears to Sue as 32.
    tom->Send(Encode(InvMoveMessage{.from = 0, .to = 27}));
    ASSERT_TRUE(Barrier(*tom, "Tom", {&sue}));
    EXPECT_EQ(ShownItems(sue)[32], (ShownItem{5, 7}));
    sueMark = sue.Mark();
    // reset destroys Tom's client without any leave message, and the test then waits for the
    // server to announce that he left.
    tom.reset();
    ASSERT_TRUE(sue.WaitForChat("** Tom has left the game.").id);
    EXPECT_FALSE(sue.Since(sueMark, kMsgTradeStop).empty());
    EXPECT_TRUE(Bag(ShownItems(sue), 30, 35).empty());
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const ServerPlayer stored = StoredPlayer(server, "Tom");
    // The saved file has the offered potion back on Tom's board and nothing in his offer slots.
    EXPECT_EQ(StoredBag(stored, 0, 25), (std::vector<ShownItem>{{5, 7}}));
    EXPECT_TRUE(StoredBag(stored, 25, 35).empty());
}
}  // namespace
