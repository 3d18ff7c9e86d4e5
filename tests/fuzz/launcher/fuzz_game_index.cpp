// Reads arbitrary bytes as "gameindex.dat" and runs every entry through the name rules.
// A name the rules accept must stay under the game directory, and an index written back
// from the entries must read back the same.

#include "launcher/entry_names.h"
#include "launcher/game_index.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kGameIndexMaxBytes) size = kGameIndexMaxBytes;
    FileList list;
    if (!ParseGameIndex(data, size, list)) return 0;
    std::vector<FileEntry> writable;
    for (const FileEntry& entry : list.Entries()) {
        if (entry.name.size() > 1021) std::abort();
        std::optional<std::string> path = EntryRelativePath(entry.name);
        if (path) {
            if (path->empty() || (*path)[0] == '/' || path->find('\\') != std::string::npos) std::abort();
            std::string wrapped = "/" + *path + "/";
            if (wrapped.find("/../") != std::string::npos || wrapped.find("/./") != std::string::npos ||
                wrapped.find("//") != std::string::npos)
                std::abort();
            (void)EntryUrl("http://127.0.0.1/", *path);
            (void)LocalLookupName(*path);
            (void)IsProgramEntryName(*path);
        }
        (void)IsPassedOverEntryName(entry.name);
        if (IsWritableIndexName(entry.name)) writable.push_back(entry);
    }
    std::vector<uint8_t> rebuilt = BuildGameIndex(writable);
    FileList again;
    if (!ParseGameIndex(rebuilt.data(), rebuilt.size(), again) || again.Count() != writable.size()) std::abort();
    for (size_t i = 0; i < writable.size(); ++i) {
        if (again.Entries()[i].name != writable[i].name || again.Entries()[i].checksum != writable[i].checksum)
            std::abort();
    }
    return 0;
}
