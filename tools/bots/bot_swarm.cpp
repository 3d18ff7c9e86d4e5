/*
 * Runs the whole swarm: resolves the server, plans each bot's account number, walker role and
 * start time, deals the plans round-robin to one BotGroup per thread, and runs every group on its
 * own thread against one shared SwarmCounters. The calling thread polls every 20 ms and prints
 * progress lines from the counters until all groups have returned from Run. It then joins the
 * threads and folds the counters and each group's end-of-run figures into a SwarmResult, with a
 * PASS or FAIL line and an exit status of 0 or 1.
 */
#include "tools/bots/bot_swarm.h"

#include <asio.hpp>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "tools/bots/bot_group.h"

namespace {
// A literal address is used as is; otherwise a blocking IPv4 lookup on a temporary io_context
// takes the first result. On failure problem is set and endpoint is left untouched.
bool ResolveServer(const BotOptions& options, asio::ip::tcp::endpoint& endpoint, std::string& problem) {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(options.host, error);
    if (!error) {
        endpoint = asio::ip::tcp::endpoint(address, options.port);
        return true;
    }
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    const auto results = resolver.resolve(asio::ip::tcp::v4(), options.host, std::to_string(options.port), error);
    if (error || results.empty()) {
        problem = "cannot resolve '" + options.host + "': " + (error ? error.message() : "no address");
        return false;
    }
    endpoint = results.begin()->endpoint();
    return true;
}

// Spreads the walkers evenly over the bot numbers: floor(count * share) of them.
bool IsWalker(int32_t index, double share) {
    // kSlack lifts products that floating point rounds just below a whole number back onto it.
    // Example with share 0.2 over indexes 0..9: the floor rises only at index 4 (0.8 to 1.0) and
    // index 9 (1.8 to 2.0), so 2 of 10 bots walk. Share 0 gives no walkers and share 1 makes every
    // bot walk.
    constexpr double kSlack = 1e-9;
    return std::floor((index + 1) * share + kSlack) > std::floor(index * share + kSlack);
}

std::string RoundTripText(const LatencySummary& summary, const char* noun = "answers") {
    // An empty summary prints as "no answers" or "no logins" instead of zeros.
    if (summary.count == 0) return std::string("no ") + noun;
    char text[128];
    std::snprintf(text, sizeof text, "median %.2f ms, p99 %.2f ms, max %.2f ms (%lld %s)", summary.medianMs,
                  summary.p99Ms, summary.maxMs, static_cast<long long>(summary.count), noun);
    return text;
}

void PrintProgress(FILE* out, double elapsed, SwarmCounters& counters, int64_t sentPerSecond,
                   int64_t receivedPerSecond) {
    // The invMove figures come from TakePeriodRoundTrips; every other number is a running total
    // read from the atomic counters, apart from the two rates, which the caller works out.
    const LatencySummary moves = counters.TakePeriodRoundTrips(TimedPair::InvMove);
    char rtt[96] = "no answers";
    if (moves.count > 0) {
        std::snprintf(rtt, sizeof rtt, "median %.2f p99 %.2f max %.2f ms", moves.medianMs, moves.p99Ms, moves.maxMs);
    }
    std::fprintf(out,
                 "[%7.1f s] up %lld, logged in %lld, refused %lld, in world %lld, sent %lld/s, received %lld/s, "
                 "invMove rtt %s, disconnects %lld\n",
                 elapsed, static_cast<long long>(counters.connectionsUp.load()),
                 static_cast<long long>(counters.loginsDone.load()), static_cast<long long>(counters.loginsRefused.load()),
                 static_cast<long long>(counters.inWorld.load()), static_cast<long long>(sentPerSecond),
                 static_cast<long long>(receivedPerSecond), rtt, static_cast<long long>(counters.disconnects.load()));
    std::fflush(out);
}

void PrintSummary(FILE* out, const BotOptions& options, const SwarmResult& result) {
    // Guards a zero run length so the rates print as 0 rather than dividing by zero.
    const auto rate = [&](int64_t count) {
        return result.seconds > 0.0 ? static_cast<double>(count) / result.seconds : 0.0;
    };
    std::fprintf(out, "--- wenlow-bots summary: %d bots against %s port %u, %.1f s ---\n", static_cast<int>(result.bots),
                 options.host.c_str(), static_cast<unsigned>(options.port), result.seconds);
    std::fprintf(out, "connections up at the end: %lld\n", static_cast<long long>(result.connectedAtEnd));
    std::fprintf(out, "logins done: %lld, refused: %lld, logged in at the end: %lld; login time %s\n",
                 static_cast<long long>(result.loginsDone), static_cast<long long>(result.loginsRefused),
                 static_cast<long long>(result.playingAtEnd), RoundTripText(result.loginTimes, "logins").c_str());
    std::fprintf(out, "walkers: %d planned, %lld in the world at the end, %lld without a pet to walk with\n",
                 static_cast<int>(result.walkersPlanned), static_cast<long long>(result.inWorldAtEnd),
                 static_cast<long long>(result.walkersWithoutPet));
    std::fprintf(out, "messages sent: %lld (%.0f/s), received: %lld (%.0f/s)\n",
                 static_cast<long long>(result.messagesSent), rate(result.messagesSent),
                 static_cast<long long>(result.messagesReceived), rate(result.messagesReceived));
    for (int pair = 0; pair < kTimedPairCount; ++pair) {
        std::fprintf(out, "round trip %s: %s, %lld unanswered after 10 s\n", TimedPairName(static_cast<TimedPair>(pair)),
                     RoundTripText(result.roundTrips[pair]).c_str(), static_cast<long long>(result.unanswered[pair]));
    }
    std::fprintf(out, "disconnects: %lld\n", static_cast<long long>(result.disconnects));
    for (const auto& [reason, count] : result.reasons) {
        std::fprintf(out, "  %s: %lld\n", reason.c_str(), static_cast<long long>(count));
    }
    std::fprintf(out, "%s\n", result.summaryLine.c_str());
    std::fflush(out);
}
}  // namespace

SwarmResult RunSwarm(const BotOptions& options, FILE* out) {
    SwarmResult result;
    result.bots = options.bots;
    asio::ip::tcp::endpoint server;
    std::string problem;
    // On failure no group or thread is created; the result carries only the bot count and the FAIL
    // line.
    if (!ResolveServer(options, server, problem)) {
        result.summaryLine = "FAIL: " + problem;
        if (out) std::fprintf(out, "%s\n", result.summaryLine.c_str());
        return result;
    }

    const auto start = BotClock::now();
    // One end time is shared by every group and counts from start, so time spent logging in comes
    // out of the run length.
    const auto end = start + std::chrono::duration_cast<BotClock::duration>(std::chrono::duration<double>(options.seconds));
    // There are never more groups than bots, so each group gets at least one plan; e.g. --threads
    // 2 --bots 1 makes one group.
    const int32_t groupCount = std::min(options.threads, options.bots);
    std::vector<std::vector<BotPlan>> plans(static_cast<size_t>(groupCount));
    for (int32_t i = 0; i < options.bots; ++i) {
        BotPlan plan;
        plan.number = options.first + i;
        plan.walker = IsWalker(i, options.world);
        plan.startAt = start;
        if (options.loginRate > 0.0) {
            // Bot i starts i / loginRate seconds after start; at 4 per second, bot 10 starts 2.5 s
            // in.
            plan.startAt += std::chrono::duration_cast<BotClock::duration>(std::chrono::duration<double>(i / options.loginRate));
        }
        result.walkersPlanned += plan.walker ? 1 : 0;
        // Round-robin dealing: with two groups, even indexes go to group 0 and odd ones to group
        // 1, which splits the walkers and the staggered starts between them.
        plans[static_cast<size_t>(i % groupCount)].push_back(plan);
    }

    SwarmCounters counters;
    std::vector<std::unique_ptr<BotGroup>> groups;
    for (int32_t g = 0; g < groupCount; ++g) {
        // Each group's seed is a fixed constant plus its index, so each group gets its own random
        // sequence and that sequence is the same on every run.
        groups.push_back(std::make_unique<BotGroup>(options, server, counters, end, std::move(plans[static_cast<size_t>(g)]),
                                                    static_cast<uint32_t>(0x5EED + g)));
    }
    // Counts groups still inside Run; each thread decrements it after Run returns, and the polling
    // loop below stops when it reaches zero.
    std::atomic<int32_t> running{groupCount};
    std::vector<std::thread> threads;
    for (auto& group : groups) {
        threads.emplace_back([&running, &group] {
            group->Run();
            running.fetch_sub(1);
        });
    }

    // Progress lines until every group has finished.
    const bool progress = out && !options.quiet && options.reportSeconds > 0.0;
    // nextReport moves by fixed steps from start, not from the moment a line was printed, so the
    // lines stay on a regular grid even when a 20 ms poll lands late.
    auto nextReport = start + std::chrono::duration_cast<BotClock::duration>(std::chrono::duration<double>(options.reportSeconds));
    auto lastReport = start;
    int64_t lastSent = 0, lastReceived = 0;
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = BotClock::now();
        // Past the end the groups are closing their connections: the summary follows.
        if (!progress || now < nextReport || now >= end || running.load() == 0) continue;
        // span is the real time since the previous line, or since start for the first one, so the
        // per-second rates stay correct when a line is late; it is always positive, because a line
        // is printed only after nextReport, which lies beyond start.
        const double span = std::chrono::duration<double>(now - lastReport).count();
        const int64_t sent = counters.messagesSent.load(), received = counters.messagesReceived.load();
        PrintProgress(out, std::chrono::duration<double>(now - start).count(), counters,
                      static_cast<int64_t>(static_cast<double>(sent - lastSent) / span),
                      static_cast<int64_t>(static_cast<double>(received - lastReceived) / span));
        lastSent = sent;
        lastReceived = received;
        lastReport = now;
        nextReport += std::chrono::duration_cast<BotClock::duration>(std::chrono::duration<double>(options.reportSeconds));
    }
    // running reaching zero means only that Run returned; the joins wait for the threads
    // themselves to end before the groups are read.
    for (auto& thread : threads) thread.join();

    // Measured after the joins, so it includes the time spent closing connections and can exceed
    // --seconds.
    result.seconds = std::chrono::duration<double>(BotClock::now() - start).count();
    result.loginsDone = counters.loginsDone.load();
    result.loginsRefused = counters.loginsRefused.load();
    result.disconnects = counters.disconnects.load();
    result.walkersWithoutPet = counters.walkersWithoutPet.load();
    result.messagesSent = counters.messagesSent.load();
    result.messagesReceived = counters.messagesReceived.load();
    // These figures are read from the groups only now, after every thread has been joined.
    for (const auto& group : groups) {
        result.connectedAtEnd += group->ConnectedAtEnd();
        result.playingAtEnd += group->PlayingAtEnd();
        result.inWorldAtEnd += group->InWorldAtEnd();
    }
    for (int pair = 0; pair < kTimedPairCount; ++pair) {
        result.roundTrips[pair] = counters.RunRoundTrips(static_cast<TimedPair>(pair));
        result.unanswered[pair] = counters.unanswered[pair].load();
    }
    result.loginTimes = counters.LoginTimes();
    result.reasons = counters.Reasons();

    // PASS needs all bots logged in, none refused, none disconnected, and all still logged in at
    // the end; e.g. a --bots 10 run with 9 logins is FAIL with exit status 1.
    const bool pass = result.loginsDone == options.bots && result.loginsRefused == 0 && result.disconnects == 0 &&
                      result.playingAtEnd == options.bots;
    result.exitStatus = pass ? 0 : 1;
    // The summary line always quotes the invMove round trip, the potion move that serves as the
    // timed request.
    const LatencySummary& moves = result.roundTrips[static_cast<int>(TimedPair::InvMove)];
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s: %lld of %d bots logged in, %lld refused, %lld disconnected, %lld in the world; "
                  "sent %.0f/s, received %.0f/s; invMove round trip median %.2f ms, p99 %.2f ms, max %.2f ms",
                  pass ? "PASS" : "FAIL", static_cast<long long>(result.loginsDone), static_cast<int>(options.bots),
                  static_cast<long long>(result.loginsRefused), static_cast<long long>(result.disconnects),
                  static_cast<long long>(result.inWorldAtEnd),
                  result.seconds > 0.0 ? static_cast<double>(result.messagesSent) / result.seconds : 0.0,
                  result.seconds > 0.0 ? static_cast<double>(result.messagesReceived) / result.seconds : 0.0,
                  moves.medianMs, moves.p99Ms, moves.maxMs);
    result.summaryLine = line;
    // With a null out the result is still filled and returned; only the printing is skipped.
    if (out) PrintSummary(out, options, result);
    return result;
}
