/*
 * Maps game file names to paths on disk: separators become '/', and names under dat/ are matched
 * without regard to case against an index built by scanning the dat folder. The directory and
 * index are shared state under one mutex; setting the directory or refreshing only marks the index
 * stale, and the next dat/ look-up rebuilds it.
 */
#include "engine/game_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace {

std::mutex indexMutex;
std::string gameDirectory;
bool indexBuilt = false;
std::unordered_map<std::string, std::string> datIndex;  // lower-case "dat/..." → real relative path
std::unordered_set<std::string> datExact;                // every real path, "dat/" in lower case

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

std::string Join(const std::string& directory, const std::string& relative) {
    if (directory.empty()) return relative;
    if (directory.back() == '/') return directory + relative;
    return directory + "/" + relative;
}

void BuildIndex() {
    datIndex.clear();
    datExact.clear();
    // Marked built before scanning, so a missing or unreadable folder is not scanned again on
    // every look-up.
    indexBuilt = true;
    std::error_code error;
    const std::filesystem::path root(gameDirectory.empty() ? std::string(".") : gameDirectory);
    std::filesystem::path datFolder;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        // The dat folder itself may be spelled in any case; the first match found is used.
        if (LowerCase(entry.path().filename().string()) == "dat" && entry.is_directory(error)) {
            datFolder = entry.path();
            break;
        }
    }
    if (datFolder.empty()) return;
    for (auto it = std::filesystem::recursive_directory_iterator(datFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string relative = std::filesystem::relative(it->path(), root, error).generic_string();
        if (error) continue;
        // Files that differ only in case are each found by their own spelling; other spellings
        // find the first one seen.
        datIndex.emplace(LowerCase(relative), relative);
        // The dat prefix is lowered so that the exact-spelling check below works however the
        // folder is spelled.
        datExact.insert("dat/" + relative.substr(4));
    }
}

}  // namespace

void SetGameDirectory(const std::string& directory) {
    std::lock_guard lock(indexMutex);
    gameDirectory = directory;
    indexBuilt = false;
}

const std::string& GameDirectory() {
    return gameDirectory;
}

void RefreshGameFileIndex() {
    std::lock_guard lock(indexMutex);
    indexBuilt = false;
}

std::string ResolveGamePath(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.starts_with("./")) path.erase(0, 2);
    if (!path.empty() && path.front() == '/') return path;  // absolute: used as given

    std::lock_guard lock(indexMutex);
    std::string lower = LowerCase(path);
    if (lower.starts_with("dat/")) {
        if (!indexBuilt) BuildIndex();
        auto found = datIndex.find(lower);
        // An exact spelling keeps its own case, with the folder's real spelling of dat taken from
        // the entry; other spellings take the indexed path. Example: with folder "Dat" holding
        // "Icon.png", both "DAT/Icon.png" and "dat/icon.PNG" give "Dat/Icon.png".
        if (found != datIndex.end() && datExact.count("dat/" + path.substr(4))) {
            return Join(gameDirectory, found->second.substr(0, 4) + path.substr(4));
        }
        if (found != datIndex.end()) return Join(gameDirectory, found->second);
    }
    return Join(gameDirectory, path);
}

bool ReadGameFile(std::string_view name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string path = ResolveGamePath(name);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The file is read in 64 KiB chunks, so its size need not be known beforehand.
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    // On a read error the partial data is dropped, so a failed read leaves bytes empty.
    if (!ok) bytes.clear();
    return ok;
}
