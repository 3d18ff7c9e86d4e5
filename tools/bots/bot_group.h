#pragma once
// A group of bots served by one network thread: one io_context, one receive queue and one
// read buffer for all of them. A single 10 ms timer drives every bot's actions (connect,
// heartbeat, position reports, chat, potion moves, requests), so the cost per bot is a
// socket, its unsent and unparsed bytes, and a few numbers.

#include <asio.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/hash_name.h"
#include "net/receive_fifo.h"
#include "tools/bots/bot_messages.h"
#include "tools/bots/bot_options.h"
#include "tools/bots/swarm_counters.h"

using BotClock = std::chrono::steady_clock;

struct BotPlan {
    int32_t number = 0;  // the account number in the name
    bool walker = false;
    BotClock::time_point startAt;
};

class BotGroup {
public:
    BotGroup(const BotOptions& options, asio::ip::tcp::endpoint server, SwarmCounters& counters,
             BotClock::time_point end, std::vector<BotPlan> plans, uint32_t seed);
    ~BotGroup();
    BotGroup(const BotGroup&) = delete;
    BotGroup& operator=(const BotGroup&) = delete;

    // Runs the bots until the end time, or until every bot has stopped; then closes every
    // connection. Call once, on the group's own thread.
    void Run();

    // After Run: bots that were logged in when the run ended.
    int32_t PlayingAtEnd() const { return playingAtEnd_; }
    int32_t ConnectedAtEnd() const { return connectedAtEnd_; }
    int32_t InWorldAtEnd() const { return inWorldAtEnd_; }

private:
    enum class Phase { Waiting, Connecting, AwaitConnected, LoggingIn, Playing, Closed };
    struct Bot;

    void OnTimer();
    void StartConnect(Bot& bot);
    void WaitReadable(Bot& bot);
    void OnReadable(Bot& bot, const asio::error_code& error);
    void Consume(Bot& bot, const uint8_t* bytes, size_t count);
    void DrainQueue();
    void Handle(Bot& bot, MessageId id, const uint8_t* fields, int32_t length);
    void OnStateComplete(Bot& bot, BotClock::time_point now);
    void Act(Bot& bot, BotClock::time_point now);
    void Walk(Bot& bot, BotClock::time_point now);
    void MovePotion(Bot& bot, BotClock::time_point now);
    void ExpireRequests(Bot& bot, BotClock::time_point now);
    void Send(Bot& bot, const NetMessage& message);
    void StartWrite(Bot& bot);
    // Ends a bot before the end of the run. refused: the server turned its login down.
    void Stop(Bot& bot, const std::string& reason, bool refused = false);
    void CloseSocket(Bot& bot);
    void Finish();
    double Uniform(double low, double high);
    BotClock::duration Seconds(double seconds) const;

    const BotOptions& options_;
    asio::ip::tcp::endpoint server_;
    SwarmCounters& counters_;
    BotClock::time_point end_;
    asio::io_context io_;
    asio::steady_timer timer_;
    std::vector<std::unique_ptr<Bot>> bots_;
    ReceiveFifo fifo_{kReceiveFifoCapacity};
    std::array<uint8_t, 65536> readBuffer_{};
    std::mt19937 random_;
    bool finished_ = false;
    int32_t stopped_ = 0;
    int32_t playingAtEnd_ = 0;
    int32_t connectedAtEnd_ = 0;
    int32_t inWorldAtEnd_ = 0;
};
