#pragma once
// The game server: a context shared by the areas (accounts, presence, chat, inventory,
// designs and the Rudoze Vizo, trading, minigames, Dododuz, the Gazette), each of which
// registers its own handlers, and the tick that drives them. Everything runs on the thread
// that calls Tick; the only hand-overs with other threads are the endpoint's queue, the
// password worker and the file writers.

#include <chrono>
#include <cstdint>
#include <memory>

#include "net/message_registry.h"
#include "net/receive_pump.h"
#include "server/accounts.h"
#include "server/chat.h"
#include "server/designs.h"
#include "server/dododuz.h"
#include "server/inventory.h"
#include "server/message_budget.h"
#include "server/metrics_board.h"
#include "server/minigames.h"
#include "server/presence.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
#include "server/server_services.h"
#include "server/tick_statistics.h"
#include "server/trading.h"

constexpr int32_t kMaxConnections = 5000;
// A burst (thousands of connections at once) is taken over several ticks, so no tick stalls
// the game for long; a connection's messages keep their order, its "accept" comes before
// them and its "close" after them.
inline constexpr PumpBudget kTickPumpBudget{2000, std::chrono::milliseconds(8)};
constexpr uint16_t kDefaultServerPort = 443;

// Things that the core creates and that tests may hand in instead.
struct ServerServices {
    std::unique_ptr<RudozeVizo> vizo;
    std::unique_ptr<Gazette> gazette;
    std::unique_ptr<ChatBrain> brain;
};

class FLXServer {
public:
    // Registers the server's handlers in registry (which must hold no server handlers yet)
    // and loads the data files of the environment's data folder. Everything the environment
    // names, and the registry, must outlive the server.
    FLXServer(const ServerEnvironment& environment, MessageRegistry& registry, ServerServices services = {});
    ~FLXServer();
    FLXServer(const FLXServer&) = delete;
    FLXServer& operator=(const FLXServer&) = delete;

    void Tick();

    ServerContext& Context() { return context_; }
    Gazette& GazetteFile() { return *services_.gazette; }
    PlayerList& WorldList() { return context_.World(); }
    PlayerList& FarmList() { return context_.Farm(); }
    ServerPlayer* FindInWorld(int32_t id) const { return context_.FindInWorld(id); }
    ServerPlayer* FindAnywhere(int32_t id) const { return context_.FindAnywhere(id); }
    void QueueEvent(int32_t userId, int32_t kind, int32_t amount, int32_t done, const char* name) {
        context_.QueueEvent(userId, kind, amount, done, name);
    }
    const std::deque<std::unique_ptr<ServerEvent>>& Events() { return context_.Events(); }
    const LogOffRecord& LogOff(int index) const { return context_.LogOff(index); }
    void SaveUser(ServerPlayer& player) { context_.SaveUser(player); }
    void FlushSaves() { context_.FlushSaves(); }
    TotalsLogFile& Totals() { return context_.Totals(); }
    StatisticsLog& Statistics() { return context_.Statistics(); }
    TickStatistics& TickTimes() { return tickTimes_; }
    int32_t PendingLogins() const { return accounts_.PendingLogins(); }
    // For a program that runs many short sessions on one server (the handler fuzzer), after
    // it has put the players, the events, the data files and the services back as they were:
    // every server timer expires, the login throttle and the chat lock start afresh, and the
    // account index reads its files again. Waits for the file writer first.
    void ResetSessionState();
    // What one tick takes from the receive queue (kTickPumpBudget unless set).
    void SetPumpBudget(const PumpBudget& budget) { pumpBudget_ = budget; }
    // How often the tick-time line is logged (60 s unless set).
    void SetTickReportSeconds(int32_t seconds) { tickReportSeconds_ = seconds > 0 ? seconds : 60; }
    // How many messages a second one connection may send (MessageBudgetLimits unless set).
    void SetMessageBudget(const MessageBudgetLimits& limits) { messageBudget_.setLimits(limits); }
    // Each tick ends by publishing the server's numbers there (none unless set); the board
    // must outlive the server or be unset first.
    void SetMetricsBoard(MetricsBoard* board) { metrics_ = board; }

private:
    void DeliverEvents();
    void DeliverEvent(ServerEvent& event, ServerPlayer& player);
    void UpdatePlayer(ServerPlayer& player, bool inWorld);
    void KickIdlePlayers();
    // Whether a received message goes to its handler: the connection's message budget.
    bool AdmitMessage(int32_t sender, MessageId id, uint32_t now);
    // Records the tick's duration (logged each period) and returns it in milliseconds.
    double ReportTickTime(std::chrono::steady_clock::time_point started);
    void PublishMetrics(double tickMilliseconds);

    MessageRegistry& registry_;
    ServerContext context_;
    ServerServices services_;
    ServerHandlers handlers_;
    // The areas, in the order they are made; each is handed the others it calls.
    TradingArea trading_;
    InventoryArea inventory_;
    MinigamesArea minigames_;
    DododuzArea dododuz_;
    PresenceArea presence_;
    AccountsArea accounts_;
    ChatArea chat_;
    DesignsArea designs_;
    DeadlineTimer eventTimer_;
    double totalMoney_ = 0.0;
    double totalItems_ = 0.0;
    int32_t farmPlayers_ = 0;   // logged-in players counted by the last tick
    int32_t worldPlayers_ = 0;
    PumpBudget pumpBudget_ = kTickPumpBudget;
    bool backlog_ = false;  // the last tick left messages in the receive queue
    MessageBudget messageBudget_;
    TickStatistics tickTimes_;
    int32_t tickReportSeconds_ = 60;
    std::chrono::steady_clock::time_point lastTickReport_;
    MetricsBoard* metrics_ = nullptr;
    std::chrono::steady_clock::time_point lastQueuedBytesCheck_;
    uint64_t queuedSendBytes_ = 0;
};
