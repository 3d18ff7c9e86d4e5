/*
 * Registers handlers for farm pet messages. One adds a pet to a farm slot or updates the pet
 * already there; the other removes the pet in a slot and clears the selection.
 */
#include <algorithm>
#include <cmath>

#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "engine/draw_context.h"
#include "protocol/vizo_messages.h"

namespace {
constexpr int kFarmSlots = 5;

void StoreFarmPet(ClientGame& game, const GetFarmPetMessage& message) {
    // Slots outside 0..4 are ignored.
    if (message.slot < 0 || message.slot >= kFarmSlots) return;
    ClientSession& session = game.session();
    ClientPet* pet = session.FindFarmPet(message.slot);
    // A design is copied only for a new pet; a pet already in the slot keeps its design but gets
    // fresh stats.
    if (!pet) {
        ClientPet fresh;
        fresh.design = message.pet.design_;
        SanitiseReceivedDesign(fresh.design);
        fresh.farmPet = true;
        session.farmPets.push_back(fresh);
        // After push_back, pet points at the stored element rather than the local copy.
        pet = &session.farmPets.back();
    }
    pet->id = message.slot;
    CopyCarriedStats(*pet, message.pet);
    CRandom& random = game.context().Random();
    // Each update places the pet again at a random spot from x 100 and y 400, at rest and at scale
    // 0.4.
    pet->x = 100.0f + static_cast<float>(random.Next()) * 0.018311106f;
    pet->y = 400.0f + static_cast<float>(random.Next()) * 0.003051851f;
    pet->scale = 0.4f;
    pet->vx = 0.0f;
    pet->vy = 0.0f;
}
}  // namespace

void RegisterFarmHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<GetFarmPetMessage>([&game](const GetFarmPetMessage& message) { StoreFarmPet(game, message); });
    table.On<ReleaseFarmPetMessage>([&game](const ReleaseFarmPetMessage& message) {
        auto& pets = game.session().farmPets;
        pets.erase(std::remove_if(pets.begin(), pets.end(), [&](const ClientPet& pet) { return pet.id == message.slot; }),
                   pets.end());
        // The selection is cleared even when the released slot was not the selected one.
        game.session().selectedFarmPet = -1;
    });
}
