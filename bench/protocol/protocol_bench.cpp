// The cost of the typed protocol on the messages the server sends most: a newcomer's
// "playerArrives" (2 KB, to up to 100 viewers), a position, and the whole inventory.

#include <benchmark/benchmark.h>

#include "protocol/protocol.h"

namespace {
// The same arrival message each run: fixed connection and name, a cleared pet design and an age of
// 3.
PlayerArrivesMessage Arrival() {
    PlayerArrivesMessage arrives;
    arrives.connectionId = 9;
    arrives.name = "Walker0042";
    ClearDesign(arrives.pet.design_);
    arrives.pet.age_ = 3.0f;
    return arrives;
}

// Replace set, with one default item for each slot from 0 to kSlotsSentToOwner - 1.
InventoryChangeMessage WholeInventory() {
    InventoryChangeMessage change{.replace = 1, .entries = {}};
    for (int32_t slot = 0; slot < kSlotsSentToOwner; ++slot) change.entries.push_back({.slot = slot, .item = {}});
    return change;
}

// Each iteration builds a new encoding, so the time includes creating the NetMessage as well as
// writing the fields.
template <class M>
void EncodeOnly(benchmark::State& state, const M& message) {
    for (auto _ : state) {
        NetMessage bytes = Encode(message);
        benchmark::DoNotOptimize(bytes.Data());
    }
}

// Encodes once outside the timed loop and copies everything after the first four bytes into a
// separate message; each iteration rewinds it and reads into a freshly built M.
template <class M>
void ReadOnly(benchmark::State& state, const M& message) {
    const NetMessage bytes = Encode(message);
    NetMessage fields(bytes.Length());
    fields.WriteBytes(bytes.Data() + 4, bytes.Length() - 4);
    for (auto _ : state) {
        fields.Seek(0);
        M read;
        benchmark::DoNotOptimize(read.Read(fields));
    }
}
}  // namespace

static void BM_EncodePlayerArrives(benchmark::State& state) { EncodeOnly(state, Arrival()); }
static void BM_ReadPlayerArrives(benchmark::State& state) { ReadOnly(state, Arrival()); }
// Only encoding is timed for the position message.
static void BM_EncodePlayerState(benchmark::State& state) {
    EncodeOnly(state, PlayerStateMessage{.connectionId = 9, .x = 1800.0f, .y = 1650.0f});
}
static void BM_EncodeWholeInventory(benchmark::State& state) { EncodeOnly(state, WholeInventory()); }
static void BM_ReadWholeInventory(benchmark::State& state) { ReadOnly(state, WholeInventory()); }

BENCHMARK(BM_EncodePlayerArrives);
BENCHMARK(BM_ReadPlayerArrives);
BENCHMARK(BM_EncodePlayerState);
BENCHMARK(BM_EncodeWholeInventory);
BENCHMARK(BM_ReadWholeInventory);
