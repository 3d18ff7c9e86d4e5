#pragma once
// Registration of server handlers with the prologue they share: the sender's record is
// found in the farm list, the world list or either; a connection with no record there is
// sent "disconnectOrder" code 1 (or ignored, as some messages are); a message that ran out
// of fields gets one "Client Error: short NAME from ID" line.

#include <cstdint>
#include <functional>

#include "net/message_registry.h"

class ServerContext;
class ServerPlayer;

enum class SenderIn { Farm, World, Anywhere };
enum class IfUnknown { Disconnect, Ignore };

// The message type of a member handler void (Area::*)(ServerPlayer&, const M&).
template <class Handler>
struct MemberArgument;
template <class Area, class M>
struct MemberArgument<void (Area::*)(ServerPlayer&, const M&)> {
    using Type = M;
};

using PlayerHandler = std::function<void(ServerPlayer& sender, NetMessage& message)>;

class ServerHandlers {
public:
    ServerHandlers(MessageRegistry& registry, ServerContext& context) : registry_(registry), context_(context) {}

    // A handler that finds its sender itself.
    void Add(const char* name, ServerHandler handler);
    void Add(const char* name, SenderIn where, PlayerHandler handler, IfUnknown unknown = IfUnknown::Disconnect);

    // Typed forms: the message's fields are read into M first; a message that runs out of
    // fields is logged as short and never reaches the handler.
    // handler(int32_t sender, const M&)
    template <class M, class Handler>
    void On(Handler handler) {
        Add(NameOf(M::kId), [handler, name = NameOf(M::kId)](int32_t sender, NetMessage& message) {
            M fields;
            if (!fields.Read(message)) return LogShort(name, sender);
            handler(sender, fields);
        });
    }
    // handler(ServerPlayer& sender, const M&), the sender found as the untyped Add does.
    template <class M, class Handler>
    void On(SenderIn where, Handler handler, IfUnknown unknown = IfUnknown::Disconnect) {
        Add(NameOf(M::kId), where, [handler](ServerPlayer& player, NetMessage& message) {
            M fields;
            if (fields.Read(message)) handler(player, fields);
        }, unknown);
    }

    MessageRegistry& Registry() { return registry_; }

private:
    static const char* NameOf(MessageId id);
    static void LogShort(const char* name, int32_t sender);

    MessageRegistry& registry_;
    ServerContext& context_;
};
