/*
 * Implements the shared server state: player look-ups that search the world list before the farm
 * list, sending that counts every message in counters_, user saves, the event queue and a ring of
 * log-off records. CloseWhenSent and CountClose share closeReasons_, so a reason given when this
 * side closes a connection is the one counted when its close arrives. IsNameOnline and
 * DestroyPlayer share onlineNames_: a name is forgotten when its record leaves or when a scan
 * finds no holder. Design sales that are not done are mirrored in the credits file, and
 * QueueStoredCredits turns those entries back into events.
 */
#include "server/server_context.h"

#include <cstdio>
#include <ctime>

#include "base/calendar_time.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "server/user_file.h"

namespace {
// "HH:MM" of the local clock.
void ClockTimeText(char* out, size_t size) {
    // localtime_r fills the caller's tm rather than shared static storage; snprintf cuts the text
    // to size.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(out, size, "%02d:%02d", local.tm_hour, local.tm_min);
}
}  // namespace

// Members start in declaration order. data_ comes before totals_ and statistics_, which take their
// log path from it, and files_ comes before accounts_ and credits_, which write through it.
ServerContext::ServerContext(const ServerEnvironment& environment)
    : endpoint_(environment.endpoint),
      clock_(environment.clock),
      random_(environment.random),
      data_(environment.data),
      totals_(SystemLogClock(), data_.Path("log")),
      statistics_(SystemLogClock(), data_.Path("log")),
      accounts_(files_, data_),
      credits_(files_, data_.Path(kDesignCreditsFileName)) {}

ServerPlayer* ServerContext::FindAnywhere(int32_t id) const {
    if (ServerPlayer* player = world_.Find(id)) return player;
    return farm_.Find(id);
}

ServerPlayer* ServerContext::FindByShownName(const char* name) const {
    for (const PlayerList* list : {&world_, &farm_}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn() && SameName(player->ShownName(), name)) return player.get();
        }
    }
    return nullptr;
}

bool ServerContext::IsNameOnline(const char* name) {
    // When the filter rules the name out, neither list is scanned.
    if (!onlineNames_.MayContain(name)) return false;
    for (const PlayerList* list : {&world_, &farm_}) {
        for (const auto& player : *list) {
            if (player->IsLoggedIn() && SameNameLenient(player->accountName_, name)) return true;
            // A login still in progress counts as holding its name.
            if (player->loginPending_ && SameNameLenient(player->pendingName_, name)) return true;
        }
    }
    // Left over from a login that was refused or cleared since.
    onlineNames_.Forget(name);
    return false;
}

void ServerContext::SendTo(int32_t connectionId, const NetMessage& message) {
    ++counters_.messagesSent;
    const RecipientList recipients{connectionId};
    endpoint_.Send(message.Length(), message.Data(), 0, &recipients);
}

void ServerContext::SendToIds(const RecipientList& ids, const NetMessage& message) {
    if (ids.empty()) return;
    // An empty list returns early and counts nothing; otherwise one message is counted per
    // recipient.
    counters_.messagesSent += ids.size();
    endpoint_.Send(message.Length(), message.Data(), 0, &ids);
}

void ServerContext::SendToAll(const NetMessage& message) {
    // Counts one message per player in the world and farm lists.
    counters_.messagesSent += static_cast<uint64_t>(OnlineCount());
    endpoint_.Send(message.Length(), message.Data(), 0, nullptr);
}

void ServerContext::CloseWhenSent(int32_t connectionId, DisconnectReason reason) {
    // emplace leaves an existing entry alone, so the first reason given for a connection is the
    // one counted.
    closeReasons_.emplace(connectionId, reason);
    endpoint_.CloseWhenSent(connectionId);
}

void ServerContext::CountClose(int32_t connectionId, bool hadRecord) {
    DisconnectReason reason = DisconnectReason::Closed;
    // With no stored reason the close counts as Closed. The entry is erased even when hadRecord is
    // false, so the map only holds closes still to come.
    if (const auto found = closeReasons_.find(connectionId); found != closeReasons_.end()) {
        reason = found->second;
        closeReasons_.erase(found);
    }
    if (hadRecord) counters_.Disconnected(reason);
}

void ServerContext::SendToList(const PlayerList& list, const NetMessage& message) {
    RecipientList ids;
    // The ids are gathered first so the whole list goes out in one endpoint Send.
    ids.reserve(static_cast<size_t>(list.Count()));
    for (const auto& player : list) ids.push_back(player->connectionId_);
    SendToIds(ids, message);
}

void ServerContext::SendChat(int32_t connectionId, int32_t channel, const char* text) {
    // A null text is sent as an empty line.
    Send(connectionId, CchatMessage{channel, text ? text : ""});
}

void ServerContext::SendSystemText(int32_t connectionId, const char* text) {
    SendChat(connectionId, ToInt(ChatChannel::SystemToOne), text);
}

void ServerContext::SendSystemTextToList(const PlayerList& list, const char* text) {
    SendToList(list, Encode(CchatMessage{ToInt(ChatChannel::SystemToMany), text ? text : ""}));
}

void ServerContext::SendDisconnectOrder(int32_t connectionId, DisconnectCode code) {
    Send(connectionId, DisconnectOrderMessage{ToInt(code)});
}

void ServerContext::SendMoney(const ServerPlayer& player) { Send(player.connectionId_, MoneyMessage{player.money_}); }

void ServerContext::SaveUser(ServerPlayer& player) {
    if (player.IsLoggedIn() && IsUsableAccountName(player.accountName_)) {
        files_.Write(UserFilePath(player.accountName_, data_), UserFileText(player),
                     accounts_.TakeOtherCaseFile(player.accountName_));
    }
    // Re-armed whether or not the file was written.
    player.saveTimer_.Arm(120, Now());
}

void ServerContext::QueueEvent(int32_t userId, int32_t kind, int32_t amount, int32_t done, const char* name) {
    auto event = std::make_unique<ServerEvent>();
    event->userId_ = userId;
    event->kind_ = kind;
    event->amount_ = amount;
    event->done_ = done;
    CopyBounded(name, sizeof event->name_, event->name_, sizeof event->name_);
    // Only a design sale that is not done is stored as a credit; credit_ keeps the number Add
    // returned.
    if (kind == ServerEvent::kDesignSale && !done) event->credit_ = credits_.Add(userId, amount);
    events_.push_back(std::move(event));
}

void ServerContext::QueueStoredCredits() {
    // These credits are already in the file, so their stored numbers are reused rather than added
    // again through QueueEvent; done_ stays 0 and name_ stays empty.
    for (const auto& [number, credit] : credits_.Load()) {
        auto event = std::make_unique<ServerEvent>();
        event->userId_ = credit.userId;
        event->kind_ = ServerEvent::kDesignSale;
        event->amount_ = credit.amount;
        event->credit_ = number;
        events_.push_back(std::move(event));
    }
}

void ServerContext::DestroyPlayer(std::unique_ptr<ServerPlayer> player) {
    // The record is freed when this returns, as the unique_ptr goes out of scope; a null pointer
    // does nothing.
    if (!player) return;
    if (player->IsLoggedIn()) {
        onlineNames_.Forget(player->accountName_);
        RecordLogOff(*player);
    } else if (player->loginPending_) {
        onlineNames_.Forget(player->pendingName_);
    }
}

void ServerContext::RecordLogOff(const ServerPlayer& player) {
    LogOffRecord& record = logOffs_[logOffIndex_];
    CopyBounded(player.ShownName(), sizeof record.name_, record.name_, sizeof record.name_);
    ClockTimeText(record.time_, sizeof record.time_);
    int64_t minutes = MinutesBetween(player.sessionStart_, CurrentCalendarTime());
    // Clamped at 0 so a clock that moved back cannot record a negative session.
    if (minutes < 0) minutes = 0;
    record.minutes_ = static_cast<int32_t>(minutes);
    RecordSample(statistics_, "playerSessionLength", 2, {static_cast<double>(minutes), 1.0});
    totals_.Add("player logged off", 1);
    totals_.Add("player playtime", record.minutes_);
    // Wraps after the last of the 27 slots, so index 26 goes to 0. The next slot's name is cleared
    // at once, so that slot reads as empty until the next log-off fills it.
    logOffIndex_ = logOffIndex_ + 1 > 26 ? 0 : logOffIndex_ + 1;
    logOffs_[logOffIndex_].name_[0] = '\0';
}
