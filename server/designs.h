#pragma once
// Designs and the Rudoze Vizo: the eight design slots and their uploads, publishing to the
// catalogue, buying a pet from it, objections and deletions, and releasing farm pets.

#include <cstdint>

#include "protocol/vizo_messages.h"
#include "server/area_interfaces.h"

class RudozeVizo;
class RudozeVizoStore;
class ServerContext;
class ServerHandlers;
class ServerPlayer;

// "getPetLibIDs": the book ids of the player's eight design slots.
GetPetLibIDsMessage BookIdsMessage(const ServerPlayer& player);

class DesignsArea {
public:
    DesignsArea(ServerContext& context, InventoryControl& inventory, RudozeVizo& vizo);
    void Register(ServerHandlers& handlers);

private:
    // Design slots (design_slots.cpp).
    void OnGetStartTemplate(ServerPlayer& player, const GetStartTemplateMessage& start);
    void OnGetMoreTemplate(ServerPlayer& player, const GetMoreTemplateMessage& more);
    void OnGetPetPromotion(ServerPlayer& player, const GetPetPromotionMessage& promotion);
    void SendDesign(ServerPlayer& player, int32_t slot);  // "getPetDef"
    void SendBookIds(ServerPlayer& player);               // "getPetLibIDs"
    // The catalogue and pets (pet_creation.cpp).
    void OnRequestPetLib(ServerPlayer& player, const RequestPetLibMessage& request);
    void OnRequestNewPet(ServerPlayer& player, const RequestNewPetMessage& request);
    void OnObjectToTemplate(ServerPlayer& player, const ObjectToTemplateMessage& objection);
    void OnDeleteTemplate(ServerPlayer& player, const DeleteTemplateMessage& deletion);
    void OnReleasePet(ServerPlayer& player, const ReleasePetMessage& release);
    RudozeVizoStore* Book() const;

    ServerContext& ctx_;
    InventoryControl& inventory_;
    RudozeVizo& vizo_;
};
