#pragma once
// What every server area shares: the farm and world lists, sending, saving, the event
// queue, the economy logs, the data folder, the clock and the random generator. The areas
// hold a reference to it; nothing here is process-wide, so a program can hold more than one
// server (tests do) and the game can host one beside its client.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/c_random.h"
#include "base/data_folder.h"
#include "base/deadline_timer.h"
#include "model/minigame_flag.h"
#include "net/net_endpoint.h"
#include "net/net_message.h"
#include "protocol/protocol.h"
#include "server/account_index.h"
#include "server/chat_flood.h"
#include "server/design_credits.h"
#include "server/file_writer.h"
#include "server/metrics_counters.h"
#include "server/online_names.h"
#include "server/player_list.h"
#include "server/statistics_log.h"
#include "server/totals_log_file.h"

struct ServerEvent {
    enum Kind : int32_t { kDesignSale = 1, kFriendLoggedOn = 2, kFriendLoggedOff = 3 };
    int32_t userId_ = 0;
    int32_t kind_ = 0;
    int32_t amount_ = 0;
    int32_t done_ = 0;
    char name_[128] = {};
    int64_t credit_ = 0;  // a sale: its number among the stored design credits
};

// One entry of the log-off history.
struct LogOffRecord {
    char name_[26] = {};
    char time_[26] = {};  // "HH:MM"
    int32_t minutes_ = 0;
};

constexpr int kLogOffHistorySize = 27;

// What a server is run with; every piece is the caller's and must outlive the server.
struct ServerEnvironment {
    NetEndpoint& endpoint;
    const MillisecondSource& clock;
    CRandom& random;
    DataFolder data;
};

class ServerContext {
public:
    explicit ServerContext(const ServerEnvironment& environment);
    ServerContext(const ServerContext&) = delete;
    ServerContext& operator=(const ServerContext&) = delete;

    // Lists and look-ups.
    PlayerList& World() { return world_; }
    PlayerList& Farm() { return farm_; }
    const PlayerList& World() const { return world_; }
    const PlayerList& Farm() const { return farm_; }
    ServerPlayer* FindInWorld(int32_t id) const { return world_.Find(id); }
    ServerPlayer* FindInFarm(int32_t id) const { return farm_.Find(id); }
    // The world list first, then the farm list.
    ServerPlayer* FindAnywhere(int32_t id) const;
    // By display name (SameName): the world list first, then the farm list.
    ServerPlayer* FindByShownName(const char* name) const;
    // Whether a player logged in or logging in has the name (the lenient comparison).
    bool IsNameOnline(const char* name);
    int32_t OnlineCount() const { return world_.Count() + farm_.Count(); }
    OnlineNames& Online() { return onlineNames_; }

    // Sending.
    void SendTo(int32_t connectionId, const NetMessage& message);
    void SendToIds(const RecipientList& ids, const NetMessage& message);
    void SendToAll(const NetMessage& message);
    void SendToList(const PlayerList& list, const NetMessage& message);
    void SendSystemText(int32_t connectionId, const char* text);          // "cchat" channel 6
    void SendSystemTextToList(const PlayerList& list, const char* text);  // "cchat" channel 5
    void SendChat(int32_t connectionId, int32_t channel, const char* text);
    void SendDisconnectOrder(int32_t connectionId, DisconnectCode code);
    void SendMoney(const ServerPlayer& player);
    // A typed message to one connection.
    template <class M>
    void Send(int32_t connectionId, const M& message) {
        SendTo(connectionId, Encode(message));
    }
    NetEndpoint& Endpoint() { return endpoint_; }
    // Closes the connection once what was sent to it has gone out; when its "close" comes,
    // its disconnect is counted under reason.
    void CloseWhenSent(int32_t connectionId, DisconnectReason reason);
    // The connection's "close" has come: counts its disconnect when it still had a record.
    void CountClose(int32_t connectionId, bool hadRecord);
    ServerCounters& Counters() { return counters_; }
    const ServerCounters& Counters() const { return counters_; }

    // Writes the user file (on the writer thread) and arms the save timer for 120 s.
    void SaveUser(ServerPlayer& player);
    // Waits until every save so far is on disk.
    void FlushSaves() { files_.Flush(); }
    FileWriter& Files() { return files_; }
    AccountIndex& Accounts() { return accounts_; }

    // A design-sale event that is not done is also kept in the credits file until paid.
    void QueueEvent(int32_t userId, int32_t kind, int32_t amount, int32_t done, const char* name);
    // The credits of an earlier run, queued as sale events.
    void QueueStoredCredits();
    DesignCredits& Credits() { return credits_; }
    std::deque<std::unique_ptr<ServerEvent>>& Events() { return events_; }

    // A record leaves the server: its name is forgotten and a logged-in player's log-off
    // recorded.
    void DestroyPlayer(std::unique_ptr<ServerPlayer> player);
    const LogOffRecord& LogOff(int index) const { return logOffs_[index]; }
    int32_t LogOffIndex() const { return logOffIndex_; }

    TotalsLogFile& Totals() { return totals_; }
    StatisticsLog& Statistics() { return statistics_; }

    const DataFolder& Data() const { return data_; }
    std::string DataPath(std::string_view relative) const { return data_.Path(relative); }
    uint32_t Now() const { return clock_.Now(); }
    const MillisecondSource& Clock() const { return clock_; }
    CRandom& Random() { return random_; }
    // The minigame locations of the world map.
    FlagTable& Flags() { return flags_; }

    // Chat lock: minutes of play a level-0 player needs before chatting.
    int32_t ChatLock() const { return chatLock_; }
    void SetChatLock(int32_t minutes) { chatLock_ = minutes; }
    const ChatFloodLimits& ChatFlood() const { return chatFlood_; }
    void SetChatFlood(const ChatFloodLimits& limits) { chatFlood_ = limits; }

private:
    void RecordLogOff(const ServerPlayer& player);

    NetEndpoint& endpoint_;
    const MillisecondSource& clock_;
    CRandom& random_;
    DataFolder data_;
    PlayerList world_;
    PlayerList farm_;
    std::deque<std::unique_ptr<ServerEvent>> events_;
    TotalsLogFile totals_;
    StatisticsLog statistics_;
    FlagTable flags_;
    LogOffRecord logOffs_[kLogOffHistorySize];
    int32_t logOffIndex_ = 0;
    int32_t chatLock_ = 0;
    ChatFloodLimits chatFlood_;
    FileWriter files_;               // user files are written off the game thread
    AccountIndex accounts_;          // after files_, which it writes through
    DesignCredits credits_;          // likewise
    OnlineNames onlineNames_;        // so a login burst does not compare every name with every player
    ServerCounters counters_;
    std::unordered_map<int32_t, DisconnectReason> closeReasons_;  // connections this side is closing
};
