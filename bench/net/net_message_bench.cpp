/*
 * Times one round trip through a reused 256-byte message: reset, write two ints, a string and a
 * byte, rewind, then read them back.
 */
#include "net/net_message.h"

#include <benchmark/benchmark.h>

static void BM_WriteAndReadFields(benchmark::State& state) {
    NetMessage m(256);
    for (auto _ : state) {
        m.Reset();
        m.WriteInt(1).WriteInt(2).WriteString("hello there").WriteByte(3);
        m.Seek(0);
        int32_t a, b;
        char text[32];
        uint8_t c;
        m.ReadInt(a).ReadInt(b).ReadString(text, 31).ReadByte(c);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_WriteAndReadFields);
