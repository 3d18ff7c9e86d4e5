// The design catalogue's costs: the copy a save takes on the game thread, the file text the
// writing thread makes from it, reading the file (each start) and walking to the last page of
// "requestPetLib".
// Run: build/bin/vizo_bench (or the build folder's bench output).

#include <benchmark/benchmark.h>

#include <string>

#include "server/rudoze_vizo_store.h"

namespace {
// A book of count designs of 30 parts each, filled through the loader so no counter file is
// touched.
RudozeVizoStore MakeBook(int count) {
    std::string text = "0.340000\n";
    for (int id = 1; id <= count; ++id) {
        text += std::to_string(id) + "\n" + std::to_string(id % 500 + 1) + "\n";
        text += "1 1.000000 2.000000 3.000000 -40\nDesigner" + std::to_string(id % 500) + "\n";
        for (int part = 0; part < 30; ++part) {
            text += std::to_string(part % 13 + 1) + " 0 " + std::to_string(part * 3 - 40) + " " +
                    std::to_string(40 - part) + " 1.250000 0.500000 0.750000 0\n";
        }
        text += "0\n" + std::to_string(id % 40) + " 0\n2026 1 2 5 10 11 12 13\n";
    }
    text += "0\n";
    RudozeVizoStore book;
    book.LoadText(text);
    return book;
}

void BM_FileText(benchmark::State& state) {
    const RudozeVizoStore book = MakeBook(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = book.FileText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FileText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a save costs the game thread: the copy handed to the writing thread.
void BM_Snapshot(benchmark::State& state) {
    const RudozeVizoStore book = MakeBook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const RudozeVizoStore::Snapshot copy = book.TakeSnapshot();
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Snapshot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadText(benchmark::State& state) {
    const std::string text = MakeBook(static_cast<int>(state.range(0))).FileText();
    for (auto _ : state) {
        RudozeVizoStore book;
        benchmark::DoNotOptimize(book.LoadText(text));
    }
}
BENCHMARK(BM_LoadText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The last page of the book: the walk from the front that "requestPetLib" does.
void BM_WalkToLastPage(benchmark::State& state) {
    const RudozeVizoStore book = MakeBook(static_cast<int>(state.range(0)));
    const int64_t first = state.range(0) - kVizoPageSize;
    for (auto _ : state) {
        int64_t position = 0, sum = 0;
        for (const auto& [id, entry] : book.Entries()) {
            if (position >= first) sum += entry.sales_;
            ++position;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkToLastPage)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
