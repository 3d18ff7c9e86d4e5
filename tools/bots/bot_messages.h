#pragma once
// The payloads a bot sends (message id and fields) and the few answers it reads.

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_message.h"

inline constexpr float kClientVersion = 0.34f;
inline constexpr int32_t kItemSlotCount = 35;
inline constexpr int32_t kBoardSlotCount = 20;  // slots 0-19 are the player's board
inline constexpr int32_t kFarmPetSlotCount = 5;

NetMessage NamePassMessage(const std::string& name, const std::string& password);
NetMessage FarmWorldMoveMessage(bool toWorld, int32_t petSlot);
NetMessage WorldPosMessage(float x, float y);
NetMessage HeartbeatMessage();
NetMessage ChatMessage(const std::string& line);
NetMessage InvMoveMessage(int32_t from, int32_t to);
NetMessage RequestPetLibMessage(int32_t firstPosition);
NetMessage RequestGazetteMessage(int32_t all);

struct InventoryEntry {
    int32_t slot = 0;
    uint8_t kind = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

struct InventoryChange {
    bool replace = false;  // the entries are the whole inventory
    std::vector<InventoryEntry> entries;
};

// Reads the fields of "inventoryChange" (the cursor at the first field). False when the
// list is cut short or holds a slot outside 0-34.
bool ReadInventoryChange(NetMessage& fields, InventoryChange& change);

// What the client shows for a "disconnectOrder" code, shortened to one line.
const char* DisconnectCodeText(int32_t code);
