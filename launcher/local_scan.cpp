/*
 * Walks the game directory depth-first and appends one FileList entry per file, named from ".\"
 * plus the backslash-joined path, with its modification time taken from fstat and its checksum
 * from FileChecksum. Folders and files are told apart by the name alone, and each folder entered
 * is reported through the status sink before its contents are listed. A file that cannot be opened
 * or stat'ed is still appended, with its time left as the entry's default.
 */
#include "launcher/local_scan.h"

#include "launcher/entry_names.h"
#include "launcher/launcher_crc32.h"
#include "launcher/launcher_log.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <vector>

namespace {
bool BeginsWithVuxi(const std::string& name) {
    static const char kPrefix[] = "vuxi";
    // The first four characters are compared case-insensitively, so "VUXI.dat" and "vuxi.dat" are
    // both skipped; names shorter than four characters never match.
    if (name.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i]) return false;
    }
    return true;
}

std::vector<std::string> ListNames(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    // An unreadable folder yields an empty list, so nothing beneath it is added and no status text
    // says so.
    if (!dir) return names;
    while (const dirent* item = readdir(dir)) names.emplace_back(item->d_name);
    closedir(dir);
    return names;
}

// shown is the path as status texts show it ("./dat"); key is the list name (".\dat").
void ScanFolder(const std::string& diskPath, const std::string& shown, const std::string& key, FileList& list,
                const StatusSink& status) {
    std::vector<std::string> names = ListNames(diskPath);
    // Names are visited in the reverse of readdir's order, so entries are appended in that
    // reversed order.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string& name = *it;
        std::string childDisk = diskPath + "/" + name;
        std::string childShown = shown + "/" + name;
        std::string childKey = key + "\\" + name;
        // "." and ".." contain a dot, so they take the file branch and are dropped by the
        // leading-dot test below rather than recursed into.
        if (name.find('.') == std::string::npos) {
            status(PrintableName(childShown));
            ScanFolder(childDisk, childShown, childKey, list, status);
            continue;
        }
        if (name[0] == '.' || BeginsWithVuxi(name)) continue;

        FileEntry entry;
        entry.name = childKey;
        FILE* file = std::fopen(childDisk.c_str(), "rb");
        if (!file) {
            status("Unable to open " + PrintableName(childShown) + " to get timeval.");
        } else {
            struct stat info {};
            if (fstat(fileno(file), &info) != 0) {
                status("Unable to get time info for " + PrintableName(childShown) + ".");
                status("Unable to get size info for " + PrintableName(childShown) + ".");
            } else {
                SetFileTimeFromUnix(entry, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
            }
            std::fclose(file);
        }
        // The checksum is computed even when the open or fstat above failed.
        entry.checksum = FileChecksum(childDisk);
        list.Append(std::move(entry));
    }
}
}  // namespace

void ScanGameDirectory(const std::string& gameDirectory, FileList& list, const StatusSink& status) {
    ScanFolder(gameDirectory, ".", ".", list, status);
    LauncherLog("local scan of %s: %zu files", gameDirectory.c_str(), list.Count());
}
