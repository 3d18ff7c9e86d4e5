// Update-run costs that grow with the game: checksumming files, scanning the game
// directory, and reading a full-size index with its look-ups.

#include "launcher/entry_names.h"
#include "launcher/game_index.h"
#include "launcher/launcher_crc32.h"
#include "launcher/local_scan.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "wenlow-launcher-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters of the pattern buffer in place, so on success
        // pattern names the directory it created.
        path = mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
    }
    ~ScratchFolder() {
        // The error_code overload of remove_all reports failure there instead of throwing from the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Writes size bytes by repeating one 4096-byte block and cutting the last write short: size 10000
// gives writes of 4096, 4096 and 1808.
void WriteBytes(const fs::path& path, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    std::string block(4096, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
    for (size_t done = 0; done < size; done += block.size()) file.write(block.data(), std::min(block.size(), size - done));
}

void BM_FileChecksum(benchmark::State& state) {
    ScratchFolder folder;
    auto size = static_cast<size_t>(state.range(0));
    WriteBytes(folder.path / "data.bin", size);
    std::string path = (folder.path / "data.bin").string();
    // The file is written once before timing, so each iteration measures only reading and
    // checksumming it.
    for (auto _ : state) benchmark::DoNotOptimize(FileChecksum(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
// 64 << 10 is 64 KiB and 16 << 20 is 16 MiB.
BENCHMARK(BM_FileChecksum)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A game directory of N files of 8 KB in 20 folders, scanned and checksummed.
void BM_ScanGameDirectory(benchmark::State& state) {
    ScratchFolder folder;
    auto files = static_cast<int>(state.range(0));
    for (int i = 0; i < files; ++i) {
        // File i goes into folder part(i % 20), so 600 files give 30 per folder.
        WriteBytes(folder.path / "dat" / ("part" + std::to_string(i % 20)) / ("file" + std::to_string(i) + ".png"),
                   8192);
    }
    for (auto _ : state) {
        FileList list;
        ScanGameDirectory(folder.path.string(), list, [](const std::string&) {});
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * files);
}
BENCHMARK(BM_ScanGameDirectory)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond);

// The largest index the launcher reads, parsed and every entry looked up locally.
void BM_ParseIndexAndLookUp(benchmark::State& state) {
    std::vector<FileEntry> entries;
    FileList local;
    // Adds entries one at a time and rebuilds the index after each, stopping at the first entry
    // that pushes it past kGameIndexMaxBytes - 64; that entry is never appended to local.
    for (int i = 0;; ++i) {
        FileEntry entry;
        entry.name = "dat\\part" + std::to_string(i % 20) + "\\file" + std::to_string(i) + ".png";
        entry.checksum = static_cast<uint32_t>(i);
        entries.push_back(entry);
        if (BuildGameIndex(entries).size() > kGameIndexMaxBytes - 64) break;
        FileEntry mine = entry;
        mine.name = LocalLookupName(*EntryRelativePath(entry.name));
        local.Append(mine);
    }
    // Drops that last entry, leaving the largest list whose index stays under the bound and whose
    // every entry was appended to local.
    entries.pop_back();
    std::vector<uint8_t> index = BuildGameIndex(entries);
    for (auto _ : state) {
        FileList remote;
        ParseGameIndex(index.data(), index.size(), remote);
        size_t found = 0;
        for (const FileEntry& entry : remote.Entries()) {
            std::optional<std::string> path = EntryRelativePath(entry.name);
            if (path && local.Find(LocalLookupName(*path))) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(entries.size()));
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_ParseIndexAndLookUp)->Unit(benchmark::kMillisecond);
}  // namespace
