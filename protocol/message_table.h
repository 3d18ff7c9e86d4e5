#pragma once
// Every message struct in one list, and the table of their ids in the same order.

#include <array>
#include <cstddef>

#include "protocol/chat_messages.h"
#include "protocol/gazette_messages.h"
#include "protocol/inventory_messages.h"
#include "protocol/minigame_messages.h"
#include "protocol/presence_messages.h"
#include "protocol/session_messages.h"
#include "protocol/trading_messages.h"
#include "protocol/unsent_messages.h"
#include "protocol/vizo_messages.h"

template <class... Messages>
struct MessageTypeList {
    static constexpr size_t kCount = sizeof...(Messages);
    static constexpr std::array<MessageId, kCount> kIds = {Messages::kId...};

    // Calls visit.template operator()<M>() for every message type M, in list order.
    template <class Visitor>
    static void ForEach(Visitor&& visit) {
        (visit.template operator()<Messages>(), ...);
    }
};

using ProtocolMessages = MessageTypeList<
    // accounts and session
    AcceptMessage, CloseMessage, PlainTextGreetingMessage, ConnectedMessage, NamePassMessage, StartPlayingMessage,
    DisconnectOrderMessage, HeartBeatMessage, SHeartbeatMessage,
    // presence
    FarmWorldMoveMessage, WorldPosMessage, ForceFromWorldMessage, LeaveFarmMessage, LeaveWorldMessage,
    PlayerArrivesMessage, PlayerStateMessage, PlayerLeavesMessage,
    // chat
    SchatMessage, CchatMessage, AdminMessMessage, ListToggleMessage,
    // inventory
    InvMoveMessage, ConvertinstoreMessage, InventoryChangeMessage, InventoryAlertMessage, MoneyMessage,
    // designs, pets and the Rudoze Vizo
    GetStartTemplateMessage, GetMoreTemplateMessage, GetPetPromotionMessage, RequestPetLibMessage,
    RequestNewPetMessage, ObjectToTemplateMessage, DeleteTemplateMessage, ReleasePetMessage, GetTemplateMessage,
    GetPetDefMessage, GetPetLibIDsMessage, GetFarmPetMessage, ClearLibScreenMessage, GetLibPetDefMessage,
    CantBuyMessage, CantPayMessage, CantObjectMoreMessage, ReleaseFarmPetMessage,
    // trading
    RequTradeStartMessage, RequTradeStopMessage, TradeMoneyMessage, AgreeToTradeMessage, TradeStartMessage,
    TradeStateMessage, TradeMoneyValMessage, TradeStopMessage, TradeFailMessage,
    // minigames
    MiniGameStartMessage, MiniGameStopMessage, PetTooOldMessage,
    // Gazette
    RequestGazetteMessage, GazettePageMessage, GazetteChangeMessage,
    // registered but never sent
    AngleThrottleMessage, ChangeTypeMessage, FireMessage, GetHighScoresMessage, GetPortInfoMessage,
    HighScoreTableMessage, PortInfoMessage, ObjectArrivesMessage, ObjectLeavesMessage, ObjectStateMessage,
    ObjectSunkMessage, PlayerSunkMessage, ScoreInfoMessage, TemplateBadBoundsMessage, VisClearedMessage>;

// The ids of every message struct.
inline constexpr const auto& kProtocolMessageIds = ProtocolMessages::kIds;
