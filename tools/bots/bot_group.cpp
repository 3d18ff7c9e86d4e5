/*
 * Runs a group of simulated clients ("bots") against one server endpoint inside a single asio
 * io_context. A periodic timer starts each bot's connection at its planned time, and once a bot is
 * playing and its post-login state is complete, the timer schedules heartbeats, walking, potion
 * moves, chat, gazette and Rudoze Vizo requests. Received bytes go through ParsePackets into the
 * shared fifo_, and DrainQueue routes each packet by sender id (the bot's local index) to Handle.
 * Handle advances the phase from AwaitConnected through LoggingIn to Playing and times
 * request/answer pairs. Outgoing packets collect in a per-bot outbox so only one async_write runs
 * per bot, while Stop and Finish close sockets and keep the shared SwarmCounters gauges balanced.
 */
#include "tools/bots/bot_group.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "net/packet.h"
#include "net/packet_parser.h"

namespace {
// Each tick scans every bot, so scheduled actions fire up to about one period late.
constexpr auto kTimerPeriod = std::chrono::milliseconds(10);
// A request whose answer has not come after this long counts as unanswered.
constexpr auto kAnswerTimeout = std::chrono::seconds(10);
// Caps the unanswered gazette and Vizo requests queued per bot; when a queue is full, a due
// request is skipped but its next time still advances.
constexpr size_t kMaxOutstandingRequests = 32;
// How long OnTimer waits after "startPlaying" for "money" before treating the bot's state as
// complete anyway.
constexpr auto kStateWait = std::chrono::seconds(5);
// A stream that holds this much without a complete packet, or a server that has not taken
// this much of what a bot sent, ends the bot.
constexpr size_t kMaxUnparsedBytes = 1 << 20;
// Checked in Send against the bytes queued but not yet handed to a write.
constexpr size_t kMaxUnsentBytes = 4 << 20;
// Far past any Rudoze Vizo page: the answer is "clearLibScreen" alone.
constexpr int32_t kEmptyPetLibPage = 1000000;

// Walk keeps positions within [0, width] by [0, height], and walkers start 100 units inside each
// edge.
constexpr float kWorldWidth = 3600.0f;
constexpr float kWorldHeight = 1700.0f;
// Each position message moves kWalkSpeed / rate units; at rate 10 that is 15 units per message.
constexpr float kWalkSpeed = 150.0f;  // world units per second

// Act picks one line uniformly at random for each chat message.
const char* const kChatLines[] = {
    "hello everyone",
    "anyone want to trade potions?",
    "what a nice pet",
    "where is the flag for the bounce game?",
    "brb",
    "my tonic went up a grade",
    "see you by the pond",
    "how do I make a spotted pet?",
};

// Fractional milliseconds for the counters; 1500 microseconds gives 1.5.
double Milliseconds(BotClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}
}  // namespace

// Per-connection state; bots are heap-allocated so the references captured by asio handlers stay
// valid.
struct BotGroup::Bot {
    explicit Bot(asio::io_context& io) : socket(io) {}

    asio::ip::tcp::socket socket;
    // Passed to ParsePackets as the sender id, so DrainQueue can map each parsed packet back to
    // this bot through bots_.
    int32_t localIndex = 0;
    BotPlan plan;
    Phase phase = Phase::Waiting;
    // Login time is measured from here to "startPlaying".
    BotClock::time_point connectStartedAt;
    BotClock::time_point loggedInAt;
    bool stateComplete = false;  // every state message after "startPlaying" has arrived
    // Taken from the plan, and cleared in OnStateComplete when the bot has no farm pet to walk
    // with.
    bool walker = false;
    // Set when the farm-to-world move is sent and cleared when "leaveFarm" arrives, so OnFarm is
    // false in between.
    bool enteringWorld = false;
    bool inWorld = false;
    // True only while this bot is included in connectionsUp, so the gauge is decremented exactly
    // once.
    bool connectionCounted = false;
    // First valid slot reported by "getFarmPet"; -1 until then, and later reports are ignored.
    int32_t farmPetSlot = -1;
    // Item kind per inventory slot as last reported; 0 means empty to MovePotion.
    std::array<uint8_t, kInventorySlotCount> itemKinds{};

    // Bytes after the last complete packet, parsed again together with the next read.
    std::vector<uint8_t> unparsed;
    // New packets go to outbox while writing is held by the active async_write, which must not see
    // its buffer change.
    std::vector<uint8_t> outbox;
    std::vector<uint8_t> writing;
    bool writeActive = false;

    BotClock::time_point nextHeartbeat, nextPosition, nextProbe, nextChat, nextGazette, nextVizo;
    int32_t moveFrom = -1;  // the potion move waiting for its answer
    BotClock::time_point moveSentAt;
    // Send times in order; each answer is matched to the oldest pending request.
    std::deque<BotClock::time_point> petLibSent, gazetteSent;

    float x = 0.0f, y = 0.0f, heading = 0.0f;

    bool OnFarm() const { return phase == Phase::Playing && stateComplete && !inWorld && !enteringWorld; }
};

// Each plan becomes one bot whose localIndex equals its position in bots_.
BotGroup::BotGroup(const BotOptions& options, asio::ip::tcp::endpoint server, SwarmCounters& counters,
                   BotClock::time_point end, std::vector<BotPlan> plans, uint32_t seed)
    : options_(options), server_(std::move(server)), counters_(counters), end_(end), timer_(io_), random_(seed) {
    bots_.reserve(plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        auto bot = std::make_unique<Bot>(io_);
        bot->localIndex = static_cast<int32_t>(i);
        bot->plan = plans[i];
        bot->walker = plans[i].walker;
        bots_.push_back(std::move(bot));
    }
}

BotGroup::~BotGroup() = default;

// The first tick fires at once; io_.run() returns when no handler is left, which happens after
// Finish stops rearming the timer and closes sockets.
void BotGroup::Run() {
    timer_.expires_after(std::chrono::milliseconds(0));
    timer_.async_wait([this](const asio::error_code& error) {
        if (!error) OnTimer();
    });
    io_.run();
}

// Draws from [low, high) with the group's seeded generator, so a given seed repeats the same
// choices.
double BotGroup::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
}

BotClock::duration BotGroup::Seconds(double seconds) const {
    return std::chrono::duration_cast<BotClock::duration>(std::chrono::duration<double>(seconds));
}

// stopped_ counts bots that reached Closed, so the group finishes early when every bot has
// stopped.
void BotGroup::OnTimer() {
    const BotClock::time_point now = BotClock::now();
    if (now >= end_ || stopped_ == static_cast<int32_t>(bots_.size())) {
        Finish();
        return;
    }
    for (auto& bot : bots_) {
        if (bot->phase == Phase::Waiting && now >= bot->plan.startAt) StartConnect(*bot);
        if (bot->phase != Phase::Playing) continue;
        // "money" ends the login state; a server that never sends it still gets a playing bot.
        if (!bot->stateComplete && now - bot->loggedInAt > kStateWait) OnStateComplete(*bot, now);
        if (bot->stateComplete) Act(*bot, now);
    }
    // The next tick comes one period after this scan began, but at least 1 ms after it ended; a 15
    // ms scan thus leaves a 1 ms gap rather than back-to-back ticks.
    timer_.expires_at(std::max(now + kTimerPeriod, BotClock::now() + std::chrono::milliseconds(1)));
    timer_.async_wait([this](const asio::error_code& error) {
        if (!error) OnTimer();
    });
}

// The handler ignores its result if the group finished or the bot was stopped while connecting.
void BotGroup::StartConnect(Bot& bot) {
    bot.phase = Phase::Connecting;
    bot.connectStartedAt = BotClock::now();
    bot.socket.async_connect(server_, [this, &bot](const asio::error_code& error) {
        if (finished_ || bot.phase != Phase::Connecting) return;
        if (error) {
            Stop(bot, "connect failed: " + error.message());
            return;
        }
        asio::error_code ignored;
        bot.socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Non-blocking mode lets read_some in OnReadable return would_block instead of waiting for
        // data.
        bot.socket.non_blocking(true, ignored);
        bot.phase = Phase::AwaitConnected;
        bot.connectionCounted = true;
        counters_.connectionsUp.fetch_add(1);
        WaitReadable(bot);
    });
}

// Waits for readability without a buffer; OnReadable then reads into the shared readBuffer_.
void BotGroup::WaitReadable(Bot& bot) {
    bot.socket.async_wait(asio::ip::tcp::socket::wait_read,
                          [this, &bot](const asio::error_code& error) { OnReadable(bot, error); });
}

void BotGroup::OnReadable(Bot& bot, const asio::error_code& error) {
    if (finished_ || bot.phase == Phase::Closed) return;
    if (error) {
        Stop(bot, error.message());
        return;
    }
    // A few reads per wake-up at most, so that one busy connection does not starve the rest.
    for (int round = 0; round < 4; ++round) {
        asio::error_code readError;
        const size_t count = bot.socket.read_some(asio::buffer(readBuffer_), readError);
        if (readError == asio::error::would_block || readError == asio::error::try_again) break;
        if (readError == asio::error::eof) {
            Stop(bot, "closed by the server");
            return;
        }
        if (readError) {
            Stop(bot, readError.message());
            return;
        }
        Consume(bot, readBuffer_.data(), count);
        if (bot.phase == Phase::Closed) return;
        // A read that did not fill the buffer suggests nothing more is waiting, so the bot goes
        // back to waiting.
        if (count < readBuffer_.size()) break;
    }
    WaitReadable(bot);
}

// With no leftovers the read buffer is parsed in place and only the tail is copied; e.g. 100 bytes
// of which packets take 80 leave 20, and a following 50-byte read is parsed as 70 bytes together.
void BotGroup::Consume(Bot& bot, const uint8_t* bytes, size_t count) {
    counters_.bytesReceived.fetch_add(static_cast<int64_t>(count));
    // The parser keeps an incomplete packet at the end for the next read.
    if (bot.unparsed.empty()) {
        const int32_t parsed = ParsePackets(kClientSide, bytes, static_cast<int32_t>(count), fifo_, bot.localIndex);
        if (static_cast<size_t>(parsed) < count) bot.unparsed.assign(bytes + parsed, bytes + count);
    } else {
        bot.unparsed.insert(bot.unparsed.end(), bytes, bytes + count);
        const int32_t parsed = ParsePackets(kClientSide, bot.unparsed.data(), static_cast<int32_t>(bot.unparsed.size()),
                                            fifo_, bot.localIndex);
        bot.unparsed.erase(bot.unparsed.begin(), bot.unparsed.begin() + parsed);
    }
    DrainQueue();
    // Checked after draining, since Handle may already have stopped the bot.
    if (bot.phase != Phase::Closed && bot.unparsed.size() > kMaxUnparsedBytes) {
        Stop(bot, "stream without a complete packet");
    }
}

// Each packet is a header of kPacketHeaderSize bytes, with a little-endian int at offset 12 that
// must be 0, then a payload starting with a 4-byte message id followed by the fields; packets too
// short for the id are skipped.
void BotGroup::DrainQueue() {
    ReceivedPacket entry;
    while (fifo_.Pop(entry)) {
        const QueuedPacket& packet = entry.packet;
        if (entry.senderId < 0 || entry.senderId >= static_cast<int32_t>(bots_.size())) continue;
        Bot& bot = *bots_[static_cast<size_t>(entry.senderId)];
        if (bot.phase == Phase::Closed || packet.Length() < kPacketHeaderSize + 4) continue;
        const int32_t recipients = ReadLittleInt(packet.Data() + 12);
        if (recipients != 0) {
            DebugPrintLine("Client Error: Invalid message size ... dropping.");
            continue;
        }
        const uint8_t* payload = packet.Data() + kPacketHeaderSize;
        const int32_t length = packet.Length() - kPacketHeaderSize;
        counters_.messagesReceived.fetch_add(1);
        Handle(bot, static_cast<MessageId>(ReadLittleInt(payload)), payload + 4, length - 4);
    }
}

// The fields lambda copies the field bytes into a NetMessage positioned at its start, built only
// for the messages that parse fields.
void BotGroup::Handle(Bot& bot, MessageId id, const uint8_t* fieldBytes, int32_t length) {
    const BotClock::time_point now = BotClock::now();
    const auto fields = [&] {
        NetMessage message(length);
        message.WriteBytes(fieldBytes, length);
        message.Seek(0);
        return message;
    };
    switch (id) {
        case kMsgConnected:
            if (bot.phase == Phase::AwaitConnected) {
                char name[32];
                // The login name is the prefix followed by the bot number padded to five digits,
                // e.g. prefix "bot" and number 42 give "bot00042", truncated to 31 characters.
                std::snprintf(name, sizeof name, "%s%05d", options_.prefix.c_str(), static_cast<int>(bot.plan.number));
                Send(bot, Encode(NamePassMessage{.name = name, .password = options_.password}));
                // The phase check means a repeated "connected" sends no second login.
                bot.phase = Phase::LoggingIn;
            }
            break;
        case kMsgStartPlaying:
            if (bot.phase == Phase::LoggingIn) {
                bot.phase = Phase::Playing;
                bot.loggedInAt = now;
                counters_.loginsDone.fetch_add(1);
                counters_.AddLoginTime(Milliseconds(now - bot.connectStartedAt));
            }
            break;
        case kMsgGetFarmPet: {
            NetMessage message = fields();
            GetFarmPetMessage pet;
            const bool read = pet.Read(message);
            // Only the first in-range slot is kept, so later pet reports do not change which pet
            // the bot walks with.
            if (read && pet.slot >= 0 && pet.slot < kFarmPetSlotCount && bot.farmPetSlot < 0) {
                bot.farmPetSlot = pet.slot;
            }
            break;
        }
        case kMsgMoney:
            // "money" closes the state that follows "startPlaying".
            if (bot.phase == Phase::Playing && !bot.stateComplete) OnStateComplete(bot, now);
            break;
        case kMsgInventoryChange: {
            NetMessage message = fields();
            InventoryChangeMessage change;
            const auto outside = [](const InventoryEntry& entry) {
                return entry.slot < 0 || entry.slot >= kInventorySlotCount;
            };
            if (!change.Read(message) || std::any_of(change.entries.begin(), change.entries.end(), outside)) {
                DebugPrintLine("Client Error: bad inventoryChange for bot %d", static_cast<int>(bot.plan.number));
                break;
            }
            // A replace change clears every slot before its entries are applied; otherwise only
            // the listed slots change.
            const bool replace = change.replace == 1;
            if (replace) bot.itemKinds.fill(0);
            for (const InventoryEntry& entry : change.entries) {
                bot.itemKinds[static_cast<size_t>(entry.slot)] = static_cast<uint8_t>(entry.item.kind_);
            }
            // A move is answered with the emptied slot first, then the filled one.
            if (!replace && bot.moveFrom >= 0 && !change.entries.empty() &&
                change.entries.front().slot == bot.moveFrom && !change.entries.front().item.IsOccupied()) {
                // Counted only when the first entry is the move's source slot and it is now empty.
                counters_.AddRoundTrip(TimedPair::InvMove, Milliseconds(now - bot.moveSentAt));
                bot.moveFrom = -1;
            }
            break;
        }
        case kMsgLeaveFarm:
            // The guard keeps the inWorld gauge from counting a bot twice; setting nextPosition to
            // now sends the first position on the next tick.
            if (!bot.inWorld) {
                bot.inWorld = true;
                bot.enteringWorld = false;
                counters_.inWorld.fetch_add(1);
                bot.nextPosition = now;
            }
            break;
        case kMsgLeaveWorld:
            if (bot.inWorld) {
                bot.inWorld = false;
                counters_.inWorld.fetch_sub(1);
            }
            break;
        case kMsgClearLibScreen:
            // An answer with no pending request is ignored rather than timed.
            if (!bot.petLibSent.empty()) {
                counters_.AddRoundTrip(TimedPair::PetLib, Milliseconds(now - bot.petLibSent.front()));
                bot.petLibSent.pop_front();
            }
            break;
        case kMsgGazettePage:
            if (!bot.gazetteSent.empty()) {
                counters_.AddRoundTrip(TimedPair::Gazette, Milliseconds(now - bot.gazetteSent.front()));
                bot.gazetteSent.pop_front();
            }
            break;
        case kMsgDisconnectOrder: {
            NetMessage message = fields();
            DisconnectOrderMessage order;
            order.Read(message);  // a short order reads as code 0
            const int32_t code = order.code;
            char reason[96];
            std::snprintf(reason, sizeof reason, "disconnectOrder %d (%s)", static_cast<int>(code),
                          DisconnectCodeText(code));
            // A disconnect order received while logging in counts as a refusal instead of a
            // disconnect.
            Stop(bot, reason, bot.phase == Phase::LoggingIn);
            break;
        }
        case kMsgClose:
            Stop(bot, "the server sent close");
            break;
        default:
            break;
    }
}

// Random first offsets spread the bots' first actions; with heartbeatSeconds 30 the first
// heartbeat falls anywhere in the next 30 seconds.
void BotGroup::OnStateComplete(Bot& bot, BotClock::time_point now) {
    bot.stateComplete = true;
    bot.nextHeartbeat = now + Seconds(Uniform(0.0, options_.heartbeatSeconds));
    bot.nextProbe = now + Seconds(Uniform(0.0, std::max(options_.probeSeconds, 0.001)));
    bot.nextChat = now + Seconds(Uniform(0.0, 2.0 * options_.chatSeconds));
    bot.nextGazette = now + Seconds(Uniform(0.0, options_.gazetteSeconds));
    bot.nextVizo = now + Seconds(Uniform(0.0, options_.vizoSeconds));
    if (!bot.walker) return;
    if (bot.farmPetSlot < 0) {
        // Nothing to walk with: the bot stays on its farm.
        bot.walker = false;
        counters_.walkersWithoutPet.fetch_add(1);
        return;
    }
    // A random start position at least 100 units from every edge and a random heading in radians.
    bot.x = static_cast<float>(Uniform(100.0, kWorldWidth - 100.0));
    bot.y = static_cast<float>(Uniform(100.0, kWorldHeight - 100.0));
    bot.heading = static_cast<float>(Uniform(0.0, 2.0 * std::numbers::pi));
    bot.enteringWorld = true;
    // The bot counts as in the world only once "leaveFarm" arrives; until then enteringWorld keeps
    // OnFarm false.
    Send(bot, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = bot.farmPetSlot}));
}

// Heartbeats always run; every other activity runs only when its interval option is positive.
void BotGroup::Act(Bot& bot, BotClock::time_point now) {
    if (now >= bot.nextHeartbeat) {
        Send(bot, Encode(SHeartbeatMessage{}));
        bot.nextHeartbeat = now + Seconds(options_.heartbeatSeconds);
    }
    if (bot.inWorld && now >= bot.nextPosition) Walk(bot, now);
    if (options_.probeSeconds > 0.0 && now >= bot.nextProbe) {
        MovePotion(bot, now);
        bot.nextProbe = now + Seconds(options_.probeSeconds);
    }
    if (options_.chatSeconds > 0.0 && now >= bot.nextChat) {
        const size_t line = std::uniform_int_distribution<size_t>(0, std::size(kChatLines) - 1)(random_);
        Send(bot, Encode(SchatMessage{.line = kChatLines[line]}));
        // Later chat gaps vary between half and one and a half times chatSeconds; 20 seconds gives
        // 10 to 30.
        bot.nextChat = now + Seconds(Uniform(0.5, 1.5) * options_.chatSeconds);
    }
    if (options_.gazetteSeconds > 0.0 && now >= bot.nextGazette) {
        if (bot.gazetteSent.size() < kMaxOutstandingRequests) {
            // Only the newest article: at most one "gazettePage" answers each request.
            Send(bot, Encode(RequestGazetteMessage{.all = 0}));
            bot.gazetteSent.push_back(now);
        }
        bot.nextGazette = now + Seconds(options_.gazetteSeconds);
    }
    // The Rudoze Vizo is only open on the farm (a world player asking would be disconnected).
    if (options_.vizoSeconds > 0.0 && now >= bot.nextVizo) {
        if (bot.OnFarm() && bot.petLibSent.size() < kMaxOutstandingRequests) {
            // Alternately the first page and an empty one (past the end: only "clearLibScreen").
            const int32_t first = std::uniform_int_distribution<int>(0, 1)(random_) ? 0 : kEmptyPetLibPage;
            Send(bot, Encode(RequestPetLibMessage{.first = first}));
            bot.petLibSent.push_back(now);
        }
        bot.nextVizo = now + Seconds(options_.vizoSeconds);
    }
    // Requests older than kAnswerTimeout are checked on every call, whether or not anything was
    // sent.
    ExpireRequests(bot, now);
}

// Heading 0 moves toward smaller y; on each step there is a 5% chance to turn by up to 1.5 radians
// either way.
void BotGroup::Walk(Bot& bot, BotClock::time_point now) {
    const float step = kWalkSpeed / static_cast<float>(options_.rate);
    if (Uniform(0.0, 1.0) < 0.05) bot.heading += static_cast<float>(Uniform(-1.5, 1.5));
    bot.x += step * std::sin(bot.heading);
    bot.y -= step * std::cos(bot.heading);
    // Turn back at the edges of the world.
    if (bot.x < 0.0f || bot.x > kWorldWidth) {
        // Negating the heading flips the sign of its sine, so only the x direction reverses.
        bot.heading = -bot.heading;
        bot.x = std::clamp(bot.x, 0.0f, kWorldWidth);
    }
    if (bot.y < 0.0f || bot.y > kWorldHeight) {
        // pi minus the heading keeps the sine and flips the cosine, so only the y direction
        // reverses.
        bot.heading = std::numbers::pi_v<float> - bot.heading;
        bot.y = std::clamp(bot.y, 0.0f, kWorldHeight);
    }
    Send(bot, Encode(WorldPosMessage{.x = bot.x, .y = bot.y}));
    // Advancing from the previous time rather than from now keeps the average rate despite tick
    // jitter; at rate 10 the steps are 100 ms apart.
    bot.nextPosition += Seconds(1.0 / options_.rate);
    // A bot that fell behind (a busy thread) starts its rhythm anew instead of bursting.
    if (bot.nextPosition < now - std::chrono::seconds(1)) bot.nextPosition = now + Seconds(1.0 / options_.rate);
}

// Picks a random occupied board slot and a random empty one; nothing is sent if either set is
// empty or a move is pending.
void BotGroup::MovePotion(Bot& bot, BotClock::time_point now) {
    if (bot.moveFrom >= 0) return;  // the previous move is still on its way
    int32_t occupied[kBoardSlotCount], empty[kBoardSlotCount];
    int32_t occupiedCount = 0, emptyCount = 0;
    for (int32_t slot = 0; slot < kBoardSlotCount; ++slot) {
        if (bot.itemKinds[static_cast<size_t>(slot)] > 0) {
            occupied[occupiedCount++] = slot;
        } else {
            empty[emptyCount++] = slot;
        }
    }
    if (occupiedCount == 0 || emptyCount == 0) return;
    const int32_t from = occupied[std::uniform_int_distribution<int32_t>(0, occupiedCount - 1)(random_)];
    const int32_t to = empty[std::uniform_int_distribution<int32_t>(0, emptyCount - 1)(random_)];
    Send(bot, Encode(InvMoveMessage{.from = from, .to = to}));
    bot.moveFrom = from;
    bot.moveSentAt = now;
}

// Each request unanswered after kAnswerTimeout is counted and dropped; a move answer arriving
// after that is no longer timed.
void BotGroup::ExpireRequests(Bot& bot, BotClock::time_point now) {
    if (bot.moveFrom >= 0 && now - bot.moveSentAt > kAnswerTimeout) {
        counters_.unanswered[static_cast<int>(TimedPair::InvMove)].fetch_add(1);
        bot.moveFrom = -1;
    }
    const auto expire = [&](std::deque<BotClock::time_point>& sent, TimedPair pair) {
        while (!sent.empty() && now - sent.front() > kAnswerTimeout) {
            counters_.unanswered[static_cast<int>(pair)].fetch_add(1);
            sent.pop_front();
        }
    };
    expire(bot.petLibSent, TimedPair::PetLib);
    expire(bot.gazetteSent, TimedPair::Gazette);
}

// Bytes are counted when queued, header included, not when the socket takes them.
void BotGroup::Send(Bot& bot, const NetMessage& message) {
    if (bot.phase == Phase::Closed || finished_) return;
    AppendPacket(bot.outbox, kPacketKindToServer, message.Data(), message.Length());
    counters_.messagesSent.fetch_add(1);
    counters_.bytesSent.fetch_add(kPacketHeaderSize + message.Length());
    if (bot.outbox.size() > kMaxUnsentBytes) {
        Stop(bot, "the server does not take what the bot sends");
        return;
    }
    if (!bot.writeActive) StartWrite(bot);
}

// Swapping hands the outbox contents to writing and gives the outbox the old, cleared buffer to
// fill.
void BotGroup::StartWrite(Bot& bot) {
    bot.writing.clear();
    bot.writing.swap(bot.outbox);
    bot.writeActive = true;
    asio::async_write(bot.socket, asio::buffer(bot.writing), [this, &bot](const asio::error_code& error, size_t) {
        // Cleared first so a later Send can start a new write; any packets queued meanwhile are
        // written here.
        bot.writeActive = false;
        if (finished_ || bot.phase == Phase::Closed) return;
        if (error) {
            Stop(bot, error.message());
            return;
        }
        if (!bot.outbox.empty()) StartWrite(bot);
    });
}

// Only the first call for a bot counts and closes; pending handlers see phase Closed and return.
void BotGroup::Stop(Bot& bot, const std::string& reason, bool refused) {
    if (bot.phase == Phase::Closed || finished_) return;
    if (refused) {
        counters_.AddRefusal(reason);
    } else {
        counters_.AddDisconnect(reason);
    }
    CloseSocket(bot);
    bot.phase = Phase::Closed;
    ++stopped_;
}

// Gauges are lowered before closing; shutdown and close errors are ignored, and closing ends the
// bot's pending async operations.
void BotGroup::CloseSocket(Bot& bot) {
    if (bot.inWorld) {
        bot.inWorld = false;
        counters_.inWorld.fetch_sub(1);
    }
    if (bot.connectionCounted) {
        bot.connectionCounted = false;
        counters_.connectionsUp.fetch_sub(1);
    }
    asio::error_code ignored;
    bot.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    bot.socket.close(ignored);
}

// finished_ is set first so Send, Stop and the pending handlers do nothing, and the end counts are
// read before CloseSocket lowers the gauges.
void BotGroup::Finish() {
    finished_ = true;
    for (auto& bot : bots_) {
        if (bot->phase == Phase::Playing) ++playingAtEnd_;
        if (bot->connectionCounted) ++connectedAtEnd_;
        if (bot->inWorld) ++inWorldAtEnd_;
        if (bot->phase != Phase::Closed) CloseSocket(*bot);
    }
}
