#pragma once
// Dododuz, the world's non-player pet: its looks ("dododuzPet.dat") and its chat brain,
// which learns the lines said near it and answers them.

#include <memory>

#include "model/farm_pet.h"
#include "server/server_services.h"

class ServerContext;
class ServerPlayer;

constexpr float kDododuzX = 1800.0f;
constexpr float kDododuzY = 1650.0f;

class DododuzArea {
public:
    DododuzArea(ServerContext& context, std::unique_ptr<ChatBrain> brain);
    const FarmPet& Pet() const { return pet_; }
    // A line a player said: learnt and answered when the speaker stands near the pet.
    void Hear(const ServerPlayer& speaker, const char* line);
    // Tick step: the brain is written every 600 s.
    void PeriodicWork();
    void SaveBrain();
    void ExpireSaveTimer() { saveTimer_.Clear(); }

private:
    ServerContext& ctx_;
    std::unique_ptr<ChatBrain> brain_;
    FarmPet pet_;
    DeadlineTimer saveTimer_;
};
