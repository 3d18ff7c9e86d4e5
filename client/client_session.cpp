/*
 * Resets the session, looks pets up by id, and tracks the money change shown on screen. Farm and
 * world pets are found by a linear search on id. The selection fields hold ids rather than vector
 * indexes, so they still find the right pet after others are erased or reordered.
 */
#include "client/client_session.h"

#include <algorithm>
#include <limits>

void ClientSession::Reset() {
    money = kMoneyUnknown;
    moneyDelta = 0;
    moneyDeltaFrames = 0;
    adminLevel = 0;
    requestGazetteAfterEula = false;
    designSlots.fill(ClientPet{});
    bookIds.fill(-1);
    for (ClientPet& entry : bookEntries) {
        entry = ClientPet{};
        // A scale of 0 hides the entry, because the book page draws only entries whose scale is
        // above 0.
        entry.scale = 0.0f;
    }
    inventory.fill(InventorySlot{});
    trade = TradeState{};
    farmPets.clear();
    selectedFarmPet = -1;
    worldPets.clear();
    selectedWorldPet = -1;
    ownPetId = -1;
    draggedSlot = -1;
    bookPage = 0;
}

ClientPet* ClientSession::FindFarmPet(int id) {
    // A negative id, such as -1 for no selection, returns null without searching.
    if (id < 0) return nullptr;
    for (ClientPet& pet : farmPets) {
        if (pet.id == id) return &pet;
    }
    return nullptr;
}

ClientPet* ClientSession::FindWorldPet(int playerId) {
    if (playerId < 0) return nullptr;
    for (ClientPet& pet : worldPets) {
        if (pet.id == playerId) return &pet;
    }
    return nullptr;
}

void ClientSession::RemoveWorldPet(int playerId) {
    std::erase_if(worldPets, [playerId](const ClientPet& pet) { return pet.id == playerId; });
    if (selectedWorldPet == playerId) selectedWorldPet = -1;
    if (ownPetId == playerId) ownPetId = -1;
}

void ClientSession::SetMoney(int32_t amount) {
    if (money != kMoneyUnknown) {
        // Computed in 64 bits and then clamped: money 50 followed by 80 gives 30, while a jump
        // from -2,000,000,000 to 2,000,000,000 would overflow 32 bits and is clamped to the int32
        // maximum.
        const int64_t delta = static_cast<int64_t>(amount) - money;
        moneyDelta = static_cast<int32_t>(std::clamp<int64_t>(delta, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max()));
        moneyDeltaFrames = kMoneyDeltaFrames;
    }
    money = amount;
}

int ClientSession::TakeMoneyDeltaFrame() {
    if (moneyDeltaFrames <= 0) return 0;
    return moneyDeltaFrames--;
}
