#pragma once
// Chat: spoken lines on the farm and world channels, the slash commands with the
// administrators' tools, friend and ignore lists, and the chat log.

#include <cstdint>
#include <string>

#include "net/net_message.h"
#include "protocol/chat_messages.h"
#include "protocol/protocol_constants.h"
#include "server/area_interfaces.h"

class DododuzArea;
class PlayerList;
class ServerContext;
class ServerHandlers;
class ServerPlayer;

class ChatArea {
public:
    ChatArea(ServerContext& context, InventoryControl& inventory, TradeControl& trade, DododuzArea& dododuz);
    void Register(ServerHandlers& handlers);

private:
    void OnSchat(int32_t sender, NetMessage& message);
    void OnListToggle(ServerPlayer& player, const ListToggleMessage& toggle);
    // Whether the speaker is within the chat flood limits (administrators always are); the
    // line that crosses them mutes the speaker, who is told so.
    bool WithinFloodLimits(ServerPlayer& speaker, const std::string& line);
    void Speak(ServerPlayer& speaker, const char* line, int kind);
    void RunCommand(ServerPlayer& speaker, const char* line);
    void SendWhoList(ServerPlayer& to, const PlayerList& list, const char* title);
    void Whisper(ServerPlayer& speaker, const char* targetName, const char* text);
    // "/kick" and "/ban": the target's trade ends, its file is saved and its record loses the account.
    void RemoveAccount(ServerPlayer& target, DisconnectCode code);
    void AppendChatLog(const ServerPlayer& speaker, const char* line, const PlayerList* farm, const PlayerList* world);

    ServerContext& ctx_;
    InventoryControl& inventory_;
    TradeControl& trade_;
    DododuzArea& dododuz_;
};
