#include "server/server_handlers.h"

#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/server_context.h"

void ServerHandlers::Add(const char* name, ServerHandler handler) {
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
