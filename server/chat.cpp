// Chat: spoken lines on the farm and world channels, the slash commands with the
// administrators' tools, friend and ignore lists, and the chat log.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/c_random.h"
#include "base/debug_output.h"
#include "base/geometry.h"
#include "net/message_names.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "server/flx_server.h"
#include "server/user_file.h"

namespace {
constexpr int32_t kChatMessageLimit = 200;
constexpr int kWhoLineLimit = 75;
constexpr const char* kChatLogFile = "chatlog.txt";

enum SpeechKind { kFromFarm = 0, kFromWorld = 1, kToFriends = 2 };

// Takes the word at position (up to the next white space) and moves position past the
// white space after it.
std::string TakeWord(const char* line, int& position) {
    const int start = position;
    NextWord(line, position);
    int end = start;
    while (line[end] && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '\n') ++end;
    return std::string(line + start, static_cast<size_t>(end - start));
}

const char* const kHelpLines[] = {
    "-------- CHAT LINE HELP ------",
    "To send a message, just type it in, and press ENTER.",
    "Slash-commands are messages that start with a / character.",
    "Commands include:",
    "/who - shows you everyone you can talk to",
    "/whoall - shows you everyone currently playing",
    "/f <text> - sends your message only to your friends",
    "/w <name> <text> - sends your message to another player",
    "/r <text> - replies to whoever /whispered you",
};
const char* const kAdminHelpLines[] = {
    "ADMIN Commands include:",
    "/kick <playername> <minutes of tempban>",
    "/ban <playername> - permanently bans the account",
    "/newname <playername> <new name to give the player>",
    "/money <amount> - gives you game money",
    "/testfill - gives you lots of random items",
    "/whowas - shows last 30 log-offs",
    "/b <text> - broadcasts message to ALL",
    "/a <name> <text> - sends your ADMIN alert to another player",
    "/info <name> - shows more info about player",
    "/chatlock <minutes> - keeps young players from chatting",
};

enum class Command { Money, TestFill, WhoWas, WhoAll, Who, NewName, ChatLock, Kick, Ban, Info, Whisper, Reply,
                     Alert, Broadcast, Friends, Help };
struct CommandRow {
    const char* keyword;
    bool adminOnly;
    Command command;
};
constexpr CommandRow kCommandRows[] = {
    {"money", false, Command::Money},      {"testfill", false, Command::TestFill},
    {"whowas", true, Command::WhoWas},     {"whoall", false, Command::WhoAll},
    {"who", false, Command::Who},          {"newname", true, Command::NewName},
    {"chatlock", true, Command::ChatLock}, {"kick", true, Command::Kick},
    {"ban", true, Command::Ban},           {"info", true, Command::Info},
    {"w", false, Command::Whisper},        {"r", false, Command::Reply},
    {"a", true, Command::Alert},           {"b", true, Command::Broadcast},
    {"f", false, Command::Friends},        {"h", false, Command::Help},
};
}  // namespace

void FLXServer::OnSchat(int32_t sender, NetMessage& message) {
    ServerPlayer* speaker = farm_.Find(sender);
    const bool onFarm = speaker != nullptr;
    if (!speaker) speaker = world_.Find(sender);
    if (!speaker) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    if (!speaker->IsLoggedIn()) {
        DebugPrintLine("Client Error: schat from connection %d, which has not logged in", sender);
        return;
    }
    if (speaker->level_ == 0 && speaker->minutesPlayed_ < chatLock_) return;
    if (message.Length() > kChatMessageLimit) return;
    char line[kChatMessageLimit + 8] = {};
    message.ReadString(line, kChatMessageLimit);
    if (message.Failed()) {
        DebugPrintLine("Client Error: malformed schat from %d", sender);
        return;
    }
    if (line[0] == '/') {
        RunCommand(*speaker, line);
        return;
    }
    if (!line[0]) return;
    Speak(*speaker, line, onFarm ? kFromFarm : kFromWorld);
    RecordSample(statistics_, "playerChatFrequency", 2, {static_cast<double>(world_.Count() + farm_.Count()), 1.0},
                 1, 10, 60);
    HearNearDododuz(*speaker, line);
}

void FLXServer::HearNearDododuz(ServerPlayer& speaker, const char* line) {
    if (!services_.brain || !WithinRadius(400.0f, speaker.x_, speaker.y_, kDododuzX, kDododuzY)) return;
    char cleaned[kChatMessageLimit + 8];
    CopyBounded(line, sizeof cleaned, cleaned, sizeof cleaned);
    FilterWords(cleaned, 0);
    const Text reply = services_.brain->LearnAndReply(cleaned);
    std::string text = "Dododuz says, ";
    text += reply.CStr();
    NetMessage message(4000);
    message.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(0).WriteString(text.substr(0, 3900));
    SendToList(world_, message);
}

void FLXServer::Speak(ServerPlayer& speaker, const char* line, int kind) {
    char cleaned[kChatMessageLimit + 8];
    CopyBounded(line, sizeof cleaned, cleaned, sizeof cleaned);
    FilterWords(cleaned, 0);
    char text[512];
    std::snprintf(text, sizeof text, kind == kToFriends ? "%s says to friends, %s" : "%s says, %s", speaker.ShownName(),
                  cleaned);
    NetMessage message(600);
    message.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(kind == kToFriends ? 2 : 0).WriteString(text);

    const int32_t speakerId = static_cast<int32_t>(speaker.userId_);
    const auto recipients = [&](const PlayerList& list) {
        RecipientList ids;
        for (const auto& listener : list) {
            if (ListContains(listener->ignored_, speakerId)) continue;
            if (kind == kToFriends && listener.get() != &speaker &&
                !ListContains(speaker.friends_, static_cast<int32_t>(listener->userId_))) {
                continue;
            }
            ids.push_back(listener->connectionId_);
        }
        return ids;
    };
    RecipientList farmIds, worldIds;
    if (kind == kFromFarm || kind == kToFriends) {
        farmIds = recipients(farm_);
        SendToIds(farmIds, message);
    }
    if (kind == kFromWorld || kind == kToFriends) {
        worldIds = recipients(world_);
        SendToIds(worldIds, message);
    }

    FILE* log = std::fopen(kChatLogFile, "a");
    if (!log) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string entry;
    char head[600];
    std::snprintf(head, sizeof head, "%02d/%02d/%02d^ %02d:%02d:%02d^ %d ^%s^%s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec, speakerId, speaker.ShownName(),
                  cleaned);
    entry = head;
    const auto listIds = [&](const char* title, const RecipientList& ids) {
        entry += title;
        for (int32_t id : ids) {
            if (id == speaker.connectionId_) continue;
            const ServerPlayer* listener = FindAnywhere(id);
            entry += "^" + std::to_string(listener ? static_cast<int32_t>(listener->userId_) : 0);
        }
    };
    if (kind == kFromFarm || kind == kToFriends) listIds("^ farm ", farmIds);
    if (kind == kFromWorld || kind == kToFriends) listIds("^ world ", worldIds);
    entry += "\n";
    std::fputs(entry.c_str(), log);
    std::fclose(log);
}

void FLXServer::SendWhoList(ServerPlayer& to, const PlayerList& list, const char* title) {
    std::string line = title;
    bool first = true;
    for (const auto& player : list) {
        if (!player->IsLoggedIn()) continue;
        const std::string name = player->ShownName();
        std::string longer = line + (first || line.empty() ? "" : ", ") + name;
        if (static_cast<int>(longer.size()) > kWhoLineLimit) {
            SendSystemText(to.connectionId_, line.c_str());
            longer = name;
        }
        line = longer;
        first = false;
    }
    if (!line.empty()) SendSystemText(to.connectionId_, line.c_str());
}

void FLXServer::Whisper(ServerPlayer& speaker, const char* targetName, const char* text) {
    ServerPlayer* target = FindByShownName(targetName);
    char reply[512];
    if (!target) {
        std::snprintf(reply, sizeof reply, "ERROR: no player '%s'", targetName);
        SendSystemText(speaker.connectionId_, reply);
        return;
    }
    std::snprintf(reply, sizeof reply, "%s whispers, %s", speaker.ShownName(), text);
    if (!ListContains(target->ignored_, static_cast<int32_t>(speaker.userId_))) {
        SendChat(target->connectionId_, 3, reply);
    }
    if (target != &speaker) SendChat(speaker.connectionId_, 3, reply);
    target->SetLastWhisperer(speaker.ShownName());
}

void FLXServer::RunCommand(ServerPlayer& speaker, const char* line) {
    const int length = static_cast<int>(std::strlen(line));
    if (length < 2) return;
    const bool admin = speaker.level_ == 1;
    const int32_t to = speaker.connectionId_;
    char reply[600];

    int position = 1;
    while (position < length && line[position]) {
        const int wordStart = position;
        NextWord(line, position);
        const CommandRow* row = nullptr;
        for (const CommandRow& candidate : kCommandRows) {
            if (candidate.adminOnly && !admin) continue;
            if (StartsWith(line + wordStart, candidate.keyword, false)) {
                row = &candidate;
                break;
            }
        }
        if (!row) {
            if (position == wordStart) break;  // no further word
            continue;
        }
        const char* rest = line + position;  // the text after the command word

        switch (row->command) {
        case Command::Money:
            if (admin) {
                speaker.money_ += std::atoi(TakeWord(line, position).c_str());
                SendMoney(speaker);
            }
            break;
        case Command::TestFill:
            if (admin) {
                for (int slot = 0; slot < kGroundFirstSlot + kGroundSlotCount; ++slot) {
                    ItemSlot& item = speaker.items_[slot];
                    item = ItemSlot{};
                    item.kind_ = static_cast<int8_t>(SharedRandom() % 6 + 1);
                    item.grade_ = SharedRandom() % 8;
                }
            }
            SendInventory(speaker, -1);
            break;
        case Command::WhoWas: {
            SendSystemText(to, "--- Previous players:");
            int index = logOffIndex_;
            for (int count = 0; count < kLogOffHistorySize - 1; ++count) {
                index = index == 0 ? kLogOffHistorySize - 1 : index - 1;
                const LogOffRecord& record = logOffs_[index];
                if (!record.name_[0]) break;
                std::snprintf(reply, sizeof reply, "%s %s %d", record.time_, record.name_, record.minutes_);
                SendSystemText(to, reply);
            }
            break;
        }
        case Command::WhoAll:
            SendWhoList(speaker, farm_, "farm: ");
            SendWhoList(speaker, world_, "world: ");
            break;
        case Command::Who:
            if (farm_.Contains(&speaker)) {
                SendWhoList(speaker, farm_, "farm: ");
            } else {
                SendWhoList(speaker, world_, "world: ");
            }
            break;
        case Command::NewName: {
            const std::string name = TakeWord(line, position);
            const std::string newName = TakeWord(line, position);
            ServerPlayer* target = nullptr;
            for (const auto& player : world_) {
                if (player->IsLoggedIn() && SameName(player->ShownName(), name.c_str())) {
                    target = player.get();
                    break;
                }
            }
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
            } else if (newName.size() < 3) {
                std::snprintf(reply, sizeof reply, "ERROR: '%s' to '%s', new name is too short", name.c_str(),
                              newName.c_str());
            } else {
                target->SetDisplayName(newName.c_str());
                std::snprintf(reply, sizeof reply, "'%s' changed to '%s'.", target->accountName_, target->displayName_);
                for (const auto& viewer : world_) {
                    const int index = viewer->seen_.Find(target->connectionId_);
                    if (index >= 0) viewer->seen_.Free(index);
                }
            }
            SendSystemText(to, reply);
            break;
        }
        case Command::ChatLock:
            chatLock_ = std::atoi(TakeWord(line, position).c_str());
            std::snprintf(reply, sizeof reply, "CHATLOCK changed to %d", chatLock_);
            SendSystemText(to, reply);
            break;
        case Command::Kick: {
            const std::string name = TakeWord(line, position);
            const long minutes = std::strtol(TakeWord(line, position).c_str(), nullptr, 10);
            ServerPlayer* target = FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                SendSystemText(to, reply);
            } else if (minutes < 1 || minutes > 14400) {
                std::snprintf(reply, sizeof reply, "ERROR: can't kick for '%ld' minutes.", minutes);
                SendSystemText(to, reply);
            } else {
                target->banEnd_ = CurrentCalendarTime();
                AddMinutes(target->banEnd_, minutes);
                target->banFlag_ = 1;
                SaveUser(*target);
                NetMessage notice(256);
                std::snprintf(reply, sizeof reply, "*** %s is tempBanned for %ld minutes.", target->ShownName(),
                              minutes);
                notice.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(6).WriteString(reply);
                SendToAll(notice);
                SendDisconnectOrder(target->connectionId_, 7);
                target->ClearAccountName();
            }
            break;
        }
        case Command::Ban: {
            const std::string name = TakeWord(line, position);
            ServerPlayer* target = FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                SendSystemText(to, reply);
            } else {
                target->level_ = 10;
                SaveUser(*target);
                NetMessage notice(256);
                std::snprintf(reply, sizeof reply, "*** %s is permanently banned.", target->ShownName());
                notice.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(6).WriteString(reply);
                SendToAll(notice);
                SendDisconnectOrder(target->connectionId_, 8);
                target->ClearAccountName();
            }
            break;
        }
        case Command::Info: {
            const std::string name = TakeWord(line, position);
            const ServerPlayer* target = FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                SendSystemText(to, reply);
            } else {
                std::snprintf(reply, sizeof reply, "INFO %s:", target->ShownName());
                SendSystemText(to, reply);
                std::snprintf(reply, sizeof reply, "life %d, money %d", target->minutesPlayed_, target->money_);
                SendSystemText(to, reply);
            }
            break;
        }
        case Command::Whisper: {
            const std::string name = TakeWord(line, position);
            Whisper(speaker, name.c_str(), line + position);
            break;
        }
        case Command::Reply: {
            const std::string name = speaker.lastWhisperer_;
            Whisper(speaker, name.c_str(), rest);
            break;
        }
        case Command::Alert: {
            const std::string name = TakeWord(line, position);
            const char* text = line + position;
            ServerPlayer* target = FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: no player '%s'", name.c_str());
                SendSystemText(to, reply);
            } else {
                std::snprintf(reply, sizeof reply, "%s got message: %s", target->ShownName(), text);
                SendSystemText(to, reply);
                NetMessage alert(600);
                alert.WriteInt(static_cast<int32_t>(kMsgAdminMess)).WriteString(speaker.ShownName()).WriteString(text);
                SendTo(target->connectionId_, alert);
            }
            break;
        }
        case Command::Broadcast: {
            NetMessage notice(600);
            std::snprintf(reply, sizeof reply, "ALERT: %s", rest);
            notice.WriteInt(static_cast<int32_t>(kMsgCchat)).WriteInt(5).WriteString(reply);
            SendToAll(notice);
            break;
        }
        case Command::Friends:
            if (length > 3 && line[3]) Speak(speaker, line + 3, kToFriends);
            break;
        case Command::Help:
            for (const char* help : kHelpLines) SendSystemText(to, help);
            if (admin) {
                for (const char* help : kAdminHelpLines) SendSystemText(to, help);
            }
            break;
        }
        return;
    }
}

void FLXServer::OnListToggle(int32_t sender, NetMessage& message) {
    ServerPlayer* player = FindAnywhere(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    int32_t which = 0, otherId = 0;
    message.ReadInt(which).ReadInt(otherId);
    if (message.Failed()) {
        DebugPrintLine("Client Error: short listToggle from %d", sender);
        return;
    }
    const ServerPlayer* other = FindAnywhere(otherId);
    if (!other || !other->IsLoggedIn()) return;
    int32_t (&list)[kPlayerListSize] = which == 1 ? player->ignored_ : player->friends_;
    const int32_t otherUser = static_cast<int32_t>(other->userId_);
    char reply[160];
    if (ListContains(list, otherUser)) {
        ListRemove(list, otherUser);
        std::snprintf(reply, sizeof reply, "** %s is removed from your %s list.", other->ShownName(),
                      which == 1 ? "ignore" : "friend");
    } else {
        ListAdd(list, otherUser);
        std::snprintf(reply, sizeof reply, "** %s is added to your %s list.", other->ShownName(),
                      which == 1 ? "ignore" : "friend");
    }
    SendSystemText(sender, reply);
}
