#pragma once
// What the server areas ask of one another. An area implements the interface it offers and
// is handed the ones it needs, so no area reaches into another's members.

#include <cstdint>

class ServerPlayer;

// Trading (trading.cpp).
class TradeControl {
public:
    // Puts the player's offer back on the board and ends the trade on both sides.
    virtual void StopTrade(ServerPlayer& player) = 0;
    // Both agreements back to 0, told to both partners.
    virtual void ResetTradeAgreement(ServerPlayer& player) = 0;

protected:
    ~TradeControl() = default;
};

// Minigames (minigames.cpp).
class MinigameControl {
public:
    // Ends the player's game, if any, without a result (leaving the world, a late stop).
    virtual void EndMinigame(ServerPlayer& player) = 0;
    // Ends a game whose time window has run out; called from the player update.
    virtual void CheckMinigameTime(ServerPlayer& player) = 0;

protected:
    ~MinigameControl() = default;
};

enum class GroundReason { Destroyed = 0, UsedForPet = 1, Converted = 2 };

// Inventory (inventory.cpp).
class InventoryControl {
public:
    // "inventoryChange" for one slot, or for every slot the owner sees when slot is -1; an
    // offer change also goes to the trade partner.
    virtual void SendInventory(ServerPlayer& player, int32_t slot) = 0;
    // Empties the ground slots holding a minigame prize.
    virtual void ClearGround(ServerPlayer& player, GroundReason reason) = 0;

protected:
    ~InventoryControl() = default;
};

// Presence (presence.cpp).
class WorldPresence {
public:
    // Ends the trade and the game and moves the player from the world to the farm.
    virtual void MoveToFarm(ServerPlayer& player) = 0;
    // Takes every record of the connection off the server, saving logged-in players.
    virtual void Disconnect(int32_t connectionId) = 0;
    // Tells a world player what changed among the others it can see.
    virtual void UpdateVisibility(ServerPlayer& viewer) = 0;

protected:
    ~WorldPresence() = default;
};
