// Trades never create or destroy anything: the server core runs in-process over the
// in-memory endpoint while three players send random interleavings of trade requests,
// offers, agreements, inventory moves, trips between farm and world, disconnects and
// returns. After every step the players' money and potions, counted from memory for those
// online and from their user files for those gone, must be exactly what they started with.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <tuple>

#include "server/user_file.h"
#include "tests/server/trading_core_fixture.h"

namespace {
// The largest int32 widened to int64, so that a player's money plus one can be computed without
// overflow and then clamped back into int32 range.
constexpr int64_t kMaxMoney = std::numeric_limits<int32_t>::max();

using Potion = std::tuple<int, int32_t, int32_t>;  // kind, grade, extra (unique per potion)

// Potions are kept sorted so that two holdings compare equal whenever they hold the same potions,
// whatever slots those potions sit in.
struct Holdings {
    int64_t money = 0;
    std::vector<Potion> potions;  // sorted
};

// Counts every occupied slot of items_, including offer and ground slots, so a potion moved into
// an offer still counts for its owner until an exchange actually moves it.
Holdings HoldingsOf(const ServerPlayer& player) {
    Holdings holdings;
    holdings.money = player.money_;
    for (const ItemSlot& item : player.items_) {
        if (item.IsOccupied()) holdings.potions.emplace_back(item.kind_, item.grade_, item.extra_);
    }
    std::sort(holdings.potions.begin(), holdings.potions.end());
    return holdings;
}

// stored is refreshed only when the player is found gone after a step, and Current uses it while
// connection is 0.
struct Account {
    std::string name;
    int32_t connection = 0;  // 0 while logged out
    Holdings stored;         // what the user file holds while logged out
};

class TradeInvariant : public CoreServerTest {
protected:
    // Each login takes a fresh connection id counting up from 100, so a returning player never
    // reuses an old id. The ASSERT ends only this function, which is why callers check Online
    // again.
    void LogIn(Account& account) {
        account.connection = nextConnection_++;
        ASSERT_NE(CoreServerTest::LogIn(account.name, account.connection), nullptr) << account.name;
    }

    // Null when the account is logged out, when the record is gone, or when the record has not
    // passed the login.
    ServerPlayer* Online(const Account& account) const {
        if (account.connection == 0) return nullptr;
        ServerPlayer* player = server_->FindAnywhere(account.connection);
        return player && player->IsLoggedIn() ? player : nullptr;
    }

    Holdings Current(const Account& account) const {
        if (const ServerPlayer* player = Online(account)) return HoldingsOf(*player);
        return account.stored;
    }

    // Reads what a player who has gone left in the user file.
    Holdings Stored(const Account& account) {
        // Pending saves are flushed first so that the file read back holds the player's last
        // state; the temporary record is used only as a target for ReadUserFile.
        server_->FlushSaves();
        ServerPlayer player(1, CurrentCalendarTime());
        player.SetAccountName(account.name.c_str());
        EXPECT_TRUE(ReadUserFile(Path(UserPath(account.name)), player, CurrentCalendarTime()));
        return HoldingsOf(player);
    }

    int32_t nextConnection_ = 100;
};

TEST_F(TradeInvariant, RandomInterleavingsOnlyEverMovePotionsAndMoney) {
    // Ava's board and ground are full, Ava's and Ben's money are close to the largest an
    // int32 holds and Cid has nothing: room, money and overflow failures all come up.
    std::vector<Account> accounts = {{"Ava", 0, {}}, {"Ben", 0, {}}, {"Cid", 0, {}}};
    // Ava starts 100 below the int32 maximum, Ben 5 below it, and Cid at 0. Money sent to Ava or
    // Ben can therefore overflow, while Cid can only receive.
    const int32_t top = std::numeric_limits<int32_t>::max();
    const int32_t startMoney[] = {top - 100, top - 5, 0};
    const int startPotions[] = {25, 12, 0};
    int32_t extra = 1;
    for (size_t i = 0; i < accounts.size(); ++i) {
        const std::string& name = accounts[i].name;
        std::ofstream(Path(UserPath(name))) << TraderFile(name, 10 + static_cast<int>(i), startMoney[i]);
        LogIn(accounts[i]);
        ServerPlayer* player = Online(accounts[i]);
        ASSERT_NE(player, nullptr);
        for (int slot = 0; slot < startPotions[i]; ++slot) {
            // Kinds cycle from 1 to 6 and grades from 0 to 7, and extra counts up from 1. This
            // makes every potion a distinct tuple, so a duplicated or lost potion changes the
            // sorted list.
            player->items_[slot] = ItemSlot{static_cast<int8_t>(1 + slot % 6), {}, slot % 8, extra++};
        }
        // Saves right away so that the user file matches memory if the player drops before their
        // first save.
        server_->SaveUser(*player);
    }
    // The combined money and potions of all three players, which every later step must reproduce
    // exactly.
    Holdings total;
    for (const Account& account : accounts) {
        const Holdings held = Current(account);
        total.money += held.money;
        total.potions.insert(total.potions.end(), held.potions.begin(), held.potions.end());
    }
    std::sort(total.potions.begin(), total.potions.end());

    // A fixed seed makes the walk repeatable, so a step number in a failure message can be
    // reproduced.
    std::mt19937 random(20261215);
    // Returns a value from 0 to n-1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int exchanges = 0;
    // Tallies trade-failure messages by code, from 0 to 5.
    int failures[6] = {};
    std::vector<Holdings> previous;
    for (const Account& account : accounts) previous.push_back(Current(account));

    // On each step the chosen player either logs back in and enters the world, or sends one random
    // action followed by a tick.
    for (int step = 0; step < 6000; ++step) {
        Account& actor = accounts[static_cast<size_t>(pick(3))];
        if (!Online(actor)) {
            LogIn(actor);
            ASSERT_NE(Online(actor), nullptr);
            endpoint_.Deliver(actor.connection, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        } else {
            const int32_t from = actor.connection;
            // Mostly one of the others; now and then the actor itself.
            const size_t actorIndex = static_cast<size_t>(&actor - accounts.data());
            // With pick(10) == 0 (1 in 10) the actor names itself. Otherwise (actorIndex + 1 +
            // pick(2)) % 3 gives one of the other two players; for actorIndex 2 that is 0 or 1.
            const Account& other = accounts[pick(10) == 0 ? actorIndex : (actorIndex + 1 + pick(2)) % 3];
            const ServerPlayer* self = Online(actor);
            // An occupied slot of 0-24 and a free offer slot, when there are any.
            std::vector<int32_t> held, freeOffer;
            // Scans up to the end of the offer slots. Occupied slots below kOwnOfferFirstSlot are
            // possible sources, and empty offer slots are possible targets.
            for (int32_t slot = 0; slot < kOwnOfferFirstSlot + kOfferSlotCount; ++slot) {
                if (slot < kOwnOfferFirstSlot && self->items_[slot].IsOccupied()) held.push_back(slot);
                if (slot >= kOwnOfferFirstSlot && !self->items_[slot].IsOccupied()) freeOffer.push_back(slot);
            }
            // The offered sums include nothing, all, half, one more than held, a negative, and
            // both int32 extremes. With money at the int32 maximum, money + 1 is clamped back to
            // that maximum.
            const int32_t sums[] = {0, 1, 7, self->money_ / 2, self->money_,
                                    static_cast<int32_t>(std::min<int64_t>(int64_t{self->money_} + 1, kMaxMoney)), -3,
                                    std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
            // Out of 20 draws, 6 agree to a trade (cases 5-8, 18, 19), 5 move items, 2 start a
            // trade, 2 offer money, 1 has both sides agree, and 5 (cases 15-19 less those listed)
            // close the connection or move items from 25-29 to 0-24.
            switch (pick(20)) {
                case 0:
                case 1:
                    endpoint_.Deliver(from, Encode(RequTradeStartMessage{.targetId = other.connection}));
                    break;
                case 2:
                    endpoint_.Deliver(from, Encode(RequTradeStopMessage{}));
                    break;
                case 3:
                case 4:
                    endpoint_.Deliver(from, Encode(TradeMoneyMessage{.money = sums[pick(9)]}));
                    break;
                case 5:
                case 6:
                case 7:
                case 8:
                    endpoint_.Deliver(from, Encode(AgreeToTradeMessage{}));
                    break;
                case 9:
                case 10:
                case 11:
                case 16:
                case 17:
                    // Mostly a potion into the offer.
                    if (pick(4) != 0 && !held.empty() && !freeOffer.empty()) {
                        const int32_t source = held[static_cast<size_t>(pick(static_cast<int>(held.size())))];
                        const int32_t target = freeOffer[static_cast<size_t>(pick(static_cast<int>(freeOffer.size())))];
                        endpoint_.Deliver(from, Encode(InvMoveMessage{.from = source, .to = target}));
                    } else {
                        // Any slots from 0 to 29, which may be empty or out of place, to exercise
                        // moves the server must refuse.
                        endpoint_.Deliver(from, Encode(InvMoveMessage{.from = pick(30), .to = pick(30)}));
                    }
                    break;
                case 18:
                case 19:
                    endpoint_.Deliver(from, Encode(AgreeToTradeMessage{}));
                    break;
                case 12:
                    // Direction 0 is sent only a third of the time, so players leave the world
                    // less often than they enter it.
                    if (pick(3) == 0) endpoint_.Deliver(from, Encode(FarmWorldMoveMessage{.direction = 0}));
                    break;
                case 13:
                    endpoint_.Deliver(from, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
                    break;
                case 14:
                    // Two players act in the same tick.
                    endpoint_.Deliver(from, Encode(AgreeToTradeMessage{}));
                    // Skipped when the other player is logged out, because connection 0 names no
                    // one.
                    if (other.connection) endpoint_.Deliver(other.connection, Encode(AgreeToTradeMessage{}));
                    break;
                default:
                    if (pick(4) == 0) {
                        // Drops the connection as if the client had closed it.
                        endpoint_.DeliverLocal(from, kMsgClose);
                    } else {
                        endpoint_.Deliver(from, Encode(InvMoveMessage{.from = 25 + pick(5), .to = pick(25)}));
                    }
                    break;
            }
            server_->Tick();
        }
        // A player whose record vanished during the step is marked logged out, and their holdings
        // are read back from the user file.
        for (Account& account : accounts) {
            if (account.connection && !Online(account)) {
                account.connection = 0;
                account.stored = Stored(account);
            }
        }
        for (const auto& sent : endpoint_.TakeSent()) {
            // The payload starts with the little-endian message id and then the failure code. The
            // size check ensures both four-byte fields are there before reading them.
            const bool fail = sent.payload.size() >= 8 &&
                              static_cast<MessageId>(ReadLittleInt(sent.payload.data())) == kMsgTradeFail;
            if (fail) {
                const int32_t code = ReadLittleInt(sent.payload.data() + 4);
                // Codes outside 0-5 are ignored.
                if (code >= 0 && code < 6) ++failures[code];
            }
        }

        Holdings now;
        bool moved = false;
        for (size_t i = 0; i < accounts.size(); ++i) {
            const Holdings held = Current(accounts[i]);
            ASSERT_GE(held.money, 0) << "step " << step << " " << accounts[i].name;
            // Because holdings are sorted, moves within one player's slots do not count. Only a
            // change in what a player holds marks the step as one that moved something.
            moved = moved || held.money != previous[i].money || held.potions != previous[i].potions;
            previous[i] = held;
            now.money += held.money;
            now.potions.insert(now.potions.end(), held.potions.begin(), held.potions.end());
        }
        std::sort(now.potions.begin(), now.potions.end());
        // The combined totals must equal the starting totals after every step. Otherwise something
        // was created or destroyed.
        ASSERT_EQ(now.money, total.money) << "step " << step;
        ASSERT_EQ(now.potions, total.potions) << "step " << step;
        exchanges += moved ? 1 : 0;

        // Partners always name each other and are both in the world.
        for (const Account& account : accounts) {
            const ServerPlayer* player = Online(account);
            if (!player || player->tradePartnerId_ == 0) continue;
            // A player with a partner must be findable in the world under its own id, and the
            // partner must name it back.
            ASSERT_EQ(server_->FindInWorld(player->connectionId_), player) << "step " << step;
            const ServerPlayer* partner = server_->FindInWorld(player->tradePartnerId_);
            ASSERT_NE(partner, nullptr) << "step " << step;
            ASSERT_EQ(partner->tradePartnerId_, player->connectionId_) << "step " << step;
        }
    }
    // The walk really reached the exchange and each of its failures.
    RecordProperty("exchanges", exchanges);
    // Records the counts as test properties so they show in the test's result output.
    for (int code = 0; code < 6; ++code) RecordProperty("failures_" + std::to_string(code), failures[code]);
    // Fails when the walk never reached a real exchange or missed one of the failure codes, since
    // then the invariant checks proved little.
    EXPECT_GT(exchanges, 20);
    for (int code = 0; code < 6; ++code) EXPECT_GT(failures[code], 0) << "code " << code;
}
}  // namespace
