// The bot swarm against a stand-in server on loopback: logins, walking, heartbeats, timed
// requests, refusals and disconnects, split packets, and the program's exit status.

#include <gtest/gtest.h>

#include <asio.hpp>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/message_names.h"
#include "tests/bots/fake_game_server.h"
#include "tools/bots/bot_options.h"
#include "tools/bots/bot_swarm.h"
#include "tools/bots/latency_samples.h"

namespace {
// Short periods make each timed activity fire several times within a run of a few seconds. World 0
// keeps every bot on its farm unless a test raises it, and the prefix "t" gives names such as
// t00000.
BotOptions QuickOptions(uint16_t port, int32_t bots, double seconds) {
    BotOptions options;
    options.port = port;
    options.bots = bots;
    options.seconds = seconds;
    options.prefix = "t";
    options.quiet = true;
    options.world = 0.0;
    options.heartbeatSeconds = 0.5;
    options.probeSeconds = 0.2;
    options.chatSeconds = 0.5;
    options.gazetteSeconds = 0.5;
    options.vizoSeconds = 0.5;
    return options;
}

// Uses find, not operator[], because the record is const; an id that never arrived counts as zero.
int32_t Count(const FakeConnectionRecord& record, MessageId id) {
    const auto found = record.received.find(id);
    return found == record.received.end() ? 0 : found->second;
}

// The stand-in reads the last bytes a moment after the bots have closed.
std::vector<FakeConnectionRecord> SettledConnections(const FakeGameServer& server, int64_t expectedMessages) {
    std::vector<FakeConnectionRecord> connections;
    // Polls up to 50 times, 20 ms apart, about one second in all, until the server has counted at
    // least the messages the bots sent. If it never catches up, the last snapshot is still
    // returned, so the caller's assertions show the shortfall.
    for (int attempt = 0; attempt < 50; ++attempt) {
        connections = server.Connections();
        int64_t total = 0;
        for (const auto& connection : connections) {
            for (const auto& [id, count] : connection.received) total += count;
        }
        if (total >= expectedMessages) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return connections;
}

// exitStatus stays -1 when popen fails or the program does not exit normally.
struct ProgramRun {
    int exitStatus = -1;
    std::vector<std::string> lines;
};

ProgramRun RunProgram(const std::string& arguments) {
    ProgramRun run;
    // stderr is merged into the pipe, so progress and summary lines are captured in the order the
    // program printed them.
    const std::string command = std::string(WENLOW_BINARY_DIR) + "/bin/wenlow-bots " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char line[2048];
    // A line longer than 2047 characters would come back as several entries. Only a trailing
    // newline is stripped.
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        run.lines.push_back(text);
    }
    // pclose returns a wait status, which is decoded like one from waitpid.
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}  // namespace

TEST(BotOptionsTest, AcceptsGoodValuesAndRefusesBadOnes) {
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
    };
    // Eight-character "secret12" is accepted while nine-character "ninechars" is refused. Starting
    // at 99990, twenty bots would number up to 100009. Both "--threads 3" and a bare "--seconds"
    // with no value must be refused.
    const std::vector<Case> cases = {
        {{"--host", "10.0.0.1", "--port", "4443", "--bots", "5000", "--world", "0.2", "--seconds", "600", "--rate", "5"},
         true},
        {{"--threads", "2", "--login-rate", "500", "--prefix", "load", "--password", "secret12", "--quiet"}, true},
        {{"--world", "1.5"}, false},
        {{"--world", "-0.1"}, false},
        {{"--bots", "0"}, false},
        {{"--bots", "12.5"}, false},
        {{"--port", "70000"}, false},
        {{"--threads", "3"}, false},
        {{"--rate", "0"}, false},
        {{"--password", "ninechars"}, false},
        {{"--prefix", "../x"}, false},
        {{"--prefix", "a/b"}, false},
        {{"--first", "99990", "--bots", "20"}, false},
        {{"--seconds"}, false},
        {{"--frobnicate", "1"}, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"wenlow-bots"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        BotOptions options;
        std::string message;
        bool help = false;
        // On a mismatch, the first flag, its value and the parser's message are printed.
        EXPECT_EQ(ParseBotOptions(static_cast<int>(argv.size()), argv.data(), options, message, help), c.ok)
            << c.arguments.front() << " " << (c.arguments.size() > 1 ? c.arguments[1] : "") << ": " << message;
        if (c.ok) continue;
        // Every refused case must also explain itself in message.
        EXPECT_FALSE(message.empty());
    }

    // Re-parses the first accepted case to check that each value lands in its field.
    std::vector<const char*> argv = {"wenlow-bots", "--host", "10.0.0.1", "--port", "4443", "--bots", "5000",
                                     "--world", "0.2", "--seconds", "600", "--rate", "5"};
    BotOptions options;
    std::string message;
    bool help = false;
    ASSERT_TRUE(ParseBotOptions(static_cast<int>(argv.size()), argv.data(), options, message, help));
    EXPECT_EQ(options.host, "10.0.0.1");
    EXPECT_EQ(options.port, 4443);
    EXPECT_EQ(options.bots, 5000);
    EXPECT_DOUBLE_EQ(options.world, 0.2);
    EXPECT_DOUBLE_EQ(options.seconds, 600.0);
    EXPECT_DOUBLE_EQ(options.rate, 5.0);
}

// Nearest rank over 1..200 added in descending order, so the samples must be sorted. The median is
// rank ceil(0.5*200)=100, giving 100, and p99 is rank ceil(0.99*200)=198, giving 198. An empty set
// summarizes to count 0.
TEST(LatencySamplesTest, NearestRankPercentiles) {
    LatencySamples samples;
    EXPECT_EQ(samples.Summarize().count, 0);
    for (int i = 200; i >= 1; --i) samples.Add(i);
    LatencySummary summary = samples.Summarize();
    EXPECT_EQ(summary.count, 200);
    EXPECT_DOUBLE_EQ(summary.medianMs, 100.0);
    EXPECT_DOUBLE_EQ(summary.p99Ms, 198.0);
    EXPECT_DOUBLE_EQ(summary.maxMs, 200.0);

    // With a single sample, every percentile is that sample.
    LatencySamples one;
    one.Add(7.5);
    summary = one.Summarize();
    EXPECT_DOUBLE_EQ(summary.medianMs, 7.5);
    EXPECT_DOUBLE_EQ(summary.p99Ms, 7.5);
}

// Twenty bots with world 0.25 plan 20 × 0.25 = 5 walkers, the count checked below.
TEST(BotSwarmTest, PlaysEveryActivityAgainstAServer) {
    FakeGameServer server;
    BotOptions options = QuickOptions(server.Port(), 20, 3.0);
    options.world = 0.25;
    options.rate = 10.0;
    options.threads = 2;
    const SwarmResult result = RunSwarm(options, nullptr);

    EXPECT_EQ(result.exitStatus, 0) << result.summaryLine;
    EXPECT_EQ(result.loginsDone, 20);
    EXPECT_EQ(result.playingAtEnd, 20);
    EXPECT_EQ(result.connectedAtEnd, 20);
    EXPECT_EQ(result.walkersPlanned, 5);
    EXPECT_EQ(result.inWorldAtEnd, 5);
    EXPECT_EQ(result.disconnects, 0);
    EXPECT_TRUE(result.reasons.empty());
    EXPECT_EQ(result.summaryLine.rfind("PASS: 20 of 20 bots logged in", 0), 0u) << result.summaryLine;

    // Waits until the server has counted everything the swarm sent, so the per-connection counts
    // are complete.
    const std::vector<FakeConnectionRecord> connections = SettledConnections(server, result.messagesSent);
    // The streamed front() is only evaluated when the expectation fails, that is when faults is
    // non-empty.
    EXPECT_TRUE(server.Faults().empty()) << server.Faults().front();
    ASSERT_EQ(connections.size(), 20u);
    std::set<std::string> names;
    int32_t walkers = 0, chats = 0;
    int64_t total = 0;
    for (const FakeConnectionRecord& connection : connections) {
        names.insert(connection.name);
        EXPECT_EQ(Count(connection, kMsgNamePass), 1);
        // A 3-second run with a 0.5-second heartbeat leaves room for at least 3 heartbeats after
        // login.
        EXPECT_GE(Count(connection, kMsgSHeartbeat), 3) << connection.name;
        EXPECT_GE(Count(connection, kMsgInvMove), 5) << connection.name;
        EXPECT_GE(Count(connection, kMsgRequestGazette), 2) << connection.name;
        chats += Count(connection, kMsgSchat);
        if (connection.inWorld) {
            ++walkers;
            // About ten reports a second once in the world; the Rudoze Vizo is never asked for there.
            EXPECT_GE(Count(connection, kMsgWorldPos), 15) << connection.name;
            EXPECT_LE(Count(connection, kMsgWorldPos), 31) << connection.name;
        } else {
            EXPECT_EQ(Count(connection, kMsgWorldPos), 0);
            // Bots that stay on the farm must ask for the pet library. Walkers never do, and the
            // server treats such a request from the world as a fault.
            EXPECT_GE(Count(connection, kMsgRequestPetLib), 2) << connection.name;
        }
        for (const auto& [id, count] : connection.received) total += count;
    }
    EXPECT_EQ(walkers, 5);
    EXPECT_GT(chats, 20);
    EXPECT_EQ(names.size(), 20u);
    // Names are the prefix plus a five-digit number, t00000 through t00019, all distinct.
    EXPECT_TRUE(names.count("t00000") && names.count("t00019"));
    // Every message the swarm counted as sent reached the server.
    EXPECT_EQ(total, result.messagesSent);

    const LatencySummary& moves = result.roundTrips[static_cast<int>(TimedPair::InvMove)];
    EXPECT_GE(moves.count, 100);
    EXPECT_GT(moves.maxMs, 0.0);
    // Percentiles must be ordered, median ≤ p99 ≤ max.
    EXPECT_LE(moves.medianMs, moves.p99Ms);
    EXPECT_LE(moves.p99Ms, moves.maxMs);
    EXPECT_EQ(result.unanswered[static_cast<int>(TimedPair::InvMove)], 0);
    EXPECT_GT(result.roundTrips[static_cast<int>(TimedPair::PetLib)].count, 0);
    EXPECT_GT(result.roundTrips[static_cast<int>(TimedPair::Gazette)].count, 0);
    EXPECT_EQ(result.loginTimes.count, 20);
}

// t00002 is refused with name taken, code 4, and t00001 is closed 0.5 s after login. Of 4 bots, 3
// log in and 1 is refused, and one of the 3 is later dropped, so 2 are playing at the end.
TEST(BotSwarmTest, RefusalsAndDisconnectsFailTheRunWithTheirReasons) {
    FakeServerSettings settings;
    settings.refusedNames = {"t00002"};
    settings.dropName = "t00001";
    settings.dropAfterSeconds = 0.5;
    FakeGameServer server(settings);
    const SwarmResult result = RunSwarm(QuickOptions(server.Port(), 4, 2.0), nullptr);

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.loginsDone, 3);
    EXPECT_EQ(result.loginsRefused, 1);
    EXPECT_EQ(result.disconnects, 1);
    EXPECT_EQ(result.playingAtEnd, 2);
    const std::map<std::string, int64_t> expected = {{"refused: disconnectOrder 4 (account name taken)", 1},
                                                     {"disconnected: closed by the server", 1}};
    EXPECT_EQ(result.reasons, expected);
    EXPECT_EQ(result.summaryLine.rfind("FAIL: 3 of 4 bots logged in, 1 refused, 1 disconnected", 0), 0u)
        << result.summaryLine;
}

// The server sends every packet in 7-byte pieces 1 ms apart. World 1.0 makes all 3 bots walkers,
// so the split bytes must also carry them into the world.
TEST(BotSwarmTest, PacketsSplitIntoSmallPiecesStillLogIn) {
    FakeServerSettings settings;
    settings.trickleBytes = 7;
    FakeGameServer server(settings);
    BotOptions options = QuickOptions(server.Port(), 3, 3.0);
    options.world = 1.0;
    const SwarmResult result = RunSwarm(options, nullptr);
    EXPECT_EQ(result.exitStatus, 0) << result.summaryLine;
    EXPECT_EQ(result.inWorldAtEnd, 3);
    EXPECT_GT(result.roundTrips[static_cast<int>(TimedPair::InvMove)].count, 0);
    EXPECT_TRUE(server.Faults().empty());
}

// World 0.5 of 4 plans 2 walkers. With no starting pet, neither may leave the farm, and the run
// still passes.
TEST(BotSwarmTest, WalkersWithoutAPetStayOnTheirFarm) {
    FakeServerSettings settings;
    settings.giveStartingPet = false;
    FakeGameServer server(settings);
    BotOptions options = QuickOptions(server.Port(), 4, 1.5);
    options.world = 0.5;
    const SwarmResult result = RunSwarm(options, nullptr);
    EXPECT_EQ(result.exitStatus, 0) << result.summaryLine;
    EXPECT_EQ(result.walkersWithoutPet, 2);
    EXPECT_EQ(result.inWorldAtEnd, 0);
    EXPECT_TRUE(server.Faults().empty()) << server.Faults().front();
}

// Binds a free port and releases it when the block ends, so nothing listens there. The run is
// allowed 20 s but must end well before 10 s, with all 3 failures grouped under one reason.
TEST(BotSwarmTest, NoServerEndsTheRunEarlyWithConnectFailures) {
    uint16_t port = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        port = probe.local_endpoint().port();
    }
    const auto started = std::chrono::steady_clock::now();
    const SwarmResult result = RunSwarm(QuickOptions(port, 3, 20.0), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.loginsDone, 0);
    ASSERT_EQ(result.reasons.size(), 1u);
    EXPECT_EQ(result.reasons.begin()->first.rfind("disconnected: connect failed", 0), 0u) << result.reasons.begin()->first;
    EXPECT_EQ(result.reasons.begin()->second, 3);
}

// With prefix "bad", the bots are bad00000 to bad00002, and only bad00001 is refused. Bad options
// exit with 2, and --help exits with 0.
TEST(WenlowBotsProgramTest, ExitStatusAndLastLine) {
    FakeServerSettings settings;
    settings.refusedNames = {"bad00001"};
    FakeGameServer server(settings);
    const std::string common = "--port " + std::to_string(server.Port()) + " --bots 3 --seconds 1.5 --report 0.5 ";

    const ProgramRun good = RunProgram(common + "--prefix good");
    EXPECT_EQ(good.exitStatus, 0);
    ASSERT_FALSE(good.lines.empty());
    EXPECT_EQ(good.lines.back().rfind("PASS: 3 of 3 bots logged in", 0), 0u) << good.lines.back();
    // With --report 0.5 over 1.5 s, a progress line comes before the summary.
    EXPECT_EQ(good.lines.front().rfind("[", 0), 0u) << good.lines.front();  // a progress line

    const ProgramRun refused = RunProgram(common + "--prefix bad");
    EXPECT_EQ(refused.exitStatus, 1);
    ASSERT_FALSE(refused.lines.empty());
    EXPECT_EQ(refused.lines.back().rfind("FAIL: 2 of 3 bots logged in, 1 refused", 0), 0u) << refused.lines.back();

    EXPECT_EQ(RunProgram("--world 2").exitStatus, 2);
    EXPECT_EQ(RunProgram("--help").exitStatus, 0);
}
