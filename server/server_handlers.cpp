#include "server/server_handlers.h"

#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/server_context.h"
#include "server/server_player.h"

namespace {
// What a connection may send before its login has finished: the login itself and the
// greeting's harmless question. "accept" and "close" are made by the transport, never by a
// client (the endpoint drops any that arrive from the network).
bool AllowedBeforeLogin(MessageId id) {
    return id == kMsgNamePass || id == kMsgGetPortInfo || id == kMsgAccept || id == kMsgClose;
}
}  // namespace

void ServerHandlers::Add(const char* name, ServerHandler handler) {
    if (!AllowedBeforeLogin(HashName(name))) {
        // One check for every handler: a connection whose record has no verified account
        // (not logged in yet, its password still being checked, or cleared by "/kick") gets
        // nothing done. A connection with no record at all is left to the handler, which
        // answers it as it always has.
        ServerContext& context = context_;
        handler = [&context, name, inner = std::move(handler)](int32_t sender, NetMessage& message) {
            ServerPlayer* player = context.FindAnywhere(sender);
            if (player && !player->IsLoggedIn()) {
                if (!player->refusedEarlyMessage_) {
                    player->refusedEarlyMessage_ = true;
                    DebugPrintLine("Client Error: %s from connection %d, which has not logged in; dropped (and any more)",
                                   name, sender);
                }
                return;
            }
            inner(sender, message);
        };
    }
    if (!registry_.Register(name, nullptr, std::move(handler))) {
        DebugPrintLine("FLXServer: could not register the handler of \"%s\"", name);
    }
}

void ServerHandlers::Add(const char* name, SenderIn where, PlayerHandler handler, IfUnknown unknown) {
    ServerContext& context = context_;
    Add(name, [&context, name, where, unknown, handler = std::move(handler)](int32_t sender, NetMessage& message) {
        ServerPlayer* player = where == SenderIn::Farm    ? context.FindInFarm(sender)
                               : where == SenderIn::World ? context.FindInWorld(sender)
                                                          : context.FindAnywhere(sender);
        if (!player) {
            if (unknown == IfUnknown::Disconnect) context.SendDisconnectOrder(sender, DisconnectCode::NotFound);
            return;
        }
        handler(*player, message);
        if (message.Failed()) DebugPrintLine("Client Error: short %s from %d", name, sender);
    });
}

const char* ServerHandlers::NameOf(MessageId id) {
    const MessageName* entry = FindMessageName(id);
    return entry ? entry->name : "?";
}

void ServerHandlers::LogShort(const char* name, int32_t sender) {
    DebugPrintLine("Client Error: short %s from %d", name, sender);
}
