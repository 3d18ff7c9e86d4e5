#include "server/flx_server.h"

#include <dirent.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include <cstdio>
#include <ctime>

#include "model/design_text.h"
#include "model/world_map_file.h"
#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "net/message_names.h"
#include "net/message_registry.h"
#include "net/receive_pump.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "server/gazette_handlers.h"
#include "server/gazette_service.h"
#include "server/markov_chat_brain.h"
#include "server/user_file.h"

namespace {
FLXServer* gServer = nullptr;
std::chrono::steady_clock::time_point gLastTickReport;

NetMessage MakeMessage(MessageId id, int32_t capacity = 64) {
    NetMessage message(capacity);
    message.WriteInt(static_cast<int32_t>(id));
    return message;
}

// "HH:MM" of the local clock.
void ClockTimeText(char* out, size_t size) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(out, size, "%02d:%02d", local.tm_hour, local.tm_min);
}
// A server killed while replacing a file leaves the temporary file beside it ("NAME.tmpPID-N");
// the file itself is whole, so the temporary is only clutter.
void RemoveLeftoverTemporaries(const char* folder) {
    DIR* directory = opendir(folder);
    if (!directory) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(directory)) {
        if (std::strstr(entry->d_name, ".tmp")) leftovers.push_back(std::string(folder) + "/" + entry->d_name);
    }
    closedir(directory);
    for (const std::string& path : leftovers) std::remove(path.c_str());
}
}  // namespace

FLXServer* TheServer() { return gServer; }

FLXServer::FLXServer(NetEndpoint& endpoint, ServerServices services)
    : endpoint_(endpoint), services_(std::move(services)) {
    gServer = this;
    gLastTickReport = std::chrono::steady_clock::now();
    for (const char* folder : {"users", "names", "log"}) EnsureFolder(folder);
    RemoveLeftoverTemporaries("users");
    RemoveLeftoverTemporaries("names");
    totals_.Load();
    RegisterHandlers();
    // Services handed in (tests) are used as they are; the others are made here, in order.
    if (!services_.vizo) services_.vizo = CreateRudozeVizo();
    if (!services_.gazette) {
        auto gazette = std::make_unique<GazetteService>();
        RegisterGazetteHandlers(*this, gazette->Store());
        services_.gazette = std::move(gazette);
    }
    for (LogOffRecord& record : logOffs_) record = LogOffRecord{};
    logOffIndex_ = 0;
    if (!LoadWorldMap(kWorldMapFileName, FlagTableReader::Server, SharedFlagTable(), nullptr)) {
        DebugPrintLine("FLXServer: no world map at %s, no minigame locations", kWorldMapFileName);
    }
    statistics_.Find("playersLoggedOn", 4);
    if (!services_.brain) services_.brain = std::make_unique<MarkovChatBrain>();
}

FLXServer::~FLXServer() {
    if (services_.brain) {
        char path[64];
        std::snprintf(path, sizeof path, "markov-brain%d.dat", 0);
        services_.brain->Save(path);
        services_.brain.reset();
    }
    services_.gazette->Save();
    services_.vizo->Save();
    events_.clear();
    // Every logged-in player's file is written before it goes, so a clean shutdown loses
    // nothing that changed since the last periodic save.
    for (const PlayerList* list : {&world_, &farm_}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn()) SaveUser(*player);
        }
    }
    while (!world_.IsEmpty()) DestroyPlayer(world_.Remove(world_.begin()->get()));
    while (!farm_.IsEmpty()) DestroyPlayer(farm_.Remove(farm_.begin()->get()));
    totals_.Tick(true);
    accounts_.SaveCounter();
    files_.Flush();
    DebugPrintLine("%s", TickStatistics::Line("run", tickTimes_.Run()).c_str());
    TheMessageRegistry().ClearServerHandlers();
    if (gServer == this) gServer = nullptr;
}

void FLXServer::RegisterHandlers() {
    MessageRegistry& registry = TheMessageRegistry();
    const auto add = [&](const char* name, void (FLXServer::*handler)(int32_t, NetMessage&)) {
        if (!registry.Register(name, nullptr, [this, handler](int32_t sender, NetMessage& message) {
                (this->*handler)(sender, message);
            })) {
            DebugPrintLine("FLXServer: could not register the handler of \"%s\"", name);
        }
    };
    add("accept", &FLXServer::OnAccept);
    add("close", &FLXServer::OnClose);
    add("namePass", &FLXServer::OnNamePass);
    // "getPortInfo" is accepted and answered with nothing.
    registry.Register("getPortInfo", nullptr, [](int32_t, NetMessage&) {});
    add("farmWorldMove", &FLXServer::OnFarmWorldMove);
    add("worldPos", &FLXServer::OnWorldPos);
    add("sHeartbeat", &FLXServer::OnSHeartbeat);
    add("forceFromWorld", &FLXServer::OnForceFromWorld);
    add("angleThrottle", &FLXServer::OnIgnoredWorldMessage);
    add("changeType", &FLXServer::OnIgnoredWorldMessage);
    add("fire", &FLXServer::OnIgnoredWorldMessage);
    add("schat", &FLXServer::OnSchat);
    add("listToggle", &FLXServer::OnListToggle);
    add("invMove", &FLXServer::OnInvMove);
    add("convertinstore", &FLXServer::OnConvertInStore);
    // Trading and minigames.
    add("requTradeStart", &FLXServer::OnRequTradeStart);
    add("requTradeStop", &FLXServer::OnRequTradeStop);
    add("tradeMoney", &FLXServer::OnTradeMoney);
    add("agreeToTrade", &FLXServer::OnAgreeToTrade);
    add("miniGameStart", &FLXServer::OnMiniGameStart);
    add("miniGameStop", &FLXServer::OnMiniGameStop);
    add("getHighScores", &FLXServer::OnGetHighScores);
    // Designs and the Rudoze Vizo.
    add("getStartTemplate", &FLXServer::OnGetStartTemplate);
    add("getMoreTemplate", &FLXServer::OnGetMoreTemplate);
    add("getPetPromotion", &FLXServer::OnGetPetPromotion);
    add("requestPetLib", &FLXServer::OnRequestPetLib);
    add("requestNewPet", &FLXServer::OnRequestNewPet);
    add("objectToTemplate", &FLXServer::OnObjectToTemplate);
    add("deleteTemplate", &FLXServer::OnDeleteTemplate);
    add("releasePet", &FLXServer::OnReleasePet);
    add("getTemplate", &FLXServer::OnGetTemplate);
}

void FLXServer::Tick() {
    const auto started = std::chrono::steady_clock::now();
    DebugLog("FLXServer::Tick ***************************\n");
    totals_.Tick(false);
    statistics_.Tick();

    // What this tick sends a connection goes out in one write when the tick ends.
    endpoint_.BeginSendBatch();
    DebugLog("FLXServer::HandleMessages ***************************\n");
    DebugLog("x 2\n");
    ServerReceivePump(endpoint_);
    DebugLog("** 1\n");
    TakePasswordResults();

    if (eventTimer_.Expired()) {
        eventTimer_.Arm(2);
        DeliverEvents();
    }

    totalMoney_ = 0.0;
    totalItems_ = 0.0;
    for (const auto& player : world_) UpdatePlayer(*player, true);
    for (const auto& player : farm_) UpdatePlayer(*player, false);

    const double online = world_.Count() + farm_.Count();
    RecordSample(statistics_, "activePlayerTotalMoneyItems", 3, {online, totalMoney_, totalItems_});
    RecordSample(statistics_, "playersLoggedOn", 4, {online, static_cast<double>(farm_.Count()),
                                                     static_cast<double>(world_.Count())});
    services_.vizo->PeriodicWork();
    KickIdlePlayers();

    if (brainTimer_.Expired()) {
        brainTimer_.Arm(600);
        if (services_.brain) {
            char path[64];
            std::snprintf(path, sizeof path, "markov-brain%d.dat", 0);
            services_.brain->Save(path);
        }
    }

    endpoint_.EndSendBatch();

    const auto finished = std::chrono::steady_clock::now();
    tickTimes_.Record(std::chrono::duration<double, std::milli>(finished - started).count());
    if (finished - gLastTickReport >= std::chrono::seconds(tickReportSeconds_)) {
        gLastTickReport = finished;
        DebugPrintLine("%s", TickStatistics::Line("period", tickTimes_.TakePeriod()).c_str());
    }
}

void FLXServer::DeliverEvents() {
    for (auto it = events_.begin(); it != events_.end();) {
        ServerEvent& event = **it;
        for (const auto& player : farm_) DeliverEvent(event, *player);
        for (const auto& player : world_) DeliverEvent(event, *player);
        if (event.done_) {
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
}

void FLXServer::DeliverEvent(ServerEvent& event, ServerPlayer& player) {
    if (!player.IsLoggedIn()) return;
    char text[256];
    if (event.kind_ == ServerEvent::kDesignSale) {
        if (event.done_ || player.userId_ != static_cast<uint32_t>(event.userId_)) return;
        event.done_ = 1;
        // Money stops at its largest value rather than wrapping to a negative amount.
        const int64_t money = static_cast<int64_t>(player.money_) + (event.amount_ > 0 ? event.amount_ : 0);
        player.money_ = money > INT32_MAX ? INT32_MAX : static_cast<int32_t>(money);
        std::snprintf(text, sizeof text, "** Someone purchased one of your pet designs!  You made $%d!", event.amount_);
        SendSystemText(player.connectionId_, text);
        player.saveTimer_.Clear();
        SendMoney(player);
    } else if (event.kind_ == ServerEvent::kFriendLoggedOn || event.kind_ == ServerEvent::kFriendLoggedOff) {
        event.done_ = 1;
        if (ListContains(player.friends_, event.userId_)) {
            std::snprintf(text, sizeof text,
                          event.kind_ == ServerEvent::kFriendLoggedOn ? "** Your friend %s has logged on."
                                                                      : "** Your friend %s has logged out.",
                          event.name_);
            SendSystemText(player.connectionId_, text);
        }
    }
}

void FLXServer::UpdatePlayer(ServerPlayer& player, bool inWorld) {
    if (!player.IsLoggedIn()) return;
    CheckMinigameTime(player);
    if (inWorld && player.visibilityTimer_.Expired()) {
        player.visibilityTimer_.ArmNextPeriod(1);
        UpdateVisibility(player);
    }
    if (player.saveTimer_.Expired()) SaveUser(player);
    if (player.heartbeatTimer_.Expired()) {
        ++player.minutesPlayed_;
        player.heartbeatTimer_.ArmNextPeriod(60);
        SendTo(player.connectionId_, MakeMessage(kMsgHeartBeat, 8));
    }
    totalMoney_ += player.money_;
    totalItems_ += player.OccupiedItemCount();
}

void FLXServer::KickIdlePlayers() {
    const auto kickFirst = [this](PlayerList& list, bool namedOnly) {
        for (const auto& player : list) {
            if (namedOnly && !player->IsLoggedIn()) continue;
            if (!player->idleTimer_.Expired()) continue;
            const int32_t id = player->connectionId_;
            SendTo(id, MakeMessage(kMsgClose, 8));
            Disconnect(id);
            endpoint_.CloseWhenSent(id);
            return true;
        }
        return false;
    };
    while (kickFirst(farm_, true)) {
    }
    while (kickFirst(world_, false)) {
    }
}

void FLXServer::SaveUser(ServerPlayer& player) {
    if (player.IsLoggedIn() && IsUsableAccountName(player.accountName_)) {
        files_.Write(UserFilePath(player.accountName_), UserFileText(player));
    }
    player.saveTimer_.Arm(120);
}

void FLXServer::QueueEvent(int32_t userId, int32_t kind, int32_t amount, int32_t done, const char* name) {
    auto event = std::make_unique<ServerEvent>();
    event->userId_ = userId;
    event->kind_ = kind;
    event->amount_ = amount;
    event->done_ = done;
    CopyBounded(name, sizeof event->name_, event->name_, sizeof event->name_);
    events_.push_back(std::move(event));
}

void FLXServer::Disconnect(int32_t connectionId) {
    char text[128];
    while (std::unique_ptr<ServerPlayer> player = world_.RemoveKey(connectionId)) {
        if (player->IsLoggedIn()) {
            if (player->tradePartnerId_ != 0) StopTrade(*player);
            std::snprintf(text, sizeof text, "** %s has left the game.", player->ShownName());
            SendSystemTextToList(farm_, text);
            SendSystemTextToList(world_, text);
            QueueEvent(static_cast<int32_t>(player->userId_), ServerEvent::kFriendLoggedOff, 0, 1,
                       player->ShownName());
        }
        SaveOnLeaving(*player);
        DestroyPlayer(std::move(player));
    }
    while (std::unique_ptr<ServerPlayer> player = farm_.RemoveKey(connectionId)) {
        if (player->IsLoggedIn()) {
            std::snprintf(text, sizeof text, "** %s has left the game.", player->ShownName());
            SendSystemTextToList(farm_, text);
            QueueEvent(static_cast<int32_t>(player->userId_), ServerEvent::kFriendLoggedOff, 0, 1,
                       player->ShownName());
        }
        SaveOnLeaving(*player);
        DestroyPlayer(std::move(player));
    }
}

void FLXServer::SaveOnLeaving(ServerPlayer& player) {
    // What changed since the last periodic save (potion moves, a save timer cleared this
    // very tick, a password just rehashed) would otherwise be lost with the connection.
    if (player.IsLoggedIn()) SaveUser(player);
}

void FLXServer::DestroyPlayer(std::unique_ptr<ServerPlayer> player) {
    if (!player) return;
    if (player->IsLoggedIn()) {
        onlineNames_.Forget(player->accountName_);
        RecordLogOff(*player);
    } else if (player->loginPending_) {
        onlineNames_.Forget(player->pendingName_);
    }
}

void FLXServer::RecordLogOff(const ServerPlayer& player) {
    LogOffRecord& record = logOffs_[logOffIndex_];
    CopyBounded(player.ShownName(), sizeof record.name_, record.name_, sizeof record.name_);
    ClockTimeText(record.time_, sizeof record.time_);
    int64_t minutes = MinutesBetween(player.sessionStart_, CurrentCalendarTime());
    if (minutes < 0) minutes = 0;
    record.minutes_ = static_cast<int32_t>(minutes);
    RecordSample(statistics_, "playerSessionLength", 2, {static_cast<double>(minutes), 1.0});
    totals_.Add("player logged off", 1);
    totals_.Add("player playtime", record.minutes_);
    logOffIndex_ = logOffIndex_ + 1 > 26 ? 0 : logOffIndex_ + 1;
    logOffs_[logOffIndex_].name_[0] = '\0';
}

ServerPlayer* FLXServer::FindAnywhere(int32_t id) const {
    if (ServerPlayer* player = world_.Find(id)) return player;
    return farm_.Find(id);
}

ServerPlayer* FLXServer::FindByShownName(const char* name) const {
    for (const PlayerList* list : {&world_, &farm_}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn() && SameName(player->ShownName(), name)) return player.get();
        }
    }
    return nullptr;
}

bool FLXServer::IsNameOnline(const char* name) {
    if (!onlineNames_.MayContain(name)) return false;
    for (const PlayerList* list : {&world_, &farm_}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn() && SameNameLenient(player->accountName_, name)) return true;
            if (player->loginPending_ && SameNameLenient(player->pendingName_, name)) return true;
        }
    }
    // Left over from a login that was refused or cleared since.
    onlineNames_.Forget(name);
    return false;
}

void FLXServer::SendTo(int32_t connectionId, const NetMessage& message) {
    const RecipientList recipients{connectionId};
    endpoint_.Send(message.Length(), message.Data(), 0, &recipients);
}

void FLXServer::SendToIds(const RecipientList& ids, const NetMessage& message) {
    if (ids.empty()) return;
    endpoint_.Send(message.Length(), message.Data(), 0, &ids);
}

void FLXServer::SendToAll(const NetMessage& message) { endpoint_.Send(message.Length(), message.Data(), 0, nullptr); }

void FLXServer::SendToList(const PlayerList& list, const NetMessage& message) {
    RecipientList ids;
    ids.reserve(static_cast<size_t>(list.Count()));
    for (const auto& player : list) ids.push_back(player->connectionId_);
    SendToIds(ids, message);
}

void FLXServer::SendChat(int32_t connectionId, int32_t channel, const char* text) {
    NetMessage message = MakeMessage(kMsgCchat, 4096);
    message.WriteInt(channel).WriteString(text);
    SendTo(connectionId, message);
}

void FLXServer::SendSystemText(int32_t connectionId, const char* text) { SendChat(connectionId, 6, text); }

void FLXServer::SendSystemTextToList(const PlayerList& list, const char* text) {
    NetMessage message = MakeMessage(kMsgCchat, 4096);
    message.WriteInt(5).WriteString(text);
    SendToList(list, message);
}

void FLXServer::SendDisconnectOrder(int32_t connectionId, int32_t code) {
    NetMessage message = MakeMessage(kMsgDisconnectOrder, 8);
    message.WriteInt(code);
    SendTo(connectionId, message);
}

void FLXServer::LoadDododuz() {
    dododuzLoaded_ = true;
    ClearFarmPet(dododuz_);
    dododuz_.age_ = 0.0f;
    dododuz_.lifespan_ = 30.0f;
    dododuz_.red_ = dododuz_.green_ = dododuz_.blue_ = 128;
    dododuz_.pattern_ = 0;
    if (FILE* file = std::fopen("dododuzPet.dat", "r")) {
        if (!ReadDesignText(file, dododuz_.design_, kFileVersion, true)) {
            DebugPrintLine("FLXServer: dododuzPet.dat could not be read whole");
        }
        std::fclose(file);
    }
}
