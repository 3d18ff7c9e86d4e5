// Loopback throughput and latency of the server's connection manager, each measured in
// the same run against a minimal Asio server without the game's framing:
//  - ingest: packets per second from 100 and 1000 clients into the server's receive
//    queue (the minimal server only reads and counts the bytes);
//  - echo: round trip of one packet through the receive queue and Send back to its
//    sender (the minimal server writes back what it reads), for 1 and 100 clients.
// Everything stays on 127.0.0.1. Each case runs once for a fixed time; the figures are
// reported as counters (the benchmark's own time column means nothing here).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "base/debug_output.h"
#include "transport/iocp_server.h"
#include "net/message_names.h"
#include "net/packet.h"

namespace {
using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

// The warm-up lets every connection open and the queues fill; nothing from it is counted, because
// byte counts are read and recording starts only after it.
constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kMeasure = std::chrono::seconds(2);
constexpr int32_t kPayloadSize = 16;  // a position update: id and three numbers
// Each Flood write carries this many packets back to back, so a single async_write sends 32
// packets.
constexpr int32_t kPacketsPerWrite = 32;
// The game server's ingest loop sleeps this long between drains, so packets build up in its
// receive queue for about a millisecond per pass.
constexpr auto kDrainInterval = std::chrono::milliseconds(1);

// Raises the soft limit on open files to wanted, capped at the hard limit, and does nothing when
// getrlimit fails or the limit is already high enough; each loopback connection holds two
// descriptors in this process (client end and server end), so 1000 clients need more than 2000.
void RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// MinimalIngest turns bytes into packets by dividing by kPacketHeaderSize + kPayloadSize, which
// relies on this packet being exactly that long.
std::vector<uint8_t> ClientPacket() {
    std::vector<uint8_t> payload(kPayloadSize, 0x42);
    const uint32_t id = kMsgWorldPos;
    std::memcpy(payload.data(), &id, 4);
    return BuildPacket(kPacketKindToServer, payload.data(), kPayloadSize);
}

// The minimal server: 4 threads, one read buffer per connection; it either counts what it
// reads or writes it back.
class MinimalServer {
public:
    // Binding to port 0 lets the system pick a free port, which Port reads back. The first accept
    // is queued before the threads start, so io_.run() has work and does not return at once.
    explicit MinimalServer(bool echo) : echo_(echo), acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        // Four threads run the same io_context, so handlers of different connections can run at
        // the same time; that is why bytes_ is atomic.
        for (int i = 0; i < 4; ++i) threads_.emplace_back([this] { io_.run(); });
    }
    // stop() makes every run() return even while accepts and reads are still pending, so the joins
    // finish.
    ~MinimalServer() {
        io_.stop();
        for (std::thread& thread : threads_) thread.join();
    }
    uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    uint64_t BytesRead() const { return bytes_.load(std::memory_order_relaxed); }

private:
    // Every pending handler holds a shared_ptr to its Connection, so the Connection lives while a
    // read or write is outstanding. After the first error no new operation starts and the last
    // reference goes away.
    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(MinimalServer& server, tcp::socket socket) : server_(server), socket_(std::move(socket)) {}
        void Read() {
            // async_read_some hands back whatever has arrived, up to 64 KiB, with no regard for
            // packet borders; only the byte count is used.
            socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](std::error_code error, size_t n) {
                if (error) return;
                self->server_.bytes_.fetch_add(n, std::memory_order_relaxed);
                if (!self->server_.echo_) return self->Read();
                // In echo mode it writes back exactly the n bytes it read and reads again only
                // after that write completes, so buffer_ is never overwritten while a write still
                // uses it.
                asio::async_write(self->socket_, asio::buffer(self->buffer_.data(), n),
                                  [self](std::error_code writeError, size_t) {
                                      if (!writeError) self->Read();
                                  });
            });
        }
        MinimalServer& server_;
        tcp::socket socket_;
        std::array<uint8_t, 65536> buffer_{};
    };

    // Re-arms itself after each accepted socket. An accept error stops accepting for the rest of
    // the run.
    void Accept() {
        acceptor_.async_accept([this](std::error_code error, tcp::socket socket) {
            if (error) return;
            // Disabling Nagle sends small packets and echoes at once instead of holding them back
            // to combine them, which would add delay to the measured round trips.
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Connection>(*this, std::move(socket))->Read();
            Accept();
        });
    }

    bool echo_;
    asio::io_context io_{4};
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
    std::atomic<uint64_t> bytes_{0};
};

// Client connections driven by one thread: flooding packets, each keeping one packet in
// flight and timing its echo, or only reading what the server sends.
enum class LoadMode { Flood, PingPong, Sink };

class LoadClients {
public:
    // batch_ is kPacketsPerWrite copies of packet_ laid end to end. The connects block and use
    // asio's throwing overload, so the constructor either returns with every client connected or
    // throws.
    LoadClients(uint16_t port, int32_t count, LoadMode mode) : mode_(mode), packet_(ClientPacket()) {
        for (int32_t i = 0; i < kPacketsPerWrite; ++i) batch_.insert(batch_.end(), packet_.begin(), packet_.end());
        const tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
        for (int32_t i = 0; i < count; ++i) {
            auto client = std::make_unique<Client>(io_);
            client->socket.connect(server);
            client->socket.set_option(tcp::no_delay(true));
            clients_.push_back(std::move(client));
        }
    }
    ~LoadClients() { Stop(); }

    // Every client's first operation is queued before the thread starts, so io_.run() has work.
    // Call Start only once.
    void Start() {
        for (auto& client : clients_) {
            switch (mode_) {
                case LoadMode::Flood: Flood(*client); break;
                case LoadMode::PingPong: Ping(*client); break;
                case LoadMode::Sink: Sink(*client); break;
            }
        }
        thread_ = std::thread([this] { io_.run(); });
    }
    // Stopping and joining only when the thread is joinable lets the destructor call Stop again
    // after an explicit Stop.
    void Stop() {
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }
    // recording_ is atomic because the benchmark thread sets it while handlers on the client
    // thread read it.
    void StartRecording() { recording_ = true; }
    // Round trips in microseconds, recorded after StartRecording (call after Stop).
    std::vector<double> Samples() const {
        std::vector<double> all;
        for (const auto& client : clients_) all.insert(all.end(), client->samples.begin(), client->samples.end());
        return all;
    }

private:
    // Clients live behind unique_ptr, so each one keeps its address; the handlers capture &client,
    // and that address must stay the same while clients_ grows.
    struct Client {
        explicit Client(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        std::vector<uint8_t> reply;
        Clock::time_point sentAt;
        std::vector<double> samples;
    };

    // The next batch starts as soon as the previous one is written, so only TCP backpressure from
    // how fast the server reads slows a client down.
    void Flood(Client& client) {
        asio::async_write(client.socket, asio::buffer(batch_), [this, &client](std::error_code error, size_t) {
            if (!error) Flood(client);
        });
    }

    // Reads and throws away everything the server sends, so the server's sends to this socket do
    // not back up. Resizing the buffer after the first call changes nothing.
    void Sink(Client& client) {
        client.reply.resize(65536);
        client.socket.async_read_some(asio::buffer(client.reply), [this, &client](std::error_code error, size_t) {
            if (!error) Sink(client);
        });
    }

    // The time is taken before the write. async_read waits for exactly packet_.size() bytes, so
    // the echo must be as long as what was sent. Each client keeps one packet in flight, and the
    // next ping starts straight from the read handler.
    void Ping(Client& client) {
        client.sentAt = Clock::now();
        client.reply.resize(packet_.size());
        asio::async_write(client.socket, asio::buffer(packet_), [this, &client](std::error_code error, size_t) {
            if (error) return;
            asio::async_read(client.socket, asio::buffer(client.reply), [this, &client](std::error_code readError, size_t) {
                if (readError) return;
                if (recording_) {
                    client.samples.push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - client.sentAt).count());
                }
                Ping(client);
            });
        });
    }

    asio::io_context io_{1};
    LoadMode mode_;
    std::vector<uint8_t> packet_;
    std::vector<uint8_t> batch_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::thread thread_;
    std::atomic<bool> recording_{false};
};

std::unique_ptr<IOCPServer> StartGameServer(int32_t maxConnections, size_t maxQueuedBytes = 1024 * 1024) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = maxQueuedBytes;
    settings.bindAddress = "127.0.0.1";
    settings.port = 0;
    settings.maxConnections = maxConnections;
    auto server = std::make_unique<IOCPServer>(settings);
    if (!server->Listen()) return nullptr;
    return server;
}

// Takes every queued packet; with echo, sends each back to its sender. Answers how many.
int64_t Drain(IOCPServer& server, bool echo) {
    // The buffer is static, so Drain must not run on two threads at once. Receive with a null
    // buffer only reports the length of the next queued entry, and that length is 0 when the queue
    // is empty.
    static uint8_t buffer[kMaxSendPayload];
    int64_t taken = 0;
    int32_t length = 0;
    server.Receive(nullptr, length);
    while (length > 0) {
        // The length is capped at the size of buffer before the read into it.
        length = std::min(length, kMaxSendPayload);
        int32_t sender = 0;
        server.Receive(buffer, length, &sender);
        if (echo && length > 4) {  // not "accept" or "close"
            const RecipientList to = {sender};
            server.Send(length, buffer, 0, &to);
        }
        // Every entry counts, the short ones that are not echoed included.
        ++taken;
        server.Receive(nullptr, length);
    }
    return taken;
}

struct Ingest {
    double queued = 0;  // packets per second taken from the receive queue
    // Packets per second read and parsed, whether queued or dropped because the queue (or
    // the sender's share of it) was full when the game thread had not come by yet.
    double parsed = 0;
};

// Allows 10 more connections than there are clients. Draining continues through the warm-up so the
// queue is not left full, and droppedBefore leaves out drops from that time. For example,
// 1,000,000 packets taken and 200,000 dropped over 2 s give queued 500,000/s and parsed 600,000/s.
Ingest GameServerIngest(int32_t clients) {
    auto server = StartGameServer(clients + 10);
    LoadClients load(server->Port(), clients, LoadMode::Flood);
    load.Start();
    const auto warm = Clock::now() + kWarmUp;
    while (Clock::now() < warm) {
        Drain(*server, false);
        std::this_thread::sleep_for(kDrainInterval);
    }
    int64_t packets = 0;
    const uint64_t droppedBefore = server->ReceiveDropped();
    const auto start = Clock::now();
    while (Clock::now() - start < kMeasure) {
        // Like a game tick, only much more often: take everything queued, then sleep.
        packets += Drain(*server, false);
        std::this_thread::sleep_for(kDrainInterval);
    }
    const auto dropped = static_cast<int64_t>(server->ReceiveDropped() - droppedBefore);
    // Elapsed time is read from the clock rather than taken as kMeasure, because the last drain
    // and sleep can run past the deadline.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    load.Stop();
    Ingest result;
    result.queued = static_cast<double>(packets) / seconds;
    result.parsed = static_cast<double>(packets + dropped) / seconds;
    return result;
}

// The minimal server keeps no queue, so every byte it reads counts as parsed, and the packet count
// is bytes divided by the packet size.
double MinimalIngest(int32_t clients) {
    MinimalServer server(false);
    LoadClients load(server.Port(), clients, LoadMode::Flood);
    load.Start();
    std::this_thread::sleep_for(kWarmUp);
    const uint64_t before = server.BytesRead();
    const auto start = Clock::now();
    std::this_thread::sleep_for(kMeasure);
    const uint64_t bytes = server.BytesRead() - before;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    load.Stop();
    return static_cast<double>(bytes) / static_cast<double>(kPacketHeaderSize + kPayloadSize) / seconds;
}

struct Latency {
    double median = 0;
    double p99 = 0;
    size_t samples = 0;
};

// Takes the samples by value so it can sort its own copy. The median is the element at index
// size/2, which is the upper middle one for an even count. p99 uses index size*99/100, capped at
// the last element. With 1000 samples the indexes are 500 and 990; with 50 samples they are 25 and
// 49.
Latency Summarise(std::vector<double> samples) {
    Latency result;
    result.samples = samples.size();
    if (samples.empty()) return result;
    std::sort(samples.begin(), samples.end());
    result.median = samples[samples.size() / 2];
    result.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return result;
}

// Each round trip waits for a drain, so the loop drains without sleeping. Recording starts only
// after the warm-up drains.
Latency GameServerEcho(int32_t clients) {
    auto server = StartGameServer(clients + 10);
    LoadClients load(server->Port(), clients, LoadMode::PingPong);
    load.Start();
    const auto warm = Clock::now() + kWarmUp;
    while (Clock::now() < warm) Drain(*server, true);
    load.StartRecording();
    const auto end = Clock::now() + kMeasure;
    while (Clock::now() < end) {
        // Yielding rather than sleeping keeps a sleep interval from being added to every round
        // trip.
        if (Drain(*server, true) == 0) std::this_thread::yield();
    }
    load.Stop();
    return Summarise(load.Samples());
}

// The minimal server echoes on its own threads, so this thread only waits.
Latency MinimalEcho(int32_t clients) {
    MinimalServer server(true);
    LoadClients load(server.Port(), clients, LoadMode::PingPong);
    load.Start();
    std::this_thread::sleep_for(kWarmUp);
    load.StartRecording();
    std::this_thread::sleep_for(kMeasure);
    load.Stop();
    return Summarise(load.Samples());
}

// The single iteration measures both servers one after the other, each with fresh connections. A
// ratio is 0 when the minimal server measured nothing.
void BM_IngestPackets(benchmark::State& state) {
    RaiseDescriptorLimit(8192);
    SetDebugOutput(DebugTarget::Off);
    const auto clients = static_cast<int32_t>(state.range(0));
    Ingest game;
    double minimal = 0;
    for (auto _ : state) {
        game = GameServerIngest(clients);
        minimal = MinimalIngest(clients);
    }
    state.counters["server_queued_pkts_per_s"] = game.queued;
    state.counters["server_parsed_pkts_per_s"] = game.parsed;
    state.counters["minimal_pkts_per_s"] = minimal;
    state.counters["queued_ratio"] = minimal > 0 ? game.queued / minimal : 0;
    state.counters["parsed_ratio"] = minimal > 0 ? game.parsed / minimal : 0;
}
BENCHMARK(BM_IngestPackets)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EchoRoundTrip(benchmark::State& state) {
    RaiseDescriptorLimit(8192);
    SetDebugOutput(DebugTarget::Off);
    const auto clients = static_cast<int32_t>(state.range(0));
    Latency game;
    Latency minimal;
    for (auto _ : state) {
        game = GameServerEcho(clients);
        minimal = MinimalEcho(clients);
    }
    state.counters["server_median_us"] = game.median;
    state.counters["server_p99_us"] = game.p99;
    state.counters["server_round_trips"] = static_cast<double>(game.samples);
    state.counters["minimal_median_us"] = minimal.median;
    state.counters["minimal_p99_us"] = minimal.p99;
    state.counters["minimal_round_trips"] = static_cast<double>(minimal.samples);
    state.counters["median_ratio"] = minimal.median > 0 ? game.median / minimal.median : 0;
    state.counters["p99_ratio"] = minimal.p99 > 0 ? game.p99 / minimal.p99 : 0;
}
BENCHMARK(BM_EchoRoundTrip)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// The game thread's cost of Send with 1000 reading clients connected: one position
// update to one connection (range 0 = 1) or to every connection (range 0 = 1000).
void BM_SendCost(benchmark::State& state) {
    RaiseDescriptorLimit(8192);
    SetDebugOutput(DebugTarget::Off);
    constexpr int32_t kClients = 1000;
    // The queue limit here is 256 MiB, against the 1 MiB default that the ingest and echo cases
    // use.
    auto server = StartGameServer(kClients + 10, 256 * 1024 * 1024);
    LoadClients load(server->Port(), kClients, LoadMode::Sink);
    load.Start();
    while (server->ConnectionCount() < kClients) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Sink clients never write, so the entries drained here come from the server, not from the
    // clients. The loop runs until kClients of them have been taken, so the queue is empty before
    // timing starts.
    int32_t ids = 0;
    while (ids < kClients) {
        ids += static_cast<int32_t>(Drain(*server, false));
    }
    std::vector<uint8_t> payload(kPayloadSize, 0x42);
    const bool broadcast = state.range(0) > 1;
    RecipientList one = {1};
    int32_t next = 0;
    for (auto _ : state) {
        if (broadcast) {
            server->Send(kPayloadSize, payload.data());
        } else {
            // Cycles the recipient through ids 1 to kClients. For example, when next is 999 the id
            // is 1000 and next wraps to 0.
            one[0] = 1 + next;
            next = (next + 1) % kClients;
            server->Send(kPayloadSize, payload.data(), 0, &one);
        }
    }
    // Broadcast Send passes no recipient list and reaches all 1000 connections.
    state.counters["packets_per_call"] = broadcast ? kClients : 1;
    load.Stop();
}
BENCHMARK(BM_SendCost)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
