#pragma once
// Registration of the client's handlers on its registry, typed: the message's fields are read
// into its struct first; a message that runs out of fields gets one "Client Error: short NAME"
// line and never reaches the handler.

#include "net/message_registry.h"
#include "protocol/protocol_message.h"

class ClientHandlerTable {
public:
    explicit ClientHandlerTable(MessageRegistry& registry) : registry_(registry) {}

    // handler(const M&)
    template <class M, class Handler>
    void On(Handler handler) {
        const char* name = NameOf(M::kId);
        Add(name, [handler, name](NetMessage& message) {
            M fields;
            if (!fields.Read(message)) return LogShort(name);
            handler(fields);
        });
    }

    // handler(const M&): also for a message whose list ran out or ran over, with the entries
    // read before that (after one "Client Error: cut NAME" line): what arrived is applied.
    template <class M, class Handler>
    void OnEvenIfCut(Handler handler) {
        const char* name = NameOf(M::kId);
        Add(name, [handler, name](NetMessage& message) {
            M fields;
            if (!fields.Read(message)) LogCut(name);
            handler(fields);
        });
    }

private:
    static const char* NameOf(MessageId id);
    static void LogShort(const char* name);
    static void LogCut(const char* name);
    void Add(const char* name, ClientHandler handler);

    MessageRegistry& registry_;
};
