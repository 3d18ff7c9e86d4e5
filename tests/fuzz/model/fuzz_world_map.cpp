// Random bytes as a world map file, read the client's way (with platforms) and the
// server's way; both must find the same flags.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/world_map_file.h"
#include "base/debug_output.h"

namespace {
// An empty input gives a null file, so ReadWorldMap is also run without one. The server reading
// passes no platform list.
void Read(const uint8_t* data, size_t size, FlagTableReader reader, FlagTable& table,
          std::vector<PlatformCell>* platforms) {
    FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    ReadWorldMap(file, reader, table, platforms);
    if (file) std::fclose(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    // The tables are static and persist between inputs, but both are filled from the same bytes
    // each time, so they must still agree.
    static FlagTable client;
    static FlagTable server;
    std::vector<PlatformCell> platforms;
    Read(data, size, FlagTableReader::Client, client, &platforms);
    Read(data, size, FlagTableReader::Server, server, nullptr);

    // At most rows × (columns + 1) platforms. x may reach the right edge (columns × cell width),
    // while y must stay below the bottom.
    if (platforms.size() > static_cast<size_t>(kWorldMapRows * (kWorldMapColumns + 1))) std::abort();
    for (const PlatformCell& cell : platforms) {
        if (cell.x_ < 0.0f || cell.x_ > kWorldMapColumns * kWorldCellWidth) std::abort();
        if (cell.y_ < 0.0f || cell.y_ >= kWorldMapRows * kWorldCellHeight) std::abort();
    }
    // Position, kind and level must match in every slot, used or not; only used slots are checked
    // further.
    for (int i = 0; i < kFlagTableSize; ++i) {
        const MinigameFlag& a = client[i];
        const MinigameFlag& b = server[i];
        if (a.x_ != b.x_ || a.y_ != b.y_ || a.kind_ != b.kind_ || a.level_ != b.level_) std::abort();
        if (!a.IsUsed()) continue;
        if (a.level_ < 1 || a.level_ > 10) std::abort();
        if (std::memchr(a.title_, '\0', sizeof a.title_) == nullptr) std::abort();
        // Titles must match, except on store flags.
        if (!a.IsStore() && std::strcmp(a.title_, b.title_) != 0) std::abort();
        // A lookup at each used flag's own position must not fail.
        client.LastFlagAt(static_cast<float>(a.x_), static_cast<float>(a.y_));
    }
    return 0;
}
