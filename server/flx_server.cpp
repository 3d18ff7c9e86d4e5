/*
 * Builds the game server from its environment and drives it one tick at a time. CompleteServices
 * prepares the data folders and any missing services, and the constructor wires the areas and
 * registers their handlers. Each Tick takes part of the receive queue through the per-connection
 * message budget, delivers queued events on a timer, updates every logged-in player, records
 * samples and closes idle connections, all inside one send batch. The destructor saves the
 * services and every logged-in player, then flushes saves before and after settling credits.
 */
#include "server/flx_server.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "model/world_map_file.h"
#include "net/message_names.h"
#include "net/receive_pump.h"
#include "server/gazette_handlers.h"
#include "server/gazette_service.h"
#include "server/markov_chat_brain.h"
#include "server/user_file.h"

namespace {
// Services handed in (tests) are used as they are; the others are made here, in order.
ServerServices CompleteServices(ServerServices services, const ServerEnvironment& environment) {
    // Runs in the initializer of services_, so the folders exist before any handler is registered.
    for (const char* folder : {"users", "names", "log"}) EnsureFolder(environment.data.Path(folder));
    // A server killed while replacing a file leaves the writer's temporary beside it; the
    // file itself is whole, so the temporary is only clutter.
    RemoveAtomicTemporaries(environment.data.Path("users"));
    RemoveAtomicTemporaries(environment.data.Path("names"));
    // Only the services left empty are made here; designs_ dereferences vizo, so it is always set
    // by the time the areas are built.
    if (!services.vizo) services.vizo = CreateRudozeVizo(environment.data);
    if (!services.brain) services.brain = std::make_unique<MarkovChatBrain>(environment.data.Path(""), &environment.random);
    return services;
}
}  // namespace

// dododuz_ takes the brain out of services_, so services_.brain is empty once construction ends.
FLXServer::FLXServer(const ServerEnvironment& environment, MessageRegistry& registry, ServerServices services)
    : registry_(registry),
      context_(environment),
      services_(CompleteServices(std::move(services), environment)),
      handlers_(registry, context_),
      trading_(context_, inventory_),
      inventory_(context_, trading_),
      minigames_(context_, inventory_),
      dododuz_(context_, std::move(services_.brain)),
      presence_(context_, trading_, minigames_, inventory_, dododuz_),
      accounts_(context_, presence_, inventory_),
      chat_(context_, inventory_, trading_, dododuz_),
      designs_(context_, inventory_, *services_.vizo) {
    lastTickReport_ = std::chrono::steady_clock::now();
    context_.Totals().Load();
    accounts_.Register(handlers_);
    presence_.Register(handlers_);
    chat_.Register(handlers_);
    inventory_.Register(handlers_);
    trading_.Register(handlers_);
    minigames_.Register(handlers_);
    designs_.Register(handlers_);
    // Gazette handlers are registered only for a gazette made here; one handed in gets none from
    // this constructor.
    if (!services_.gazette) {
        auto gazette = std::make_unique<GazetteService>(context_.DataPath(kGazetteFileName));
        RegisterGazetteHandlers(handlers_, context_, gazette->Store());
        services_.gazette = std::move(gazette);
    }
    const std::string worldMap = context_.DataPath(kWorldMapFileName);
    // A missing or unreadable map is logged and the server runs on.
    if (!LoadWorldMap(worldMap.c_str(), FlagTableReader::Server, context_.Flags(), nullptr)) {
        DebugPrintLine("FLXServer: no world map at %s, no minigame locations", worldMap.c_str());
    }
    context_.Statistics().Find("playersLoggedOn", 4);
    context_.QueueStoredCredits();
}

FLXServer::~FLXServer() {
    dododuz_.SaveBrain();
    services_.gazette->Save();
    services_.vizo->SaveAtShutdown();
    // Events still queued are dropped, not delivered.
    context_.Events().clear();
    // Every logged-in player's file is written before it goes, so a clean shutdown loses
    // nothing that changed since the last periodic save.
    for (const PlayerList* list : {&context_.World(), &context_.Farm()}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn()) context_.SaveUser(*player);
        }
    }
    // Players are destroyed only after each logged-in one has been saved; taking begin() each time
    // keeps working as the list shrinks.
    for (PlayerList* list : {&context_.World(), &context_.Farm()}) {
        while (!list->IsEmpty()) context_.DestroyPlayer(list->Remove(list->begin()->get()));
    }
    context_.Totals().Tick(true);
    context_.Accounts().SaveCounter();
    // The first flush puts the user files on disk before Settle, as the credits require; the
    // second waits for anything queued after it.
    context_.FlushSaves();
    // The credits paid this run leave the credits file now that their user files are on disk.
    context_.Credits().Settle();
    context_.FlushSaves();
    DebugPrintLine("%s", TickStatistics::Line("run", tickTimes_.Run()).c_str());
    // The registry outlives the server, so its server handlers are removed before the members they
    // use are destroyed.
    registry_.ClearServerHandlers();
}

void FLXServer::Tick() {
    const auto started = std::chrono::steady_clock::now();
    const uint32_t now = context_.Now();
    context_.Totals().Tick(false);
    context_.Statistics().Tick();

    // What this tick sends a connection goes out in one write when the tick ends.
    NetEndpoint& endpoint = context_.Endpoint();
    endpoint.BeginSendBatch();
    // AdmitMessage filters each message before its handler; drained is false when the budget ran
    // out with messages still waiting.
    const bool drained = ServerReceivePump(endpoint, registry_, pumpBudget_, [this, now](int32_t sender, MessageId id) {
        return AdmitMessage(sender, id, now);
    });
    // Logged only on the tick a backlog begins, not on every tick it lasts.
    if (!drained && !backlog_) {
        DebugPrintLine("FLXServer: more messages queued than one tick takes; the rest wait for the next ticks");
    }
    backlog_ = !drained;
    accounts_.TakePasswordResults();

    if (eventTimer_.Expired(now)) {
        // Events go out only when the timer expires, then it is re-armed for 2 more of the units
        // Now counts in.
        eventTimer_.Arm(2, now);
        DeliverEvents();
    }

    // Zeroed each tick and summed by UpdatePlayer over logged-in players, for the samples and
    // metrics below.
    totalMoney_ = 0.0;
    totalItems_ = 0.0;
    farmPlayers_ = worldPlayers_ = 0;
    for (const auto& player : context_.World()) UpdatePlayer(*player, true);
    for (const auto& player : context_.Farm()) UpdatePlayer(*player, false);

    const double online = context_.OnlineCount();
    RecordSample(context_.Statistics(), "activePlayerTotalMoneyItems", 3, {online, totalMoney_, totalItems_});
    RecordSample(context_.Statistics(), "playersLoggedOn", 4,
                 {online, static_cast<double>(context_.Farm().Count()), static_cast<double>(context_.World().Count())});
    services_.vizo->PeriodicWork(now);
    // While messages wait in the queue, a player's "sHeartbeat" may be among them: nobody is
    // closed as idle until the queue has been emptied.
    if (drained) KickIdlePlayers();
    dododuz_.PeriodicWork();

    endpoint.EndSendBatch();
    const double milliseconds = ReportTickTime(started);
    if (metrics_) PublishMetrics(milliseconds);
}

void FLXServer::PublishMetrics(double tickMilliseconds) {
    MetricsValues values;
    values.farmPlayers = farmPlayers_;
    values.worldPlayers = worldPlayers_;
    values.connections = context_.OnlineCount();
    // Summing the connections' queues takes their locks, so it is done once a second only.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastQueuedBytesCheck_ >= std::chrono::seconds(1)) {
        lastQueuedBytesCheck_ = now;
        queuedSendBytes_ = context_.Endpoint().QueuedSendBytes();
    }
    values.sendQueueBytes = queuedSendBytes_;
    // The endpoint's drop count is copied into the counters before they are snapshot.
    context_.Counters().receiveDropped = context_.Endpoint().ReceiveDropped();
    values.counters = context_.Counters();
    metrics_->Publish(values, tickMilliseconds);
}

bool FLXServer::AdmitMessage(int32_t sender, MessageId id, uint32_t now) {
    // Accept and close bypass the budget and are not counted; close also forgets the sender's
    // count. Every other message counts as received and, unless taken, as dropped; only DropFirst
    // and Close log, so a flood logs once per second rather than per message.
    if (id == kMsgAccept) return true;
    if (id == kMsgClose) {
        messageBudget_.forget(sender);
        return true;
    }
    ServerCounters& counters = context_.Counters();
    ++counters.messagesReceived;
    const MessageBudgetLimits& limits = messageBudget_.limits();
    const MessageBudget::Verdict verdict = messageBudget_.judge(sender, now);
    if (verdict != MessageBudget::Verdict::Take) ++counters.messagesDropped;
    switch (verdict) {
    case MessageBudget::Verdict::Take: return true;
    case MessageBudget::Verdict::Drop: return false;
    case MessageBudget::Verdict::DropFirst:
        DebugPrintLine("Flood: connection %d sent more than %d messages in a second; the rest of each such second "
                       "is dropped",
                       sender, limits.perSecond);
        return false;
    case MessageBudget::Verdict::Close:
        DebugPrintLine("Flood: connection %d stayed over %d messages a second for %d s; closing it", sender,
                       limits.perSecond, limits.closeAfterSeconds);
        context_.CloseWhenSent(sender, DisconnectReason::Flood);
        return false;
    }
    return false;
}

void FLXServer::ResetSessionState() {
    // Waits for the file writer before the account index and credits are read again, so they read
    // what was saved.
    context_.FlushSaves();
    // A fresh budget forgets every connection's counts but keeps the limits set.
    messageBudget_ = MessageBudget(messageBudget_.limits());
    eventTimer_.Clear();
    dododuz_.ExpireSaveTimer();
    accounts_.ForgetLoginFailures();
    context_.SetChatLock(0);
    context_.Accounts().Reload();
    context_.Credits().Load();
}

double FLXServer::ReportTickTime(std::chrono::steady_clock::time_point started) {
    const auto finished = std::chrono::steady_clock::now();
    const double milliseconds = std::chrono::duration<double, std::milli>(finished - started).count();
    tickTimes_.Record(milliseconds);
    if (finished - lastTickReport_ >= std::chrono::seconds(tickReportSeconds_)) {
        lastTickReport_ = finished;
        std::string line = TickStatistics::Line("period", tickTimes_.TakePeriod());
        const FileWriter& files = context_.Files();
        // Example: with 12 files queued and 5 failed tries the line ends "; WRITES FAILING: 12
        // files wait to be written, 5 failed tries so far".
        if (files.Failing()) {
            line += "; WRITES FAILING: " + std::to_string(files.Queued()) + " files wait to be written, " +
                    std::to_string(files.Failures()) + " failed tries so far";
        }
        DebugPrintLine("%s", line.c_str());
    }
    return milliseconds;
}

void FLXServer::DeliverEvents() {
    context_.Credits().Settle();
    auto& events = context_.Events();
    // Each event is offered to every farm player, then every world player, and is erased only once
    // done_ is set; a design sale therefore stays queued until its owner is logged in.
    for (auto it = events.begin(); it != events.end();) {
        ServerEvent& event = **it;
        for (const auto& player : context_.Farm()) DeliverEvent(event, *player);
        for (const auto& player : context_.World()) DeliverEvent(event, *player);
        if (event.done_) {
            it = events.erase(it);
        } else {
            ++it;
        }
    }
}

void FLXServer::DeliverEvent(ServerEvent& event, ServerPlayer& player) {
    if (!player.IsLoggedIn()) return;
    char text[256];
    if (event.kind_ == ServerEvent::kDesignSale) {
        // done_ makes a sale pay once, to the first logged-in player with its userId.
        if (event.done_ || player.userId_ != static_cast<uint32_t>(event.userId_)) return;
        event.done_ = 1;
        // Money stops at its largest value rather than wrapping to a negative amount.
        const int64_t money = static_cast<int64_t>(player.money_) + (event.amount_ > 0 ? event.amount_ : 0);
        player.money_ = money > INT32_MAX ? INT32_MAX : static_cast<int32_t>(money);
        std::snprintf(text, sizeof text, "** Someone purchased one of your pet designs!  You made $%d!", event.amount_);
        context_.SendSystemText(player.connectionId_, text);
        // Saved at once: the stored credit goes only once this file is on disk.
        context_.SaveUser(player);
        if (event.credit_ != 0) context_.Credits().Paid(event.credit_, UserFilePath(player.accountName_, context_.Data()));
        context_.SendMoney(player);
    } else if (event.kind_ == ServerEvent::kFriendLoggedOn || event.kind_ == ServerEvent::kFriendLoggedOff) {
        // Marked done at the first logged-in player, yet the whole pass still reaches every
        // player, since done_ is not checked for this kind; only friends get the text.
        event.done_ = 1;
        if (ListContains(player.friends_, event.userId_)) {
            std::snprintf(text, sizeof text,
                          event.kind_ == ServerEvent::kFriendLoggedOn ? "** Your friend %s has logged on."
                                                                      : "** Your friend %s has logged out.",
                          event.name_);
            context_.SendSystemText(player.connectionId_, text);
        }
    }
}

void FLXServer::UpdatePlayer(ServerPlayer& player, bool inWorld) {
    if (!player.IsLoggedIn()) return;
    const uint32_t now = context_.Now();
    minigames_.CheckMinigameTime(player);
    // Visibility is updated only for world players.
    if (inWorld && player.visibilityTimer_.Expired(now)) {
        player.visibilityTimer_.ArmNextPeriod(1, now);
        presence_.UpdateVisibility(player);
    }
    if (player.saveTimer_.Expired(now)) context_.SaveUser(player);
    if (player.heartbeatTimer_.Expired(now)) {
        // Each heartbeat expiry adds one to minutesPlayed_ and sends a heartbeat.
        ++player.minutesPlayed_;
        player.heartbeatTimer_.ArmNextPeriod(60, now);
        context_.Send(player.connectionId_, HeartBeatMessage{});
    }
    ++(inWorld ? worldPlayers_ : farmPlayers_);
    totalMoney_ += player.money_;
    totalItems_ += player.OccupiedItemCount();
}

void FLXServer::KickIdlePlayers() {
    const uint32_t now = context_.Now();
    // kickFirst closes at most one player and returns, and the loop rescans from the start, so no
    // iteration goes on over a list Disconnect may have changed. Farm players are closed only when
    // logged in; world players either way.
    const auto kickFirst = [this, now](PlayerList& list, bool namedOnly) {
        for (const auto& player : list) {
            if (namedOnly && !player->IsLoggedIn()) continue;
            if (!player->idleTimer_.Expired(now)) continue;
            const int32_t id = player->connectionId_;
            context_.Send(id, CloseMessage{});
            context_.Counters().Disconnected(DisconnectReason::Idle);
            presence_.Disconnect(id);
            context_.Endpoint().CloseWhenSent(id);
            return true;
        }
        return false;
    };
    while (kickFirst(context_.Farm(), true)) {
    }
    while (kickFirst(context_.World(), false)) {
    }
}
