#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "net/memory_endpoint.h"
#include "net/packet_parser.h"
#include "net/receive_pump.h"
#include "net/receive_fifo.h"
#include "base/word_filter.h"

// A stream of small packets (24-byte "sHeartbeat"-sized to 40-byte ones) parsed in reads of
// up to 4096 bytes, as a server worker gets them; the queue is emptied between reads.
// As many packets with payloadLength-byte payloads as fit in readSize bytes: one read of a
// client's position updates.
static std::vector<uint8_t> SmallPacketRead(int32_t payloadLength, size_t readSize, int& packets) {
    std::vector<uint8_t> payload(static_cast<size_t>(payloadLength), 0x11);
    const uint32_t id = kMsgWorldPos;
    std::memcpy(payload.data(), &id, 4);
    std::vector<uint8_t> stream;
    packets = 0;
    while (stream.size() + 20 + static_cast<size_t>(payloadLength) <= readSize) {
        AppendPacket(stream, kPacketKindToServer, payload.data(), payloadLength);
        ++packets;
    }
    return stream;
}

static void BM_ParsePacketsSmall(benchmark::State& state) {
    int packetsPerRead = 0;
    const std::vector<uint8_t> stream = SmallPacketRead(static_cast<int32_t>(state.range(0)), 4096, packetsPerRead);
    ReceiveFifo fifo(kReceiveFifoCapacity);
    ReceivedPacket taken;
    int64_t packets = 0;
    for (auto _ : state) {
        const int32_t parsed = ParsePackets(kServerSide, stream.data(), static_cast<int32_t>(stream.size()), fifo, 7);
        benchmark::DoNotOptimize(parsed);
        while (fifo.Pop(taken)) ++packets;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["packets/read"] = packetsPerRead;
}
BENCHMARK(BM_ParsePacketsSmall)->Arg(4)->Arg(12)->Arg(20);

// A typical chat line of about 60 characters, and a long one of 1000.
static void BM_FilterWordsLine(benchmark::State& state) {
    std::string line;
    while (line.size() < static_cast<size_t>(state.range(0))) line += "Hello there, who wants to trade a potion? ";
    line.resize(static_cast<size_t>(state.range(0)));
    std::vector<char> buffer(line.size() + 2);
    for (auto _ : state) {
        std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
        FilterWords(buffer.data(), 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilterWordsLine)->Arg(60)->Arg(1000);

// The whole receive path of the server for one read: the network thread's parse into the
// shared queue, then the game thread's peek and take of every packet, with per-sender
// shares on and the queue taken in batches, as the server runs it.
static void BM_ReceivePathPerRead(benchmark::State& state) {
    int packetsPerRead = 0;
    const std::vector<uint8_t> stream = SmallPacketRead(static_cast<int32_t>(state.range(0)), 1024, packetsPerRead);
    MemoryEndpoint server(kServerSide);
    server.TakeInBatches();
    server.SetReceiveShare(200);
    uint8_t buffer[kPumpBufferSize];
    int64_t packets = 0;
    int32_t sender = 1;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            server.ParseReceived(stream.data(), static_cast<int32_t>(stream.size()), sender);
            sender = sender % 100 + 1;
        }
        int32_t length = 0;
        server.Receive(nullptr, length);
        while (length > 0) {
            int32_t from = 0;
            server.Receive(buffer, length, &from);
            ++packets;
            server.Receive(nullptr, length);
        }
    }
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["ns/packet"] = benchmark::Counter(static_cast<double>(packets),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceivePathPerRead)->Arg(16)->Arg(60);
