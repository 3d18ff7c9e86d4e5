#pragma once
// Handlers by message id: one table for the client side and one for the server side, each
// 100 buckets (id mod 100) of 10 slots. A payload (int32 id, then fields) is dispatched by
// its first 4 bytes; the handler reads from the first field after the id.
//
// Each program side owns its registry and hands it to the code that registers handlers (the
// server's areas, the client's handler groups) before the first message can arrive. The
// registry takes no locks: register before dispatching starts, dispatch from one thread.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/hash_name.h"
#include "net/net_message.h"

using ClientHandler = std::function<void(NetMessage& message)>;
using ServerHandler = std::function<void(int32_t senderId, NetMessage& message)>;

class MessageRegistry {
public:
    static constexpr int kBuckets = 100;
    static constexpr int kSlots = 10;

    // Exactly one handler is registered: the server handler when one is given, otherwise the
    // client handler. Returns false when the bucket is full (the registration is lost) or
    // when both handlers are empty. A second registration of a name on one side is never
    // reached: look-up stops at the first match.
    bool Register(std::string_view name, ClientHandler client, ServerHandler server);

    // Payloads shorter than 4 bytes and unregistered ids are dropped silently.
    void DispatchToClient(const uint8_t* payload, int32_t length) const;
    void DispatchToServer(int32_t senderId, const uint8_t* payload, int32_t length) const;

    bool HasClientHandler(MessageId id) const;
    bool HasServerHandler(MessageId id) const;

    void ClearClientHandlers();
    void ClearServerHandlers();
    void Clear();

private:
    struct ClientSlot {
        MessageId id = 0;
        ClientHandler handler;
    };
    struct ServerSlot {
        MessageId id = 0;
        ServerHandler handler;
    };
    ClientSlot client_[kBuckets][kSlots];
    ServerSlot server_[kBuckets][kSlots];
};

