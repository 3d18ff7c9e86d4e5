#pragma once
// What the client knows of the logged-in player, and what a log-out forgets: money, the
// administrator level, the design slots and their Rudoze Vizo ids, the inventory and the
// trade. One Reset() brings all of it back to its start values; state that survives a
// log-out (chat log, text fields, tutorial flags, Gazette entries) lives elsewhere.
// Later parts of the client add their session state here, to the same Reset().

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/client_pet.h"

struct InventorySlot {
    uint8_t kind = 0;  // 0 empty, 1 .. 6 potion nouns
    int32_t value = 0;
    int32_t secondValue = 0;
};

struct TradeState {
    bool visible = false;
    std::string partnerName;  // at most 63 characters
    int32_t partnerMoney = 0;
    int32_t lastMoneySent = 0;
    bool ownAgreed = false;
    bool partnerAgreed = false;
    bool moneyPending = false;  // a changed amount waits 200 ms before it is sent
    uint32_t moneyDue = 0;      // clock milliseconds when it is sent
};

class ClientSession {
public:
    static constexpr int32_t kMoneyUnknown = -55;  // before the first "money" after log-in
    static constexpr int kDesignSlots = 8;
    static constexpr int kBookPageEntries = 25;
    static constexpr int kInventorySlots = 35;
    static constexpr int kMoneyDeltaFrames = 100;

    ClientSession() { Reset(); }
    void Reset();

    ClientPet* FindFarmPet(int id);
    ClientPet* SelectedFarmPet() { return FindFarmPet(selectedFarmPet); }
    ClientPet* FindWorldPet(int playerId);
    ClientPet* OwnPet() { return ownPetId < 0 ? nullptr : FindWorldPet(ownPetId); }
    ClientPet* SelectedWorldPet() { return FindWorldPet(selectedWorldPet); }
    // Removes every world pet of the player, and the selection and own pet that named it.
    void RemoveWorldPet(int playerId);

    static constexpr size_t kMaxWorldPets = 200;

    // A "money" message: from the second one on, the change is shown for 100 frames.
    void SetMoney(int32_t amount);
    // Counts the frames the last change is still shown; the value before counting (0: none).
    int TakeMoneyDeltaFrame();

    int32_t money = kMoneyUnknown;
    int32_t moneyDelta = 0;
    int moneyDeltaFrames = 0;
    int32_t adminLevel = 0;
    // Accepting the EULA after this log-in asks for the newest Gazette article.
    bool requestGazetteAfterEula = false;

    // The designs of the slots; an empty slot's design has slot marker -1.
    std::array<ClientPet, kDesignSlots> designSlots;
    std::array<int32_t, kDesignSlots> bookIds{};  // -1: not in the Rudoze Vizo
    // The Rudoze Vizo page: an entry is shown while its scale is above 0; bookId and
    // objectionable are the entry's book id and objection flag.
    std::array<ClientPet, kBookPageEntries> bookEntries;
    std::array<InventorySlot, kInventorySlots> inventory{};
    TradeState trade;
    std::vector<ClientPet> farmPets;  // keyed by id, the farm slot
    int selectedFarmPet = -1;         // the id of the selected farm pet; -1 none
    std::vector<ClientPet> worldPets;  // keyed by player id
    int selectedWorldPet = -1;         // player id; -1 none
    int ownPetId = -1;                 // the player id of the own pet among the world pets; -1 none
    int draggedSlot = -1;  // inventory slot being dragged
    int32_t bookPage = 0;  // first entry of the Rudoze Vizo page shown
};
