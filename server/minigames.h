#pragma once
// Minigames: starting and stopping a game at a world location, its time window, the
// statistics of the results and the rewards by stars.

#include <cstdint>

#include "protocol/minigame_messages.h"
#include "server/area_interfaces.h"

class ServerContext;
class ServerHandlers;
class ServerPlayer;

class MinigamesArea final : public MinigameControl {
public:
    MinigamesArea(ServerContext& context, InventoryControl& inventory);
    void Register(ServerHandlers& handlers);

    void EndMinigame(ServerPlayer& player) override;
    void CheckMinigameTime(ServerPlayer& player) override;

private:
    void OnMiniGameStart(ServerPlayer& player, const MiniGameStartMessage& start);
    void OnMiniGameStop(ServerPlayer& player, const MiniGameStopMessage& stop);
    void RecordMinigame(ServerPlayer& player, int32_t location, int32_t result);
    void GiveMinigameReward(ServerPlayer& player, int32_t location, int32_t result);

    ServerContext& ctx_;
    InventoryControl& inventory_;
};
