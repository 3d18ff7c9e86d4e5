#pragma once
// Helpers for the trading and minigame protocol tests: players written as user files, the
// way into the world, a chat barrier, and the inventory and money a client has been told.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "net/message_names.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

struct ShownItem {
    int kind = 0;
    int32_t grade = 0;
    bool operator==(const ShownItem&) const = default;
    auto operator<=>(const ShownItem&) const = default;
};

using ShownInventory = std::array<ShownItem, 35>;

// A user file with a walking pet, items (slot -> kind, grade) and money.
inline std::string TraderFile(const std::string& name, int userId, int money,
                              std::map<int, std::pair<int, int>> items = {}) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.userId = userId;
    account.money = money;
    account.items = std::move(items);
    account.occupiedPet = true;
    return UserFile(account);
}

// The "users/NAME.usr" path the server reads for an account.
inline std::string UserPath(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "users/" + name + ".usr";
}

// Logs in, waits for the start state and walks into the world with pet 0.
inline bool EnterWorld(TestClient& client, const std::string& name) {
    if (client.Login(name, "pw").id != kMsgStartPlaying) return false;
    if (!client.WaitFor(kMsgMoney).id) return false;
    client.Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    return client.WaitFor(kMsgLeaveFarm).id != 0;
}

// The speaker says a unique line in the world and every listed client waits until it has
// heard it, so everything the server sent them because of the speaker's earlier messages has
// arrived.
inline bool Barrier(TestClient& speaker, const std::string& name, const std::vector<TestClient*>& listeners) {
    static int counter = 0;
    const std::string line = "sync" + std::to_string(++counter);
    speaker.Send(MakeChat(line));
    bool all = speaker.WaitForChat(name + " says, " + line).id != 0;
    for (TestClient* listener : listeners) {
        if (listener != &speaker) all = listener->WaitForChat(name + " says, " + line).id != 0 && all;
    }
    return all;
}

// Applies every "inventoryChange" in the client's log, in order.
inline ShownInventory ShownItems(const TestClient& client) {
    ShownInventory items{};
    for (const Received& change : client.Since(0, kMsgInventoryChange)) {
        const auto message = change.As<InventoryChangeMessage>();
        if (message.replace == 1) items.fill(ShownItem{});
        for (const InventoryEntry& entry : message.entries) {
            if (entry.slot >= 0 && entry.slot < 35) {
                items[static_cast<size_t>(entry.slot)] = ShownItem{entry.item.kind_, entry.item.grade_};
            }
        }
    }
    return items;
}

// The occupied slots of [first, last) as a sorted list.
inline std::vector<ShownItem> Bag(const ShownInventory& items, int first, int last) {
    std::vector<ShownItem> bag;
    for (int slot = first; slot < last; ++slot) {
        if (items[static_cast<size_t>(slot)].kind != 0) bag.push_back(items[static_cast<size_t>(slot)]);
    }
    std::sort(bag.begin(), bag.end());
    return bag;
}

// The last "money" the client was sent, or fallback when none came.
inline int32_t ShownMoney(const TestClient& client, int32_t fallback = -1) {
    const auto money = client.Since(0, kMsgMoney);
    return money.empty() ? fallback : money.back().As<MoneyMessage>().money;
}

// The (whose, agreement) pairs of "tradeState" messages received at or after mark.
inline std::vector<std::pair<int32_t, int32_t>> TradeStates(const TestClient& client, size_t mark) {
    std::vector<std::pair<int32_t, int32_t>> states;
    for (const Received& state : client.Since(mark, kMsgTradeState)) {
        const auto message = state.As<TradeStateMessage>();
        states.emplace_back(message.whose, message.agreed);
    }
    return states;
}

inline std::vector<int32_t> TradeFails(const TestClient& client, size_t mark) {
    std::vector<int32_t> codes;
    for (const Received& fail : client.Since(mark, kMsgTradeFail)) codes.push_back(fail.As<TradeFailMessage>().reason);
    return codes;
}
