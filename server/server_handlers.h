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

using PlayerHandler = std::function<void(ServerPlayer& sender, NetMessage& message)>;

class ServerHandlers {
public:
    ServerHandlers(MessageRegistry& registry, ServerContext& context) : registry_(registry), context_(context) {}

    // A handler that finds its sender itself.
    void Add(const char* name, ServerHandler handler);
    void Add(const char* name, SenderIn where, PlayerHandler handler, IfUnknown unknown = IfUnknown::Disconnect);

    MessageRegistry& Registry() { return registry_; }

private:
    MessageRegistry& registry_;
    ServerContext& context_;
};
