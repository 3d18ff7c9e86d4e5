/*
 * Reads and writes the decimal update version stored in the game directory. Reading accepts
 * trailing line ends but nothing else, so a damaged file counts as no version at all. Writing goes
 * to a temporary file that is flushed and then renamed over the old one, so a reader finds either
 * the old number or the new one.
 */
#include "launcher/installed_version.h"

#include "launcher/launcher_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {
std::string VersionPath(const std::string& gameDirectory) { return gameDirectory + "/" + kInstalledVersionFile; }
}  // namespace

std::optional<uint64_t> ReadInstalledVersion(const std::string& gameDirectory) {
    std::string path = VersionPath(gameDirectory);
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    // Reading up to a NUL takes the whole file as one string; "42\r\n" becomes "42".
    std::getline(file, text, '\0');
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    uint64_t version = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    // from_chars must use every character, so "42x", "-1", " 42" and an empty file are all
    // rejected.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        LauncherLog("%s does not hold an update version; any signed update is taken", path.c_str());
        return std::nullopt;
    }
    return version;
}

bool WriteInstalledVersion(const std::string& gameDirectory, uint64_t version) {
    std::string path = VersionPath(gameDirectory);
    // mkstemp rewrites the XXXXXX in place and creates the file in the same directory, which keeps
    // the later rename on one filesystem.
    std::string temporary = gameDirectory + "/.vuxi-version-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        LauncherLog("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string text = std::to_string(version) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fchmod(fd, 0644) == 0 &&
              fsync(fd) == 0;
    // close is evaluated before ok, so the descriptor is closed even after a failed write or sync.
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        LauncherLog("cannot write %s: %s", path.c_str(), std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
