#pragma once
// Accounts and login: the greeting of a new connection, "namePass", new accounts, the
// password checks on the worker and the state sent after the login.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/net_message.h"
#include "server/area_interfaces.h"
#include "protocol/protocol_constants.h"
#include "net/log_limiter.h"
#include "server/login_throttle.h"
#include "server/metrics_counters.h"
#include "server/password_hash.h"
#include "server/server_player.h"

class ServerContext;
class ServerHandlers;
class ServerPlayer;

// Seconds without a heartbeat after which a player is dropped.
constexpr int32_t kIdleSeconds = 180;

class AccountsArea {
public:
    AccountsArea(ServerContext& context, WorldPresence& presence, InventoryControl& inventory);
    void Register(ServerHandlers& handlers);

    // Tick step: finishes the logins whose password work is done (a bounded batch).
    void TakePasswordResults();
    int32_t PendingLogins() const { return passwords_.Outstanding(); }
    // Wrong passwords counted so far are forgotten.
    void ForgetLoginFailures() { throttle_ = LoginThrottle{}; }

private:
    struct Unverified {
        std::unique_ptr<ServerPlayer> account;
        uint32_t address = 0;  // where the login came from
    };
    void OnAccept(int32_t sender);
    void OnNamePass(ServerPlayer& player, NetMessage& message);
    void TakePasswordResult(PasswordWorker::Result& result);
    void FinishLogin(ServerPlayer& player, bool passwordMatches, Unverified login);
    // Code 3, and the connection is closed: each guess costs a new connection.
    void RefusePassword(ServerPlayer& player, LoginRefusal reason);
    // While the file writer fails, a new account (whose files could not be kept) is refused
    // with code 1.
    bool RefuseNewAccountWhileWritesFail(ServerPlayer& player, const char* name);
    void CreateAccount(ServerPlayer& player, std::string passwordHash);
    void SendStartState(ServerPlayer& player);
    void SendPlayerListsText(ServerPlayer& player);
    void Refuse(ServerPlayer& player, DisconnectCode code, LoginRefusal reason);
    // Answers a login with the code and counts the refusal.
    void RefuseLogin(int32_t connectionId, DisconnectCode code, LoginRefusal reason);

    ServerContext& ctx_;
    WorldPresence& presence_;
    InventoryControl& inventory_;
    PasswordWorker passwords_;
    // What the user file says for each login whose password is still being checked, by the
    // serial of the connection's record; it becomes the record only once the password matched.
    std::unordered_map<uint64_t, Unverified> unverified_;
    LoginThrottle throttle_;
    LogLimiter throttledLog_;
    LogLimiter refusedAccountLog_;
};
