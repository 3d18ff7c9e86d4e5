#pragma once
// Counts of what the server has done since it started, kept by the game thread for the
// metrics endpoint: messages in and out, logins and their refusals, disconnects. Plain
// numbers: only the game thread changes them, and it copies them out for other threads.

#include <array>
#include <cstddef>
#include <cstdint>

// Why a login was refused (what the client is told is its "disconnectOrder" code).
enum class LoginRefusal : int {
    BadNamePassword,    // unreadable, empty, too long or not a usable name
    WrongPassword,
    Throttled,          // refused unchecked after wrong passwords (told: wrong password)
    NameTaken,
    AlreadyOnline,
    OldVersion,
    TemporarilyBanned,
    PermanentlyBanned,
    ServerTrouble,      // the account's files cannot be written now, or its password not hashed
    Count
};

// Why a connection's record left the server.
enum class DisconnectReason : int {
    Closed,         // the client closed the connection or it was lost
    Idle,           // no heartbeat for too long
    Flood,          // over the message budget for too long
    LoginRefused,   // closed after a wrong password
    Count
};

// The label texts, in the order of the enums.
const char* LoginRefusalLabel(LoginRefusal reason);
const char* DisconnectReasonLabel(DisconnectReason reason);

struct ServerCounters {
    uint64_t messagesReceived = 0;  // client messages taken from the receive queue
    uint64_t messagesDropped = 0;   // of those, dropped over the message budget
    uint64_t messagesSent = 0;      // one for each connection a message was sent to
    // Read from the network and dropped before the game saw them: the receive queue, or the
    // sender's share of it, was full.
    uint64_t receiveDropped = 0;
    uint64_t logins = 0;            // logins that ended in play (new accounts included)
    std::array<uint64_t, static_cast<size_t>(LoginRefusal::Count)> loginRefusals{};
    std::array<uint64_t, static_cast<size_t>(DisconnectReason::Count)> disconnects{};

    void Refused(LoginRefusal reason) { ++loginRefusals[static_cast<size_t>(reason)]; }
    void Disconnected(DisconnectReason reason) { ++disconnects[static_cast<size_t>(reason)]; }
};
