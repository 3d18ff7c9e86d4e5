/*
 * Turns a disconnect code into a one-line text; codes not listed, including any integer outside
 * the enum, get the generic server text.
 */
#include "tools/bots/bot_messages.h"

const char* DisconnectCodeText(int32_t code) {
    // The int is cast unchecked, so every value reaches the switch.
    switch (static_cast<DisconnectCode>(code)) {
        case DisconnectCode::BadNamePassword: return "bad name or password";
        case DisconnectCode::WrongPassword: return "wrong password";
        case DisconnectCode::NameTaken: return "account name taken";
        case DisconnectCode::AlreadyOnline: return "already online";
        case DisconnectCode::OldVersion: return "old client version";
        case DisconnectCode::TemporarilyBanned: return "temporarily banned";
        case DisconnectCode::PermanentlyBanned: return "permanently banned";
        default: return "disconnected by the server";
    }
}
