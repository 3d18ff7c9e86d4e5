// The metrics page: the exposition text of a known snapshot read back by a small parser that
// holds it to the format's rules, the board's tick quantiles, the configuration keys, and
// the real game-server serving the page while clients log in, chat and leave.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/message_names.h"
#include "protocol/protocol.h"
#include "server/metrics_board.h"
#include "server/metrics_endpoint.h"
#include "server/metrics_format.h"
#include "server/server_config.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// Reads exposition text; every rule broken is a test failure. Answers the samples by
// "name{labels}" (or "name").
std::map<std::string, double> ParseExposition(const std::string& text) {
    // A HELP line names a metric and must carry some text. Names start with a letter, underscore
    // or colon, and may then also contain digits.
    static const std::regex kHelp(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) \S.*)");
    static const std::regex kType(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|summary|histogram|untyped))");
    // A sample is a name, an optional braced list of label="value" pairs whose values hold no
    // quote, backslash or line break, one space and a value. regex_match needs the whole line to
    // match, so a trailing timestamp fails. Group 2 is the whole label set and group 4 the value.
    static const std::regex kSample(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*")*\})? (\S+))");
    std::map<std::string, std::string> types;  // family -> type
    std::set<std::string> helped, sampled;
    std::map<std::string, double> samples;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line ends with a line break";
    std::istringstream lines(text);
    std::string line;
    // Set by each TYPE line. A sample is accepted only under the family most recently typed, so a
    // family's samples must sit together after its TYPE.
    std::string family;  // the family whose samples may follow
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, kHelp)) {
            EXPECT_TRUE(helped.insert(match[1]).second) << "HELP twice: " << line;
        } else if (std::regex_match(line, match, kType)) {
            family = match[1];
            EXPECT_TRUE(types.emplace(family, match[2]).second) << "TYPE twice: " << line;
            // A TYPE line read after any sample of its family is a failure.
            EXPECT_FALSE(sampled.count(family)) << "TYPE after its samples: " << line;
            if (match[2] == "counter") {
                EXPECT_TRUE(family.ends_with("_total")) << line;
            }
        } else if (std::regex_match(line, match, kSample)) {
            const std::string name = match[1];
            // count is checked first so that operator[] does not add an empty entry for a family
            // that was never typed.
            const std::string type = types.count(family) ? types[family] : "";
            // A summary family also owns name_sum and name_count, for example
            // wenlow_tick_duration_seconds_sum. Any other name counts as a sample away from its
            // family.
            const bool belongs = name == family || (type == "summary" && (name == family + "_sum" || name == family + "_count"));
            EXPECT_TRUE(belongs) << "sample of an undeclared metric (or away from its family): " << line;
            // HELP must come before the family's samples, though it may follow the TYPE.
            EXPECT_TRUE(helped.count(family)) << "no HELP for " << line;
            // A summary's own samples are its quantiles, so they must carry a quantile label.
            if (type == "summary" && name == family) {
                EXPECT_NE(std::string(match[2]).find("quantile=\""), std::string::npos) << line;
            }
            sampled.insert(family);
            const std::string value = match[4];
            double number = 0.0;
            // NaN, +Inf and -Inf are the format's special spellings. Anything else must be a
            // complete strtod number, which end pointing at the terminating zero confirms.
            if (value == "NaN") {
                number = std::nan("");
            } else if (value == "+Inf" || value == "-Inf") {
                number = value[0] == '+' ? INFINITY : -INFINITY;
            } else {
                char* end = nullptr;
                number = std::strtod(value.c_str(), &end);
                EXPECT_EQ(*end, '\0') << "not a number: " << line;
            }
            // Keys join the name and label set exactly as written, e.g.
            // wenlow_players{place="farm"}. The same labels in a different order would make a
            // different key.
            const std::string key = name + std::string(match[2]);
            EXPECT_TRUE(samples.emplace(key, number).second) << "sample twice: " << line;
        } else {
            ADD_FAILURE() << "not a line of the format: '" << line << "'";
        }
    }
    // Every typed family needs at least one sample.
    for (const auto& [name, type] : types) EXPECT_TRUE(sampled.count(name)) << name << " has no samples";
    return samples;
}

TEST(MetricsFormat, AKnownSnapshotIsValidExpositionTextWithItsNumbers) {
    MetricsSnapshot snapshot;
    snapshot.farmPlayers = 3;
    snapshot.worldPlayers = 7;
    snapshot.connections = 12;
    snapshot.sendQueueBytes = 4096;
    snapshot.counters.messagesReceived = 1234;
    snapshot.counters.messagesDropped = 5;
    // 98765432109 is above 4294967295, so a 32-bit counter would show a wrong number. It is below
    // 2^53, so the double comparison below is exact.
    snapshot.counters.messagesSent = 98765432109ull;  // beyond 32 bits
    snapshot.counters.receiveDropped = 77;
    snapshot.counters.logins = 10;
    // Each Refused call adds one to its reason, so wrong_password reaches 2 and throttled 1.
    snapshot.counters.Refused(LoginRefusal::WrongPassword);
    snapshot.counters.Refused(LoginRefusal::WrongPassword);
    snapshot.counters.Refused(LoginRefusal::Throttled);
    snapshot.counters.Disconnected(DisconnectReason::Idle);
    snapshot.tickQuantileSeconds[0] = 0.0005;
    snapshot.tickQuantileSeconds[1] = 0.002;
    snapshot.tickQuantileSeconds[2] = 0.0125;
    snapshot.ticks = 40000;
    snapshot.tickSecondsSum = 31.5;

    const std::map<std::string, double> samples = ParseExposition(FormatMetrics(snapshot));
    const std::map<std::string, double> expected = {
        {R"(wenlow_players{place="farm"})", 3},
        {R"(wenlow_players{place="world"})", 7},
        {"wenlow_connections", 12},
        {"wenlow_send_queue_bytes", 4096},
        {"wenlow_messages_received_total", 1234},
        {"wenlow_messages_dropped_total", 5},
        {"wenlow_messages_sent_total", 98765432109.0},
        {"wenlow_receive_dropped_total", 77},
        {"wenlow_logins_total", 10},
        {R"(wenlow_login_refusals_total{reason="wrong_password"})", 2},
        {R"(wenlow_login_refusals_total{reason="throttled"})", 1},
        {R"(wenlow_login_refusals_total{reason="already_online"})", 0},
        {R"(wenlow_disconnects_total{reason="idle"})", 1},
        {R"(wenlow_disconnects_total{reason="closed"})", 0},
        {R"(wenlow_tick_duration_seconds{quantile="0.5"})", 0.0005},
        {R"(wenlow_tick_duration_seconds{quantile="0.9"})", 0.002},
        {R"(wenlow_tick_duration_seconds{quantile="0.99"})", 0.0125},
        {"wenlow_tick_duration_seconds_count", 40000},
        {"wenlow_tick_duration_seconds_sum", 31.5},
    };
    // Only the listed series are required; the page may hold more, such as other refusal reasons
    // at zero.
    for (const auto& [name, value] : expected) {
        ASSERT_TRUE(samples.count(name)) << name;
        EXPECT_DOUBLE_EQ(samples.at(name), value) << name;
    }
    // Every reason is listed, so a rate over a reason never starts from a missing series.
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(),
                            [](const auto& s) { return s.first.starts_with("wenlow_login_refusals_total{"); }),
              static_cast<long>(LoginRefusal::Count));
}

TEST(MetricsBoard, QuantilesCoverTheRecentWindowAndCountAndSumTheWholeRun) {
    // The board is built with 100. The test expects quantiles to come from the last 100 ticks
    // only, while the count and sum span every tick.
    MetricsBoard board(100);
    MetricsSnapshot empty = board.Read();
    // With no ticks, the quantiles read as NaN.
    EXPECT_TRUE(std::isnan(empty.tickQuantileSeconds[0]));
    ParseExposition(FormatMetrics(empty));  // NaN quantiles are still valid text

    MetricsValues values;
    values.worldPlayers = 2;
    values.counters.logins = 4;
    // 1000 slow ticks, then the window's worth of 1..100 ms in a shuffled order.
    for (int i = 0; i < 1000; ++i) board.Publish(values, 500.0);
    // (i * 37) % 100 + 1 visits each of 1 to 100 exactly once for i from 0 to 99, because 37 and
    // 100 share no factor. The second argument is in milliseconds.
    for (int i = 0; i < 100; ++i) board.Publish(values, static_cast<double>((i * 37) % 100 + 1));
    const MetricsSnapshot snapshot = board.Read();
    // Over 1 to 100 ms, the median is 50 ms, the 0.9 quantile 90 ms and the 0.99 quantile 99 ms,
    // given in seconds. The 500 ms ticks are no longer counted in these.
    EXPECT_NEAR(snapshot.tickQuantileSeconds[0], 0.050, 1e-6);
    EXPECT_NEAR(snapshot.tickQuantileSeconds[1], 0.090, 1e-6);
    EXPECT_NEAR(snapshot.tickQuantileSeconds[2], 0.099, 1e-6);
    EXPECT_EQ(snapshot.ticks, 1100u);
    // The sum covers all 1100 ticks: 1000 × 0.5 s plus 5050 ms (the sum of 1 to 100) is 505.05 s.
    EXPECT_NEAR(snapshot.tickSecondsSum, 1000 * 0.5 + 5050 * 0.001, 1e-3);
    EXPECT_EQ(snapshot.worldPlayers, 2);
    EXPECT_EQ(snapshot.counters.logins, 4u);
}

TEST(MetricsBoard, ReadersOnAnotherThreadNeverLoseATick) {
    MetricsBoard board(64);
    std::atomic<bool> done{false};
    // Reads as fast as it can while the main thread publishes, so Publish often meets a reader
    // holding the board.
    std::thread reader([&] {
        while (!done.load()) board.Read();
    });
    MetricsValues values;
    for (int i = 0; i < 20000; ++i) {
        values.counters.messagesReceived = static_cast<uint64_t>(i);
        board.Publish(values, 1.0);
    }
    done.store(true);
    reader.join();
    board.Publish(values, 1.0);  // a tick whose publish found the lock held catches up here
    const MetricsSnapshot snapshot = board.Read();
    // The loop's 20000 publishes plus the one after it make 20001; no tick may be lost to
    // contention.
    EXPECT_EQ(snapshot.ticks, 20001u);
    // The last loop value, 19999, remains because the extra publish reuses the same values.
    EXPECT_EQ(snapshot.counters.messagesReceived, 19999u);
}

TEST(MetricsConfig, PortAndLoopbackAddressAreReadAndAnyOtherAddressIsRefusedWithItsLine) {
    ServerConfig config;
    std::vector<std::string> errors;
    // Defaults are metrics off with port 0, bound to 127.0.0.1.
    EXPECT_EQ(config.metricsPort, 0) << "off unless configured";
    EXPECT_EQ(config.metricsBind, "127.0.0.1");
    ASSERT_TRUE(ReadServerConfig("metrics_port = 9464\nmetrics_bind = 127.0.0.2\n", "a.conf", config, errors));
    EXPECT_EQ(config.metricsPort, 9464);
    EXPECT_EQ(config.metricsBind, "127.0.0.2");

    // Refused in turn are the any-address, two addresses outside 127.x.x.x, a host name, an
    // incomplete address and an IPv6 loopback.
    for (const char* bind : {"0.0.0.0", "10.1.2.3", "128.0.0.1", "localhost", "127.0.0", "::1"}) {
        ServerConfig refused;
        errors.clear();
        EXPECT_FALSE(ReadServerConfig(std::string("port = 4430\nmetrics_bind = ") + bind + "\n", "b.conf", refused, errors))
            << bind;
        ASSERT_EQ(errors.size(), 1u) << bind;
        EXPECT_EQ(errors[0].rfind("b.conf:2: 'metrics_bind' must be a loopback IPv4 address", 0), 0u) << errors[0];
        EXPECT_EQ(refused.metricsBind, "127.0.0.1");
    }
    errors.clear();
    EXPECT_FALSE(ReadServerConfig("metrics_port = 70000\n", "c.conf", config, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("c.conf:1: 'metrics_port'"), std::string::npos) << errors[0];
    EXPECT_NE(std::string(ServerConfigKeysHelp()).find("metrics_bind"), std::string::npos);
}

TEST(MetricsEndpoint, RefusesANonLoopbackAddressAndServesOnlyThePage) {
    MetricsBoard board;
    MetricsEndpoint endpoint(board);
    std::string error;
    // Start refuses a non-loopback address, says so in error, and leaves the endpoint stopped.
    EXPECT_FALSE(endpoint.Start("0.0.0.0", 9464, error));
    EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    EXPECT_FALSE(endpoint.Running());

    // Serve answers a method and path directly, without a socket, from an empty board whose NaN
    // quantiles still parse.
    const MetricsEndpoint::Answer page = endpoint.Serve("GET", "/metrics");
    EXPECT_EQ(page.status, 200u);
    EXPECT_EQ(page.contentType.rfind("text/plain; version=0.0.4", 0), 0u);
    ParseExposition(page.body);
    // Only an exact GET of /metrics gets 200; other paths get 404 and another method gets 405.
    EXPECT_EQ(endpoint.Serve("GET", "/").status, 404u);
    EXPECT_EQ(endpoint.Serve("GET", "/metrics/x").status, 404u);
    EXPECT_EQ(endpoint.Serve("POST", "/metrics").status, 405u);
}

// A port nothing listens on now (the system picks it; it is released at once).
uint16_t FreeLoopbackPort() {
    // Binding with the zero port left by value initialisation lets the system choose a port.
    // getsockname reads it back before the socket is closed.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

struct HttpReply {
    int status = 0;
    std::string headers;
    std::string body;
};

// One HTTP/1.0 GET over a plain socket.
HttpReply HttpGet(uint16_t port, const std::string& path) {
    // status stays 0 on every failure, which the callers' status checks then report.
    HttpReply reply;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{5, 0};
    // A 5 s receive timeout keeps a silent server from blocking the read loop forever.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return reply;
    }
    // With HTTP/1.0 the server closes the connection after its reply, so reading until read
    // returns 0 collects the whole answer.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (write(s, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        close(s);
        return reply;
    }
    std::string whole;
    char buffer[4096];
    for (ssize_t n; (n = read(s, buffer, sizeof buffer)) > 0;) whole.append(buffer, static_cast<size_t>(n));
    close(s);
    const size_t split = whole.find("\r\n\r\n");
    // A reply without an HTTP/1. status line, or without the blank line ending the headers, is
    // returned with status 0.
    if (whole.rfind("HTTP/1.", 0) != 0 || split == std::string::npos) return reply;
    // The status is parsed from just after the first space, e.g. 200 from "HTTP/1.0 200 OK".
    reply.status = std::atoi(whole.c_str() + whole.find(' ') + 1);
    reply.headers = whole.substr(0, split);
    // Adding 4 skips the CR LF CR LF separator.
    reply.body = whole.substr(split + 4);
    return reply;
}

// Scrapes until check holds for the page (the numbers are published each tick).
template <class Check>
std::map<std::string, double> ScrapeUntil(uint16_t port, Check check) {
    std::map<std::string, double> samples;
    // Scrapes every 30 ms for up to 5 s, and each page is fully checked by ParseExposition. On
    // time-out a failure is added and the last samples are returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        const HttpReply reply = HttpGet(port, "/metrics");
        EXPECT_EQ(reply.status, 200) << reply.headers;
        samples = ParseExposition(reply.body);
        if (check(samples)) return samples;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "the page never showed what was expected";
    return samples;
}

TEST(MetricsServer, ThePageOfARunningServerFollowsLoginsPlayersMessagesAndDisconnects) {
    const uint16_t metricsPort = FreeLoopbackPort();
    // The config line's trailing # comment must be accepted by the config reader, since the start
    // has to succeed.
    ServerProcess server{{{"startingPet.dat", DesignBlock("Starter", -1)},
                          {ServerProcess::kServerConfigFile,
                           "metrics_port = " + std::to_string(metricsPort) + "   # loopback only\n"}}};
    ASSERT_TRUE(server.Start()) << server.Log();
    EXPECT_NE(server.Log().find("metrics at http://127.0.0.1:" + std::to_string(metricsPort) + "/metrics"),
              std::string::npos)
        << server.Log();

    const HttpReply first = HttpGet(metricsPort, "/metrics");
    ASSERT_EQ(first.status, 200) << first.headers;
    EXPECT_NE(first.headers.find("Content-Type: text/plain; version=0.0.4"), std::string::npos) << first.headers;
    const std::map<std::string, double> before = ParseExposition(first.body);
    // Before any client logs in, logins and world players both read zero.
    EXPECT_EQ(before.at("wenlow_logins_total"), 0);
    EXPECT_EQ(before.at(R"(wenlow_players{place="world"})"), 0);
    EXPECT_EQ(HttpGet(metricsPort, "/").status, 404);

    // Alice and Bob join the world through JoinWorld, while Carol only logs in. The test expects
    // Carol to count as the one farm player.
    auto alice = JoinWorld(server.Port(), "Alice");
    auto bob = JoinWorld(server.Port(), "Bob");
    TestClient carol(server.Port());
    ASSERT_EQ(carol.Login("Carol", "pw").id, kMsgStartPlaying);
    TestClient mallory(server.Port());
    // Mallory's login as Alice is refused as already online despite the wrong password, and is
    // counted under already_online below.
    EXPECT_EQ(RefusalCode(mallory.Login("Alice", "wrong")), static_cast<int32_t>(DisconnectCode::AlreadyOnline));
    alice->Send(MakeChat("hello"));
    ASSERT_TRUE(bob->WaitForChat("Alice says, hello").id);

    // Player gauges are published each tick, so the page is scraped until it shows 2 in the world
    // and 1 on the farm.
    const auto during = ScrapeUntil(metricsPort, [](const std::map<std::string, double>& s) {
        return s.at(R"(wenlow_players{place="world"})") == 2 && s.at(R"(wenlow_players{place="farm"})") == 1;
    });
    // Three logins succeeded; the refused one is not counted.
    EXPECT_EQ(during.at("wenlow_logins_total"), 3);
    EXPECT_EQ(during.at(R"(wenlow_login_refusals_total{reason="already_online"})"), 1);
    // Four connections are expected, one for each client opened so far, Mallory's included.
    EXPECT_EQ(during.at("wenlow_connections"), 4);
    // 4 logins, 2 moves to the world, a chat line at least.
    EXPECT_GE(during.at("wenlow_messages_received_total") - before.at("wenlow_messages_received_total"), 7);
    EXPECT_GT(during.at("wenlow_messages_sent_total"), before.at("wenlow_messages_sent_total"));
    EXPECT_GT(during.at("wenlow_tick_duration_seconds_count"), before.at("wenlow_tick_duration_seconds_count"));
    EXPECT_GT(during.at(R"(wenlow_tick_duration_seconds{quantile="0.99"})"), 0);

    // Destroying Bob's client closes his connection. The test expects it to be counted once as a
    // closed disconnect and the world gauge to fall to 1.
    bob.reset();
    const auto after = ScrapeUntil(metricsPort, [](const std::map<std::string, double>& s) {
        return s.at(R"(wenlow_players{place="world"})") == 1;
    });
    EXPECT_EQ(after.at(R"(wenlow_disconnects_total{reason="closed"})"), 1);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// Each way out is counted once, under its own reason: an idle kick is not counted again when
// its connection closes, nor a wrong password's closed connection as a plain close.
TEST(MetricsServer, DisconnectsAreCountedOnceUnderTheirReason) {
    const uint16_t metricsPort = FreeLoopbackPort();
    UserFileFields dave;
    dave.name = "Dave";
    dave.password = "right";
    // The game clock runs 100 times faster: the 180 s idle limit passes in 1.8 s.
    ServerProcess server{{{"startingPet.dat", DesignBlock("Starter", -1)},
                          {"users/dave.usr", UserFile(dave)},
                          {ServerProcess::kServerConfigFile, "metrics_port = " + std::to_string(metricsPort) + "\n"}},
                         {{"WENLOW_TEST_CLOCK_SPEED", "100"}}};
    ASSERT_TRUE(server.Start()) << server.Log();
    // Sleepy logs in and then sends nothing, so the faster clock's idle limit kicks it.
    TestClient sleepy(server.Port());
    ASSERT_EQ(sleepy.Login("Sleepy", "pw").id, kMsgStartPlaying);
    {
        // Leaving's connection closes at the end of this scope; it is the one plain close expected
        // below.
        TestClient leaving(server.Port());
        ASSERT_EQ(leaving.Login("Leaving", "pw").id, kMsgStartPlaying);
    }
    TestClient guesser(server.Port());
    // Dave's wrong password refuses the login, and the server then closes the connection, which
    // WaitClosed waits for.
    EXPECT_EQ(RefusalCode(guesser.Login("Dave", "wrong")), static_cast<int32_t>(DisconnectCode::WrongPassword));
    EXPECT_TRUE(guesser.WaitClosed());
    // The longer wait leaves room beyond the 1.8 s idle limit.
    EXPECT_TRUE(sleepy.WaitClosed(6000)) << "kicked as idle";

    // Waits until the idle and refused-login disconnects both show and no connection remains, so
    // every way out has been counted before the totals are compared.
    const auto page = ScrapeUntil(metricsPort, [](const std::map<std::string, double>& s) {
        return s.at(R"(wenlow_disconnects_total{reason="idle"})") == 1 &&
               s.at(R"(wenlow_disconnects_total{reason="login_refused"})") == 1 && s.at("wenlow_connections") == 0;
    });
    // closed stays at 1, so neither the idle kick nor the refused login was counted again as a
    // plain close.
    EXPECT_EQ(page.at(R"(wenlow_disconnects_total{reason="closed"})"), 1);
    EXPECT_EQ(page.at(R"(wenlow_disconnects_total{reason="flood"})"), 0);
    EXPECT_EQ(page.at(R"(wenlow_login_refusals_total{reason="wrong_password"})"), 1);
    // Sleepy and Leaving are the two logins; the refused Dave is not one.
    EXPECT_EQ(page.at("wenlow_logins_total"), 2);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(MetricsServer, ANonLoopbackMetricsAddressStopsTheStart) {
    ServerProcess server{{{ServerProcess::kServerConfigFile, "metrics_port = 9464\nmetrics_bind = 0.0.0.0\n"}}};
    // The config error stops the start, and the log names the file and the line.
    EXPECT_FALSE(server.Start());
    EXPECT_NE(server.Log().find("server.conf:2: 'metrics_bind' must be a loopback IPv4 address"), std::string::npos)
        << server.Log();
}
}  // namespace
