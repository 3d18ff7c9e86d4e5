#pragma once
// The game server: the players and their lists, the event queue, the tick, and the
// handlers of accounts, presence, chat and inventory. Everything runs on the thread that
// calls Tick; the only hand-over with other threads is the endpoint's queue and the
// password worker.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/farm_pet.h"
#include "model/minigame_flag.h"
#include "base/calendar_time.h"
#include "base/deadline_timer.h"
#include "net/net_endpoint.h"
#include "net/net_message.h"
#include "server/account_index.h"
#include "server/file_writer.h"
#include "server/online_names.h"
#include "server/password_hash.h"
#include "server/player_list.h"
#include "server/server_player.h"
#include "server/server_services.h"
#include "server/statistics_log.h"
#include "server/totals_log_file.h"
#include "server/tick_statistics.h"

struct ServerEvent {
    enum Kind : int32_t { kDesignSale = 1, kFriendLoggedOn = 2, kFriendLoggedOff = 3 };
    int32_t userId_ = 0;
    int32_t kind_ = 0;
    int32_t amount_ = 0;
    int32_t done_ = 0;
    char name_[128] = {};
};

// One entry of the log-off history.
struct LogOffRecord {
    char name_[26] = {};
    char time_[26] = {};  // "HH:MM"
    int32_t minutes_ = 0;
};

constexpr int kLogOffHistorySize = 27;
constexpr int32_t kMaxConnections = 5000;
constexpr uint16_t kDefaultServerPort = 443;

// Things that the core creates and that later areas fill in.
struct ServerServices {
    std::unique_ptr<RudozeVizo> vizo;
    std::unique_ptr<Gazette> gazette;
    std::unique_ptr<ChatBrain> brain;
};

class FLXServer {
public:
    // Registers the server's handlers in the process-wide registry and loads the data
    // files of the working directory. endpoint must outlive the server.
    explicit FLXServer(NetEndpoint& endpoint, ServerServices services = {});
    ~FLXServer();
    FLXServer(const FLXServer&) = delete;
    FLXServer& operator=(const FLXServer&) = delete;

    void Tick();

    // Lists and look-ups.
    PlayerList& WorldList() { return world_; }
    PlayerList& FarmList() { return farm_; }
    ServerPlayer* FindInWorld(int32_t id) const { return world_.Find(id); }
    ServerPlayer* FindInFarm(int32_t id) const { return farm_.Find(id); }
    // The world list first, then the farm list.
    ServerPlayer* FindAnywhere(int32_t id) const;
    // By display name (SameName): the world list first, then the farm list.
    ServerPlayer* FindByShownName(const char* name) const;
    // Whether a player logged in or logging in has the name (the lenient comparison).
    bool IsNameOnline(const char* name);

    // Sending.
    void SendTo(int32_t connectionId, const NetMessage& message);
    void SendToIds(const RecipientList& ids, const NetMessage& message);
    void SendToAll(const NetMessage& message);
    void SendToList(const PlayerList& list, const NetMessage& message);
    void SendSystemText(int32_t connectionId, const char* text);               // "cchat" channel 6
    void SendSystemTextToList(const PlayerList& list, const char* text);       // "cchat" channel 5
    void SendChat(int32_t connectionId, int32_t channel, const char* text);
    void SendDisconnectOrder(int32_t connectionId, int32_t code);

    // Inventory operations shared by several handlers.
    void SendInventory(ServerPlayer& player, int32_t slot);  // slot -1 = all
    void SendMoney(ServerPlayer& player);
    enum class GroundReason { Destroyed = 0, UsedForPet = 1, Converted = 2 };
    void ClearGround(ServerPlayer& player, GroundReason reason);
    // Writes the user file (on the writer thread) and arms the save timer for 120 s.
    void SaveUser(ServerPlayer& player);
    // Waits until every save so far is on disk.
    void FlushSaves() { files_.Flush(); }

    // Trading, as far as the other areas need it.
    void ResetTradeAgreement(ServerPlayer& player);
    void StopTrade(ServerPlayer& player);

    void QueueEvent(int32_t userId, int32_t kind, int32_t amount, int32_t done, const char* name);
    void Disconnect(int32_t connectionId);

    // Chat lock: minutes of play a level-0 player needs before chatting.
    int32_t ChatLock() const { return chatLock_; }

    TotalsLogFile& Totals() { return totals_; }
    StatisticsLog& Statistics() { return statistics_; }
    TickStatistics& TickTimes() { return tickTimes_; }
    const std::deque<std::unique_ptr<ServerEvent>>& Events() const { return events_; }
    const LogOffRecord& LogOff(int index) const { return logOffs_[index]; }
    int32_t PendingLogins() const { return passwords_.Outstanding(); }
    // How often the tick-time line is logged (60 s unless set).
    void SetTickReportSeconds(int32_t seconds) { tickReportSeconds_ = seconds > 0 ? seconds : 60; }
    // The idle limit in seconds (180).
    static constexpr int32_t kIdleSeconds = 180;

private:
    void RegisterHandlers();
    void DeliverEvents();
    void DeliverEvent(ServerEvent& event, ServerPlayer& player);
    void UpdatePlayer(ServerPlayer& player, bool inWorld);
    void KickIdlePlayers();
    void SaveOnLeaving(ServerPlayer& player);
    void DestroyPlayer(std::unique_ptr<ServerPlayer> player);
    void RecordLogOff(const ServerPlayer& player);
    void LoadDododuz();

    // Accounts and login.
    void OnAccept(int32_t sender, NetMessage& message);
    void OnNamePass(int32_t sender, NetMessage& message);
    void OnClose(int32_t sender, NetMessage& message);
    void TakePasswordResults();
    void TakePasswordResult(PasswordWorker::Result& result);
    void FinishLogin(ServerPlayer& player, bool passwordMatches);
    void CreateAccount(ServerPlayer& player, std::string passwordHash);
    void SendStartState(ServerPlayer& player);
    void SendPlayerListsText(ServerPlayer& player);
    void Refuse(ServerPlayer& player, int32_t code);

    // Presence.
    void OnFarmWorldMove(int32_t sender, NetMessage& message);
    void OnWorldPos(int32_t sender, NetMessage& message);
    void OnSHeartbeat(int32_t sender, NetMessage& message);
    void OnForceFromWorld(int32_t sender, NetMessage& message);
    void OnIgnoredWorldMessage(int32_t sender, NetMessage& message);
    void UpdateVisibility(ServerPlayer& viewer);
    void SendPlayerArrives(int32_t to, const ServerPlayer& player);
    void SendPlayerState(int32_t to, int32_t connectionId, float x, float y);
    void MoveToFarm(ServerPlayer& player);

    // Chat.
    void OnSchat(int32_t sender, NetMessage& message);
    void OnListToggle(int32_t sender, NetMessage& message);
    void Speak(ServerPlayer& speaker, const char* line, int kind);
    void RunCommand(ServerPlayer& speaker, const char* line);
    void SendWhoList(ServerPlayer& to, const PlayerList& list, const char* title);
    void Whisper(ServerPlayer& speaker, const char* targetName, const char* text);
    void AppendChatLog(const ServerPlayer& speaker, const char* line, const PlayerList* farm, const PlayerList* world);
    void HearNearDododuz(ServerPlayer& speaker, const char* line);

    // Inventory.
    void OnInvMove(int32_t sender, NetMessage& message);
    void OnConvertInStore(int32_t sender, NetMessage& message);

    // Designs and the Rudoze Vizo.
    void OnGetStartTemplate(int32_t sender, NetMessage& message);
    void OnGetMoreTemplate(int32_t sender, NetMessage& message);
    void OnGetPetPromotion(int32_t sender, NetMessage& message);
    void OnRequestPetLib(int32_t sender, NetMessage& message);
    void OnRequestNewPet(int32_t sender, NetMessage& message);
    void OnObjectToTemplate(int32_t sender, NetMessage& message);
    void OnDeleteTemplate(int32_t sender, NetMessage& message);
    void OnReleasePet(int32_t sender, NetMessage& message);
    void OnGetTemplate(int32_t sender, NetMessage& message);
    void SendDesign(ServerPlayer& player, int32_t slot);  // "getPetDef"
    void SendBookIds(ServerPlayer& player);               // "getPetLibIDs"
    RudozeVizoStore* Book() const { return services_.vizo ? services_.vizo->Book() : nullptr; }

    // Trading and minigames.
    void OnRequTradeStart(int32_t sender, NetMessage& message);
    void OnRequTradeStop(int32_t sender, NetMessage& message);
    void OnTradeMoney(int32_t sender, NetMessage& message);
    void OnAgreeToTrade(int32_t sender, NetMessage& message);
    void StartTrade(ServerPlayer& player, ServerPlayer& partner);
    void ExchangeOffers(ServerPlayer& player, ServerPlayer& partner);
    void OnMiniGameStart(int32_t sender, NetMessage& message);
    void OnMiniGameStop(int32_t sender, NetMessage& message);
    void OnGetHighScores(int32_t sender, NetMessage& message);
    // Ends the player's game, if any, without a result (leaving the world, a late stop).
    void EndMinigame(ServerPlayer& player);
    // Ends a game whose 900 s window has run out; called from the player update.
    void CheckMinigameTime(ServerPlayer& player);
    void RecordMinigame(ServerPlayer& player, int32_t location, int32_t result);
    void GiveMinigameReward(ServerPlayer& player, int32_t location, int32_t result);

    NetEndpoint& endpoint_;
    PlayerList world_;
    PlayerList farm_;
    std::deque<std::unique_ptr<ServerEvent>> events_;
    ServerServices services_;
    TotalsLogFile totals_;
    StatisticsLog statistics_;
    DeadlineTimer eventTimer_;
    DeadlineTimer brainTimer_;
    double totalMoney_ = 0.0;
    double totalItems_ = 0.0;
    LogOffRecord logOffs_[kLogOffHistorySize];
    int32_t logOffIndex_ = 0;
    int32_t chatLock_ = 0;
    bool dododuzLoaded_ = false;
    FarmPet dododuz_;
    PasswordWorker passwords_;
    TickStatistics tickTimes_;
    int32_t tickReportSeconds_ = 60;
    FileWriter files_;  // user files are written off the game thread
    AccountIndex accounts_{files_};  // after files_, which it writes through
    OnlineNames onlineNames_;  // so a login burst does not compare every name with every player
};

// The process's server while one exists.
FLXServer* TheServer();

constexpr float kDododuzX = 1800.0f;
constexpr float kDododuzY = 1650.0f;
