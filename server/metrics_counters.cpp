/*
 * Maps each login-refusal and disconnect reason to the text FormatMetrics puts in its reason
 * label.
 */
#include "server/metrics_counters.h"

// Count and any value outside the enum fall through to "unknown"; FormatMetrics asks for indexes 0
// to Count-1, so every counted reason gets its own case.
const char* LoginRefusalLabel(LoginRefusal reason) {
    switch (reason) {
    case LoginRefusal::BadNamePassword: return "bad_name_or_password";
    case LoginRefusal::WrongPassword: return "wrong_password";
    case LoginRefusal::Throttled: return "throttled";
    case LoginRefusal::NameTaken: return "name_taken";
    case LoginRefusal::AlreadyOnline: return "already_online";
    case LoginRefusal::OldVersion: return "old_version";
    case LoginRefusal::TemporarilyBanned: return "temporarily_banned";
    case LoginRefusal::PermanentlyBanned: return "permanently_banned";
    case LoginRefusal::ServerTrouble: return "server_trouble";
    case LoginRefusal::Count: break;
    }
    return "unknown";
}

// Same scheme as above: an enum value without a case here is labelled "unknown" on the page.
const char* DisconnectReasonLabel(DisconnectReason reason) {
    switch (reason) {
    case DisconnectReason::Closed: return "closed";
    case DisconnectReason::Idle: return "idle";
    case DisconnectReason::Flood: return "flood";
    case DisconnectReason::LoginRefused: return "login_refused";
    case DisconnectReason::Count: break;
    }
    return "unknown";
}
