#pragma once
// Designs and the Rudoze Vizo: the eight design slots and their uploads, publishing to the
// catalogue, buying a pet from it, objections and deletions, and releasing farm pets.

#include <cstdint>

#include "net/net_message.h"
#include "server/area_interfaces.h"

class RudozeVizo;
class RudozeVizoStore;
class ServerContext;
class ServerHandlers;
class ServerPlayer;

class DesignsArea {
public:
    DesignsArea(ServerContext& context, InventoryControl& inventory, RudozeVizo& vizo);
    void Register(ServerHandlers& handlers);

private:
    // Design slots (design_slots.cpp).
    void OnGetStartTemplate(ServerPlayer& player, NetMessage& message);
    void OnGetMoreTemplate(ServerPlayer& player, NetMessage& message);
    void OnGetPetPromotion(ServerPlayer& player, NetMessage& message);
    void SendDesign(ServerPlayer& player, int32_t slot);  // "getPetDef"
    void SendBookIds(ServerPlayer& player);               // "getPetLibIDs"
    // The catalogue and pets (pet_creation.cpp).
    void OnRequestPetLib(ServerPlayer& player, NetMessage& message);
    void OnRequestNewPet(ServerPlayer& player, NetMessage& message);
    void OnObjectToTemplate(ServerPlayer& player, NetMessage& message);
    void OnDeleteTemplate(ServerPlayer& player, NetMessage& message);
    void OnReleasePet(ServerPlayer& player, NetMessage& message);
    RudozeVizoStore* Book() const;

    ServerContext& ctx_;
    InventoryControl& inventory_;
    RudozeVizo& vizo_;
};
