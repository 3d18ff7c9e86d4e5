/*
 * Stores message handlers in fixed bucket arrays keyed by the hash of the message name, and
 * dispatches received payloads to them. Register hashes the name and files one handler in the
 * first free slot of bucket id mod kBuckets. Dispatch reads the id from the payload, finds the
 * matching slot in that same bucket, copies the fields after the id into a fresh NetMessage, and
 * calls a copy of the handler.
 */
#include "net/message_registry.h"

#include <cstring>

#include "net/message_names.h"
#include "net/packet.h"

namespace {
template <typename Slot, typename Handler>
bool Store(Slot (&bucket)[MessageRegistry::kSlots], MessageId id, Handler&& handler) {
    for (Slot& slot : bucket) {
        // A slot is free exactly when its handler is empty, so a cleared slot is reused.
        if (!slot.handler) {
            slot.id = id;
            slot.handler = std::forward<Handler>(handler);
            return true;
        }
    }
    return false;
}

template <typename Slot>
const Slot* Find(const Slot (&bucket)[MessageRegistry::kSlots], MessageId id) {
    for (const Slot& slot : bucket) {
        // Empty slots never match, whatever id they still hold.
        if (slot.handler && slot.id == id) return &slot;
    }
    return nullptr;
}

// The message a handler reads: the payload after its 4-byte id, cursor at 0.
void FillMessage(NetMessage& message, const uint8_t* payload, int32_t length) {
    // The caller sizes the message at the full length, so the length minus 4 field bytes always
    // fit. Writing leaves the cursor at the end, and Seek(0) rewinds it for reading.
    message.WriteBytes(payload + 4, length - 4);
    message.Seek(0);
}
}  // namespace

bool MessageRegistry::Register(std::string_view name, ClientHandler client, ServerHandler server) {
    const MessageId id = HashName(name);
    const size_t bucket = id % kBuckets;
    // When both handlers are given, the server one is stored and the client one is discarded.
    if (server) return Store(server_[bucket], id, std::move(server));
    if (client) return Store(client_[bucket], id, std::move(client));
    return false;
}

void MessageRegistry::DispatchToClient(const uint8_t* payload, int32_t length) const {
    if (!payload || length < 4) return;
    const MessageId id = static_cast<MessageId>(ReadLittleInt(payload));
    const ClientSlot* slot = Find(client_[id % kBuckets], id);
    if (!slot) return;
    NetMessage message(length);
    FillMessage(message, payload, length);
    const ClientHandler handler = slot->handler;  // a handler may change the registry while it runs
    handler(message);
}

void MessageRegistry::DispatchToServer(int32_t senderId, const uint8_t* payload, int32_t length) const {
    if (!payload || length < 4) return;
    const MessageId id = static_cast<MessageId>(ReadLittleInt(payload));
    const ServerSlot* slot = Find(server_[id % kBuckets], id);
    if (!slot) return;
    NetMessage message(length);
    FillMessage(message, payload, length);
    // Copied for the same reason as in DispatchToClient: a handler that clears or re-registers
    // could overwrite its own slot.
    const ServerHandler handler = slot->handler;
    handler(senderId, message);
}

bool MessageRegistry::HasClientHandler(MessageId id) const { return Find(client_[id % kBuckets], id) != nullptr; }

bool MessageRegistry::HasServerHandler(MessageId id) const { return Find(server_[id % kBuckets], id) != nullptr; }

void MessageRegistry::ClearClientHandlers() {
    for (auto& bucket : client_) {
        for (auto& slot : bucket) slot = ClientSlot{};
    }
}

void MessageRegistry::ClearServerHandlers() {
    for (auto& bucket : server_) {
        for (auto& slot : bucket) slot = ServerSlot{};
    }
}

void MessageRegistry::Clear() {
    ClearClientHandlers();
    ClearServerHandlers();
}

const MessageName* FindMessageName(MessageId id) {
    // Returns the first matching row of the linear scan, so a repeated id would hide the rows
    // after it.
    for (const MessageName& entry : kMessageNames) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}
