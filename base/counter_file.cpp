/*
 * Hands out persistent counter values from a small file, and keeps an in-process record of the
 * last value per file so values keep rising even when the file cannot be written.
 */
#include "base/counter_file.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "base/atomic_file.h"
#include "base/debug_output.h"

namespace {
std::mutex gMutex;
// The highest value handed out per counter file in this process.
std::map<std::string, int32_t> gHandedOut;
}  // namespace

int32_t NextCounterValue(const char* counterName) {
    // The name is cut to 255 characters before ".dat" is added.
    std::string path(counterName, std::min<size_t>(std::char_traits<char>::length(counterName), 255));
    path += ".dat";

    // Held over the read, the choice and the write, so two threads never read the same file value.
    std::lock_guard<std::mutex> lock(gMutex);
    int32_t value = 1;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        int32_t read = 0;
        if (std::fscanf(file, "%" SCNd32, &read) == 1) {
            value = read;
        } else {
            DebugPrintLine("NextCounterValue(): %s holds no number", path.c_str());
        }
        std::fclose(file);
    }
    const auto previous = gHandedOut.find(path);
    // If the file did not advance (a failed write left 5 after 5 was handed out), 6 is used
    // instead; at INT32_MAX the value stops growing.
    if (previous != gHandedOut.end() && value <= previous->second && previous->second < INT32_MAX) {
        value = previous->second + 1;
    }
    gHandedOut[path] = value;

    char contents[16];
    // The file keeps value + 1, except at INT32_MAX, where it repeats the value.
    std::snprintf(contents, sizeof contents, "%d\n", value < INT32_MAX ? value + 1 : value);
    if (!WriteFileAtomically(path, contents)) {
        DebugPrintLine("NextCounterValue(): could not write %s", path.c_str());
    }
    return value;
}
