#pragma once
// The Gazette as the client holds it: six entries, the newest first, filled by the server's
// pages and kept for the whole run (a log-out does not empty them).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

struct GazetteEntry {
    static constexpr int32_t kNoArticle = -100;
    int32_t icon = kNoArticle;  // "dat\gazetteIcon%02d.png", 0-4
    std::string date, author, body;

    bool present() const { return icon >= 0; }
};

inline constexpr int kGazetteEntryCount = 6;
using GazetteEntries = std::array<GazetteEntry, kGazetteEntryCount>;

inline std::string GazetteIconFile(int32_t icon) {
    char name[40];
    std::snprintf(name, sizeof name, "dat\\gazetteIcon%02d.png", static_cast<int>(icon));
    return name;
}
