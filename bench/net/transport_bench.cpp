#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "net/packet_parser.h"
#include "net/receive_fifo.h"
#include "base/word_filter.h"

// A stream of small packets (24-byte "sHeartbeat"-sized to 40-byte ones) parsed in reads of
// up to 4096 bytes, as a server worker gets them; the queue is emptied between reads.
static void BM_ParsePacketsSmall(benchmark::State& state) {
    const int32_t payloadLength = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> payload(static_cast<size_t>(payloadLength), 0x11);
    const uint32_t id = kMsgWorldPos;
    std::memcpy(payload.data(), &id, 4);
    std::vector<uint8_t> stream;
    int packetsPerRead = 0;
    while (stream.size() + 20 + static_cast<size_t>(payloadLength) <= 4096) {
        AppendPacket(stream, kPacketKindToServer, payload.data(), payloadLength);
        ++packetsPerRead;
    }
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
