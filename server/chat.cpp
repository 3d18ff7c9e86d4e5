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
#include "server/chat.h"
#include "server/dododuz.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
#include "server/user_file.h"

namespace {
// Sizes the buffer Speak copies a spoken line into (this limit plus 8 bytes) before filtering
// words.
constexpr int32_t kChatMessageLimit = 200;
// A /who line grows until the next name would push it past this many characters.
constexpr int kWhoLineLimit = 75;
// Appended to on every spoken line; IsBackedUpFile keeps it out of backups.
constexpr const char* kChatLogFile = "chatlog.txt";

// Farm and world lines reach only the list the speaker is on; friend lines go to both lists,
// filtered by the speaker's friends.
enum SpeechKind { kFromFarm = 0, kFromWorld = 1, kToFriends = 2 };

// Takes the word at position (up to the next white space) and moves position past the
// white space after it.
std::string TakeWord(const char* line, int& position) {
    // NextWord moves position on, while end is found by a separate scan from start; at the end of
    // the line the word is empty and position stays put.
    const int start = position;
    NextWord(line, position);
    int end = start;
    while (line[end] && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '\n') ++end;
    return std::string(line + start, static_cast<size_t>(end - start));
}

// Sent one system line each for /h.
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
// Sent after the normal help only to administrators.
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
// Rows are tried in order and the first keyword that the typed word starts with wins, so longer
// keywords must come before their prefixes. For a non-administrator, "/whowas" skips the admin row
// "whowas", fails "whoall" and lands on "who". "w" sits after every "who" row.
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

ChatArea::ChatArea(ServerContext& context, InventoryControl& inventory, TradeControl& trade, DododuzArea& dododuz)
    : ctx_(context), inventory_(inventory), trade_(trade), dododuz_(dododuz) {}

// The trade is stopped before saving so both partners leave it. The account is saved and the
// disconnect ordered while the account name is still set, and the name is cleared last.
void ChatArea::RemoveAccount(ServerPlayer& target, DisconnectCode code) {
    if (target.tradePartnerId_ != 0) trade_.StopTrade(target);
    ctx_.SaveUser(target);
    ctx_.SendDisconnectOrder(target.connectionId_, code);
    target.ClearAccountName();
}

void ChatArea::Register(ServerHandlers& handlers) {
    // Registered as a raw handler because the sender must be looked up on both the farm and the
    // world, and senders that have not logged in are answered here.
    handlers.Add("schat", [this](int32_t sender, NetMessage& message) { OnSchat(sender, message); });
    handlers.On<ListToggleMessage>(SenderIn::Anywhere, [this](ServerPlayer& player, const ListToggleMessage& toggle) {
        OnListToggle(player, toggle);
    });
}

void ChatArea::OnSchat(int32_t sender, NetMessage& message) {
    // The farm is searched first; onFarm later picks the farm or world channel.
    ServerPlayer* speaker = ctx_.Farm().Find(sender);
    const bool onFarm = speaker != nullptr;
    if (!speaker) speaker = ctx_.World().Find(sender);
    if (!speaker) {
        // A connection on neither list is ordered off with NotFound.
        ctx_.SendDisconnectOrder(sender, DisconnectCode::NotFound);
        return;
    }
    if (!speaker->IsLoggedIn()) {
        DebugPrintLine("Client Error: schat from connection %d, which has not logged in", sender);
        return;
    }
    // Players at level 0 whose minutesPlayed_ is below the chat lock are dropped silently; with a
    // lock of 30, a player at 12 minutes cannot chat.
    if (speaker->level_ == 0 && speaker->minutesPlayed_ < ctx_.ChatLock()) return;
    // The handler's buffer holds the fields; the limit counts the message's id as well.
    if (message.Length() + 4 > SchatMessage::kMessageLengthLimit) return;
    SchatMessage said;
    if (!said.Read(message)) {
        DebugPrintLine("Client Error: malformed schat from %d", sender);
        return;
    }
    // The flood check runs before the command check, so slash commands count toward the limits
    // too.
    if (!WithinFloodLimits(*speaker, said.line)) return;
    const char* line = said.line.c_str();
    if (line[0] == '/') {
        RunCommand(*speaker, line);
        return;
    }
    // An empty line is ignored only after the command check, so "/" alone still goes to
    // RunCommand, which drops it.
    if (!line[0]) return;
    Speak(*speaker, line, onFarm ? kFromFarm : kFromWorld);
    RecordSample(ctx_.Statistics(), "playerChatFrequency", 2, {static_cast<double>(ctx_.World().Count() + ctx_.Farm().Count()), 1.0},
                 1, 10, 60);
    // Only spoken lines reach the Dododuz area, never slash commands.
    dododuz_.Hear(*speaker, line);
}

bool ChatArea::WithinFloodLimits(ServerPlayer& speaker, const std::string& line) {
    // Administrators skip the flood guard entirely.
    if (speaker.level_ == ToInt(AccountLevel::Administrator)) return true;
    const ChatFloodLimits& limits = ctx_.ChatFlood();
    switch (speaker.chatFlood_.judge(line, ctx_.Now(), limits)) {
    case ChatFloodGuard::Verdict::Speak: return true;
    case ChatFloodGuard::Verdict::Muted: return false;
    // Only the verdict that starts a mute tells the player and writes a log line; lines sent while
    // already muted are dropped silently.
    case ChatFloodGuard::Verdict::MutedNow: break;
    }
    char text[128];
    std::snprintf(text, sizeof text, "** You are sending chat too fast: muted for %d seconds.", limits.muteSeconds);
    ctx_.SendSystemText(speaker.connectionId_, text);
    DebugPrintLine("Chat flood: %s (connection %d) muted for %d s", speaker.ShownName(), speaker.connectionId_,
                   limits.muteSeconds);
    return false;
}

void ChatArea::Speak(ServerPlayer& speaker, const char* line, int kind) {
    char cleaned[kChatMessageLimit + 8];
    // The line is cut to fit cleaned, and the words are filtered in that copy.
    CopyBounded(line, sizeof cleaned, cleaned, sizeof cleaned);
    FilterWords(cleaned, 0);
    char text[512];
    std::snprintf(text, sizeof text, kind == kToFriends ? "%s says to friends, %s" : "%s says, %s", speaker.ShownName(),
                  cleaned);
    const NetMessage message =
        Encode(CchatMessage{ToInt(kind == kToFriends ? ChatChannel::Friends : ChatChannel::Spoken), text});

    // Ignore and friend lists hold user ids, not connection ids, so the checks compare the
    // speaker's userId_.
    const int32_t speakerId = static_cast<int32_t>(speaker.userId_);
    const auto recipients = [&](const PlayerList& list) {
        RecipientList ids;
        for (const auto& listener : list) {
            if (ListContains(listener->ignored_, speakerId)) continue;
            // Friend speech reaches the speaker and the speaker's friends; any listener who
            // ignores the speaker is skipped in every kind.
            if (kind == kToFriends && listener.get() != &speaker &&
                !ListContains(speaker.friends_, static_cast<int32_t>(listener->userId_))) {
                continue;
            }
            ids.push_back(listener->connectionId_);
        }
        return ids;
    };
    RecipientList farmIds, worldIds;
    // A friends line is sent to both the farm and the world, each list filtered separately.
    if (kind == kFromFarm || kind == kToFriends) {
        farmIds = recipients(ctx_.Farm());
        ctx_.SendToIds(farmIds, message);
    }
    if (kind == kFromWorld || kind == kToFriends) {
        worldIds = recipients(ctx_.World());
        ctx_.SendToIds(worldIds, message);
    }

    // The log is reopened in append mode for each line; if it cannot be opened, the line has still
    // been sent and only the log entry is lost.
    FILE* log = std::fopen(ctx_.DataPath(kChatLogFile).c_str(), "a");
    if (!log) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string entry;
    char head[600];
    // The entry reads month/day/yy^ hh:mm:ss^ userId ^name^text, followed by a "^ farm " and/or "^
    // world " section listing "^userId" for each recipient.
    std::snprintf(head, sizeof head, "%02d/%02d/%02d^ %02d:%02d:%02d^ %d ^%s^%s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec, speakerId, speaker.ShownName(),
                  cleaned);
    entry = head;
    const auto listIds = [&](const char* title, const RecipientList& ids) {
        entry += title;
        for (int32_t id : ids) {
            // The speaker's own connection is left out, and a recipient who is no longer found is
            // written as 0.
            if (id == speaker.connectionId_) continue;
            const ServerPlayer* listener = ctx_.FindAnywhere(id);
            entry += "^" + std::to_string(listener ? static_cast<int32_t>(listener->userId_) : 0);
        }
    };
    if (kind == kFromFarm || kind == kToFriends) listIds("^ farm ", farmIds);
    if (kind == kFromWorld || kind == kToFriends) listIds("^ world ", worldIds);
    entry += "\n";
    std::fputs(entry.c_str(), log);
    std::fclose(log);
}

// Packs the logged-in names, separated by commas, after the title into lines of at most
// kWhoLineLimit characters. When the next name would overflow, the current line is sent and the
// next line begins with that name alone, without the title. With no one logged in, only the title
// is sent.
void ChatArea::SendWhoList(ServerPlayer& to, const PlayerList& list, const char* title) {
    std::string line = title;
    bool first = true;
    for (const auto& player : list) {
        if (!player->IsLoggedIn()) continue;
        const std::string name = player->ShownName();
        std::string longer = line + (first || line.empty() ? "" : ", ") + name;
        if (static_cast<int>(longer.size()) > kWhoLineLimit) {
            ctx_.SendSystemText(to.connectionId_, line.c_str());
            longer = name;
        }
        line = longer;
        first = false;
    }
    if (!line.empty()) ctx_.SendSystemText(to.connectionId_, line.c_str());
}

void ChatArea::Whisper(ServerPlayer& speaker, const char* targetName, const char* text) {
    // Finds the target by shown name.
    ServerPlayer* target = ctx_.FindByShownName(targetName);
    char reply[512];
    if (!target) {
        std::snprintf(reply, sizeof reply, "ERROR: no player '%s'", targetName);
        ctx_.SendSystemText(speaker.connectionId_, reply);
        return;
    }
    std::snprintf(reply, sizeof reply, "%s whispers, %s", speaker.ShownName(), text);
    // An ignoring target gets nothing, but the speaker still sees the echo and the target's last
    // whisperer is still set.
    if (!ListContains(target->ignored_, static_cast<int32_t>(speaker.userId_))) {
        ctx_.SendChat(target->connectionId_, ToInt(ChatChannel::Whisper), reply);
    }
    // The echo is skipped when whispering to oneself, so the line is not shown twice.
    if (target != &speaker) ctx_.SendChat(speaker.connectionId_, ToInt(ChatChannel::Whisper), reply);
    // This is what /r reads on the target's side.
    target->SetLastWhisperer(speaker.ShownName());
}

// Tries the words after the '/' one by one until one matches a command the speaker may use;
// unknown words are skipped. Only that first command runs. For example, "/xyz who" skips "xyz" and
// runs /who.
void ChatArea::RunCommand(ServerPlayer& speaker, const char* line) {
    const int length = static_cast<int>(std::strlen(line));
    if (length < 2) return;
    // Here an administrator is exactly level 1.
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
            // NextWord did not move, so the line has no further word.
            if (position == wordStart) break;  // no further word
            continue;
        }
        // position is already past the command word and its white space.
        const char* rest = line + position;  // the text after the command word

        switch (row->command) {
        case Command::Money:
            // The money row is open to everyone, so this check is what keeps others from using it;
            // a negative number takes money away.
            if (admin) {
                speaker.money_ += std::atoi(TakeWord(line, position).c_str());
                ctx_.SendMoney(speaker);
            }
            break;
        case Command::TestFill:
            if (admin) {
                // Every slot up to the end of the ground slots gets a random kind from 1 to 6 and
                // a grade from 0 to 7. The full inventory is resent whether or not anything
                // changed.
                for (int slot = 0; slot < kGroundFirstSlot + kGroundSlotCount; ++slot) {
                    ItemSlot& item = speaker.items_[slot];
                    item = ItemSlot{};
                    item.kind_ = static_cast<int8_t>(ctx_.Random().Next() % 6 + 1);
                    item.grade_ = ctx_.Random().Next() % 8;
                }
            }
            inventory_.SendInventory(speaker, -1);
            break;
        case Command::WhoWas: {
            ctx_.SendSystemText(to, "--- Previous players:");
            int index = ctx_.LogOffIndex();
            for (int count = 0; count < kLogOffHistorySize - 1; ++count) {
                // Walks the ring of log-offs backwards from LogOffIndex, wrapping from 0 to the
                // last slot. It shows at most kLogOffHistorySize - 1 records and stops at the
                // first empty name.
                index = index == 0 ? kLogOffHistorySize - 1 : index - 1;
                const LogOffRecord& record = ctx_.LogOff(index);
                if (!record.name_[0]) break;
                std::snprintf(reply, sizeof reply, "%s %s %d", record.time_, record.name_, record.minutes_);
                ctx_.SendSystemText(to, reply);
            }
            break;
        }
        case Command::WhoAll:
            SendWhoList(speaker, ctx_.Farm(), "farm: ");
            SendWhoList(speaker, ctx_.World(), "world: ");
            break;
        case Command::Who:
            // /who lists only the speaker's own place: the farm when the speaker is there,
            // otherwise the world.
            if (ctx_.Farm().Contains(&speaker)) {
                SendWhoList(speaker, ctx_.Farm(), "farm: ");
            } else {
                SendWhoList(speaker, ctx_.World(), "world: ");
            }
            break;
        case Command::NewName: {
            const std::string name = TakeWord(line, position);
            const std::string newName = TakeWord(line, position);
            ServerPlayer* target = nullptr;
            for (const auto& player : ctx_.World()) {
                // Only logged-in world players can be renamed.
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
                // The renamed player is freed from every world viewer's seen_ list, so each viewer
                // counts it as unseen again.
                for (const auto& viewer : ctx_.World()) {
                    const int index = viewer->seen_.Find(target->connectionId_);
                    if (index >= 0) viewer->seen_.Free(index);
                }
            }
            ctx_.SendSystemText(to, reply);
            break;
        }
        case Command::ChatLock:
            ctx_.SetChatLock(std::atoi(TakeWord(line, position).c_str()));
            // The reply shows the value the context holds after the change.
            std::snprintf(reply, sizeof reply, "CHATLOCK changed to %d", ctx_.ChatLock());
            ctx_.SendSystemText(to, reply);
            break;
        case Command::Kick: {
            const std::string name = TakeWord(line, position);
            // A word that is not a number gives 0 and is refused below; the accepted range is 1 to
            // 14400 minutes.
            const long minutes = std::strtol(TakeWord(line, position).c_str(), nullptr, 10);
            ServerPlayer* target = ctx_.FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                ctx_.SendSystemText(to, reply);
            } else if (minutes < 1 || minutes > 14400) {
                std::snprintf(reply, sizeof reply, "ERROR: can't kick for '%ld' minutes.", minutes);
                ctx_.SendSystemText(to, reply);
            } else {
                // The ban ends minutes from now. The announcement goes to everyone before the
                // removal, so the target receives it too.
                target->banEnd_ = CurrentCalendarTime();
                AddMinutes(target->banEnd_, minutes);
                target->banFlag_ = 1;
                std::snprintf(reply, sizeof reply, "*** %s is tempBanned for %ld minutes.", target->ShownName(),
                              minutes);
                ctx_.SendToAll(Encode(CchatMessage{ToInt(ChatChannel::SystemToOne), reply}));
                RemoveAccount(*target, DisconnectCode::TemporarilyBanned);
            }
            break;
        }
        case Command::Ban: {
            const std::string name = TakeWord(line, position);
            ServerPlayer* target = ctx_.FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                ctx_.SendSystemText(to, reply);
            } else {
                // Level 10 is written to the account by the save inside RemoveAccount.
                target->level_ = 10;
                std::snprintf(reply, sizeof reply, "*** %s is permanently banned.", target->ShownName());
                ctx_.SendToAll(Encode(CchatMessage{ToInt(ChatChannel::SystemToOne), reply}));
                RemoveAccount(*target, DisconnectCode::PermanentlyBanned);
            }
            break;
        }
        case Command::Info: {
            const std::string name = TakeWord(line, position);
            const ServerPlayer* target = ctx_.FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: couldn't find player '%s'", name.c_str());
                ctx_.SendSystemText(to, reply);
            } else {
                std::snprintf(reply, sizeof reply, "INFO %s:", target->ShownName());
                ctx_.SendSystemText(to, reply);
                std::snprintf(reply, sizeof reply, "life %d, money %d", target->minutesPlayed_, target->money_);
                ctx_.SendSystemText(to, reply);
            }
            break;
        }
        case Command::Whisper: {
            const std::string name = TakeWord(line, position);
            // The whisper text starts right after the target's name.
            Whisper(speaker, name.c_str(), line + position);
            break;
        }
        case Command::Reply: {
            // A copy is taken because Whisper can overwrite lastWhisperer_ (when the target is the
            // speaker) while the name is still in use.
            const std::string name = speaker.lastWhisperer_;
            Whisper(speaker, name.c_str(), rest);
            break;
        }
        case Command::Alert: {
            const std::string name = TakeWord(line, position);
            const char* text = line + position;
            ServerPlayer* target = ctx_.FindByShownName(name.c_str());
            if (!target) {
                std::snprintf(reply, sizeof reply, "ERROR: no player '%s'", name.c_str());
                ctx_.SendSystemText(to, reply);
            } else {
                std::snprintf(reply, sizeof reply, "%s got message: %s", target->ShownName(), text);
                ctx_.SendSystemText(to, reply);
                // The target receives an admin message, and the sender gets a system line
                // confirming it.
                ctx_.Send(target->connectionId_, AdminMessMessage{speaker.ShownName(), text});
            }
            break;
        }
        case Command::Broadcast: {
            // rest holds everything after "/b ", sent to everyone on the many-player system
            // channel.
            std::snprintf(reply, sizeof reply, "ALERT: %s", rest);
            ctx_.SendToAll(Encode(CchatMessage{ToInt(ChatChannel::SystemToMany), reply}));
            break;
        }
        case Command::Friends:
            // The text is taken from the fourth character, right after "/f ", so a bare "/f" says
            // nothing.
            if (length > 3 && line[3]) Speak(speaker, line + 3, kToFriends);
            break;
        case Command::Help:
            for (const char* help : kHelpLines) ctx_.SendSystemText(to, help);
            if (admin) {
                for (const char* help : kAdminHelpLines) ctx_.SendSystemText(to, help);
            }
            break;
        }
        // Only the first matched command runs; the rest of the line is not searched again.
        return;
    }
}

void ChatArea::OnListToggle(ServerPlayer& player, const ListToggleMessage& toggle) {
    const int32_t which = toggle.list;
    const ServerPlayer* other = ctx_.FindAnywhere(toggle.otherId);
    if (!other || !other->IsLoggedIn()) return;
    // List 1 is the ignore list; any other value selects the friends list.
    int32_t (&list)[kPlayerListSize] = which == 1 ? player.ignored_ : player.friends_;
    const int32_t otherUser = static_cast<int32_t>(other->userId_);
    char reply[160];
    // Each message toggles the other player's user id, adding it when absent and removing it when
    // present; the other player must be found and logged in.
    if (ListContains(list, otherUser)) {
        ListRemove(list, otherUser);
        std::snprintf(reply, sizeof reply, "** %s is removed from your %s list.", other->ShownName(),
                      which == 1 ? "ignore" : "friend");
    } else {
        ListAdd(list, otherUser);
        std::snprintf(reply, sizeof reply, "** %s is added to your %s list.", other->ShownName(),
                      which == 1 ? "ignore" : "friend");
    }
    ctx_.SendSystemText(player.connectionId_, reply);
}
