/*
 * Looks up a message's name by its id, writes the two error lines the typed handlers use, and
 * registers each wrapped handler on the registry.
 */
#include "client/client_handler_table.h"

#include "base/debug_output.h"
#include "net/message_names.h"

const char* ClientHandlerTable::NameOf(MessageId id) {
    for (const MessageName& entry : kMessageNames) {
        if (entry.id == id) return entry.name;
    }
    // An id missing from the name table yields "?", which then names its handler and both of its
    // error lines.
    return "?";
}

void ClientHandlerTable::LogShort(const char* name) { DebugPrintLine("Client Error: short %s", name); }
void ClientHandlerTable::LogCut(const char* name) { DebugPrintLine("Client Error: cut %s, what arrived is used", name); }

void ClientHandlerTable::Add(const char* name, ClientHandler handler) {
    // A refused registration is only logged, and registering the other handlers goes on.
    if (!registry_.Register(name, std::move(handler), nullptr)) {
        DebugPrintLine("Client Error: cannot register the handler of %s", name);
    }
}
