// Load on the real game-server: many protocol clients log in, walk into the world and send
// positions. Reports the server's tick time (median, p99, max from its own tick-time log
// lines), messages per second each way and the server's resident memory.
//   WENLOW_LOAD_CLIENTS (default 1000), WENLOW_LOAD_SECONDS (default 20)
// Also: the cost of one password hash and one check.

#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/message_names.h"
#include "net/net_message.h"
#include "net/packet.h"
#include "protocol/protocol.h"
#include "server/password_hash.h"
#include "server/server_player.h"
#include "server/user_file.h"

namespace {
using Clock = std::chrono::steady_clock;

// Returns fallback only when the variable is unset; a set value that is not a number gives 0
// through atoi.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// Reads a whole file into a string; used to poll the server's log, which keeps growing while the
// benchmark reads it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One TCP connection to the server: buffer keeps received bytes not yet forming a whole packet,
// playing turns true once a startPlaying packet arrives, and x, y and nextPosition drive the walk.
struct LoadClient {
    int socket = -1;
    std::vector<uint8_t> buffer;
    bool playing = false;
    float x = 0.0f, y = 0.0f;
    Clock::time_point nextPosition;
};

// Sends one whole packet on a non-blocking socket, looping over partial sends and waiting up to 50
// ms for room when the socket is full; sent grows only when every byte went out, and any other
// error or a zero return drops the message.
void SendPayload(LoadClient& client, const NetMessage& message, int64_t& sent) {
    const std::vector<uint8_t> packet = BuildPacket(kPacketKindToServer, message.Data(), message.Length());
    size_t done = 0;
    while (done < packet.size()) {
        const ssize_t n = send(client.socket, packet.data() + done, packet.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd poller{client.socket, POLLOUT, 0};
            poll(&poller, 1, 50);
        } else {
            return;
        }
    }
    ++sent;
}

// Reads what is there; counts whole packets and notes "startPlaying".
int64_t ReadClient(LoadClient& client) {
    uint8_t chunk[65536];
    int64_t packets = 0;
    // Drains the socket until recv returns 0 or fails, which on this non-blocking socket includes
    // having nothing left to read.
    for (;;) {
        const ssize_t n = recv(client.socket, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        client.buffer.insert(client.buffer.end(), chunk, chunk + n);
    }
    size_t at = 0;
    while (client.buffer.size() - at >= static_cast<size_t>(kPacketHeaderSize)) {
        // The packet's total length, header included, is the little-endian int at offset 4 of its
        // header.
        const int32_t total = ReadLittleInt(client.buffer.data() + at + 4);
        // A length below the header size could never advance at, so the buffer is thrown away
        // rather than looped on.
        if (total < kPacketHeaderSize) {
            client.buffer.clear();
            return packets;
        }
        if (client.buffer.size() - at < static_cast<size_t>(total)) break;
        // The message id is the first four bytes after the header; only whole packets are checked.
        if (total >= kPacketHeaderSize + 4 &&
            static_cast<MessageId>(ReadLittleInt(client.buffer.data() + at + kPacketHeaderSize)) == kMsgStartPlaying) {
            client.playing = true;
        }
        ++packets;
        at += static_cast<size_t>(total);
    }
    // Consumed packets are cut off; a trailing partial packet stays for the next read.
    client.buffer.erase(client.buffer.begin(), client.buffer.begin() + static_cast<ptrdiff_t>(at));
    return packets;
}

// Refills pollers for every client, waits up to timeoutMs for any to become readable and reads
// those that did, hang-ups and errors included; pollers must be as long as clients, and a timeout
// of 0 only checks.
int64_t PumpAll(std::vector<LoadClient>& clients, std::vector<pollfd>& pollers, int timeoutMs) {
    for (size_t i = 0; i < clients.size(); ++i) pollers[i] = pollfd{clients[i].socket, POLLIN, 0};
    int64_t packets = 0;
    if (poll(pollers.data(), pollers.size(), timeoutMs) > 0) {
        for (size_t i = 0; i < clients.size(); ++i) {
            if (pollers[i].revents & (POLLIN | POLLHUP | POLLERR)) packets += ReadClient(clients[i]);
        }
    }
    return packets;
}

// Resident memory in kilobytes from the VmRSS line of /proc/<pid>/status; 6 skips the label and
// atol skips the spaces before the number. Returns 0 when the line is missing.
long ResidentKilobytes(int pid) {
    const std::string status = ReadAll("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

// Runs once: writes count accounts, starts the server as a child, logs every client in, brings
// them into the world, lets them walk for the set seconds, stops the server and reads its tick
// lines.
void BM_WalkingClients(benchmark::State& state) {
    const int count = EnvInt("WENLOW_LOAD_CLIENTS", 1000);
    const int seconds = EnvInt("WENLOW_LOAD_SECONDS", 20);
    for (auto _ : state) {
        const std::string folder = std::string(WENLOW_BINARY_DIR) + "/bench-server-load";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/users");
        // One hash is shared by all accounts, so setup pays for a single hash instead of count.
        const std::string hash = HashPassword("pw");
        for (int i = 0; i < count; ++i) {
            ServerPlayer player(0, CurrentCalendarTime());
            player.SetAccountName(("Walker" + std::to_string(i)).c_str());
            player.userId_ = static_cast<uint32_t>(i + 1);
            player.passwordLine_ = hash;
            player.pets_[0].age_ = 0.0f;
            std::ofstream(folder + "/" + UserFilePath(player.accountName_)) << UserFileText(player);
        }

        const int pid = fork();
        // In the child, stderr goes to server.log, where the parent reads the port and the tick
        // lines; _exit(127) runs only if execl fails.
        if (pid == 0) {
            const int log = open((folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, 2);
            setenv("WENLOW_DEBUG", "stderr", 1);
            setenv("WENLOW_TICK_REPORT_SECONDS", "5", 1);
            const std::string program = std::string(WENLOW_BINARY_DIR) + "/bin/game-server";
            // Port 0 leaves the choice of port to the system; the parent learns it from the log.
            execl(program.c_str(), "game-server", "--port", "0", "--bind", "127.0.0.1", "--data", folder.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        uint16_t port = 0;
        const std::regex portLine("listening on 127\\.0\\.0\\.1 port ([0-9]+)");
        // Up to 500 reads 10 ms apart, about 5 seconds, waiting for the listening line.
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::smatch match;
            const std::string log = ReadAll(folder + "/server.log");
            if (std::regex_search(log, match, portLine)) port = static_cast<uint16_t>(std::stoi(match[1]));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (port == 0) {
            state.SkipWithError("game-server did not start");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }

        std::vector<LoadClient> clients(static_cast<size_t>(count));
        std::vector<pollfd> pollers(clients.size());
        int64_t sent = 0, received = 0;
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i) {
            LoadClient& client = clients[static_cast<size_t>(i)];
            client.socket = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // connect runs while the socket is still blocking; it is made non-blocking only
            // afterwards.
            if (connect(client.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                state.SkipWithError("connect failed");
                break;
            }
            const int one = 1;
            setsockopt(client.socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fcntl(client.socket, F_SETFL, O_NONBLOCK);
            SendPayload(client, Encode(NamePassMessage{.name = "Walker" + std::to_string(i), .password = "pw"}), sent);
            // Every 50 connections, a zero-timeout pump reads replies already waiting.
            if (i % 50 == 0) received += PumpAll(clients, pollers, 0);
        }
        const auto loginStart = Clock::now();
        int playing = 0;
        // Waits at most 180 seconds for every client to have seen startPlaying, counting again
        // after each pump.
        while (playing < count && Clock::now() - loginStart < std::chrono::seconds(180)) {
            received += PumpAll(clients, pollers, 20);
            playing = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](auto& c) { return c.playing; }));
        }
        const double loginSeconds = std::chrono::duration<double>(Clock::now() - loginStart).count();

        // Players walk into the world 100 a second (each newcomer is announced with its
        // pet's 2 KB design to up to 100 viewers), then the world settles before measuring.
        const size_t entryMark = ReadAll(folder + "/server.log").size();
        size_t entered = 0;
        auto nextBatch = Clock::now();
        while (entered < clients.size()) {
            // 25 clients every 250 ms is 100 a second, so 1000 clients enter over 40 batches,
            // about 10 seconds; adding to nextBatch rather than to now keeps that pace even when a
            // pass runs late.
            if (Clock::now() >= nextBatch) {
                nextBatch += std::chrono::milliseconds(250);
                for (size_t end = std::min(clients.size(), entered + 25); entered < end; ++entered) {
                    LoadClient& client = clients[entered];
                    SendPayload(client, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}), sent);
                    // Start positions within 0..3599 by 0..1699, with the first position due
                    // within 250 ms so the clients' sends are spread out.
                    client.x = static_cast<float>(random() % 3600);
                    client.y = static_cast<float>(random() % 1700);
                    client.nextPosition = Clock::now() + std::chrono::milliseconds(random() % 250);
                }
            }
            received += PumpAll(clients, pollers, 5);
        }
        // The replies of these six seconds still count in received, but the walking rates use the
        // snapshot taken below.
        const auto settled = Clock::now() + std::chrono::seconds(6);
        while (Clock::now() < settled) received += PumpAll(clients, pollers, 5);
        // The log written during entry, from which only the largest per-period max is kept.
        const std::string entryLog = ReadAll(folder + "/server.log").substr(entryMark);

        // Tick lines after this mark belong to the walking phase.
        const size_t logMark = ReadAll(folder + "/server.log").size();
        const auto walkStart = Clock::now();
        const int64_t sentBefore = sent, receivedBefore = received;
        // The first heartbeat is due 30 seconds into the walk, so the default 20-second walk sends
        // none.
        auto nextHeartbeat = walkStart + std::chrono::seconds(30);
        long peakRss = 0;
        while (Clock::now() - walkStart < std::chrono::seconds(seconds)) {
            const auto now = Clock::now();
            for (LoadClient& client : clients) {
                // Each client sends a position every 250 ms, stepping -20..20 on each axis and
                // clamped to the world; 1000 clients make about 4000 messages a second.
                if (now < client.nextPosition) continue;
                client.nextPosition = now + std::chrono::milliseconds(250);
                client.x = std::clamp(client.x + static_cast<float>(static_cast<int>(random() % 41) - 20), 0.0f, 3600.0f);
                client.y = std::clamp(client.y + static_cast<float>(static_cast<int>(random() % 41) - 20), 0.0f, 1700.0f);
                SendPayload(client, Encode(WorldPosMessage{.x = client.x, .y = client.y}), sent);
            }
            if (now >= nextHeartbeat) {
                nextHeartbeat = now + std::chrono::seconds(30);
                for (LoadClient& client : clients) {
                    SendPayload(client, Encode(SHeartbeatMessage{}), sent);
                }
            }
            received += PumpAll(clients, pollers, 5);
            // The peak is taken over samples read after each pump.
            peakRss = std::max(peakRss, ResidentKilobytes(pid));
        }
        const double walkSeconds = std::chrono::duration<double>(Clock::now() - walkStart).count();
        // SIGTERM, then waitpid, so the exit status below is that of the server's own shutdown.
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        for (LoadClient& client : clients) close(client.socket);

        // The server's own tick-time lines of the walking phase.
        const std::string log = ReadAll(folder + "/server.log").substr(logMark);
        const std::regex tickLine("tick times \\(period\\): ([0-9]+) ticks, median ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms");
        std::vector<double> medians;
        double p99 = 0.0, maximum = 0.0;
        // Each report line covers one period; the medians of all periods are collected, while p99
        // and max keep the largest over the periods.
        for (auto it = std::sregex_iterator(log.begin(), log.end(), tickLine); it != std::sregex_iterator(); ++it) {
            medians.push_back(std::stod((*it)[2]));
            p99 = std::max(p99, std::stod((*it)[3]));
            maximum = std::max(maximum, std::stod((*it)[4]));
        }
        std::sort(medians.begin(), medians.end());
        double entryMax = 0.0;
        for (auto it = std::sregex_iterator(entryLog.begin(), entryLog.end(), tickLine); it != std::sregex_iterator(); ++it) {
            entryMax = std::max(entryMax, std::stod((*it)[4]));
        }
        state.counters["entry_tick_max_ms"] = entryMax;
        state.counters["clients"] = playing;
        state.counters["login_s"] = loginSeconds;
        // The median of the period medians, the upper one for an even count: for example 4 periods
        // give index 2. -1 means no tick line was found.
        state.counters["tick_median_ms"] = medians.empty() ? -1.0 : medians[medians.size() / 2];
        state.counters["tick_p99_ms"] = p99;
        state.counters["tick_max_ms"] = maximum;
        // Rates cover only the walking phase, from the counts snapshotted at its start.
        state.counters["msgs_to_server_per_s"] = static_cast<double>(sent - sentBefore) / walkSeconds;
        state.counters["msgs_to_clients_per_s"] = static_cast<double>(received - receivedBefore) / walkSeconds;
        state.counters["server_rss_mb"] = static_cast<double>(peakRss) / 1024.0;
        // -1 when the server did not exit normally, such as when killed by a signal.
        state.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::filesystem::remove_all(folder);
    }
}
// A single iteration, timed in seconds of wall-clock time, since most of it is spent waiting on
// the server.
BENCHMARK(BM_WalkingClients)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(HashPassword("Secret1"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

// The hash is made once outside the loop; each iteration times one PasswordMatches check against a
// differently cased password.
void BM_CheckPassword(benchmark::State& state) {
    const std::string line = HashPassword("Secret1");
    for (auto _ : state) benchmark::DoNotOptimize(PasswordMatches(line, "SECRET1"));
}
BENCHMARK(BM_CheckPassword)->Unit(benchmark::kMillisecond);
}  // namespace
