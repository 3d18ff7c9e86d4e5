/*
 * Names, recognises, writes, lists and prunes the backup archives. BackupArchiveName formats a
 * local time stamp, and IsBackupArchiveName accepts those names plus the "-N" forms that
 * WriteBackup makes when a name is already taken. WriteBackupArchive builds a gzip-compressed pax
 * tar in memory with libarchive and only then hands the bytes to WriteFileAtomically.
 * ListBackupArchives sorts the accepted names by stamp and then by that number, and
 * PruneBackupArchives uses this order to remove the oldest ones.
 */
#include "server/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "server/durable_remove.h"

namespace {
// Lengths are taken as sizeof minus one so the terminating null is not counted: 7 characters for
// the prefix and 7 for the suffix.
constexpr char kPrefix[] = "wenlow-";
constexpr char kSuffix[] = ".tar.gz";
}  // namespace

std::string BackupArchiveName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    // The result is always 31 characters (7 + 17 + 7), well within the 64-byte buffer.
    std::strftime(name, sizeof name, "wenlow-%Y-%m-%d-%H%M%S.tar.gz", &local);
    return name;
}

bool IsBackupArchiveName(const std::string& name) {
    // wenlow-YYYY-MM-DD-HHMMSS.tar.gz, or with "-N" before the suffix when two share a second
    const size_t prefix = sizeof kPrefix - 1, suffix = sizeof kSuffix - 1;
    // 17 is the length of "YYYY-MM-DD-HHMMSS", so the shortest accepted name is 31 characters.
    if (name.size() < prefix + 17 + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return false;
    }
    // The stamp is everything between prefix and suffix, for example 17 characters for a plain
    // name or 19 for one ending in "-2".
    const std::string stamp = name.substr(prefix, name.size() - prefix - suffix);
    static const char kPattern[] = "dddd-dd-dd-dddddd";
    for (size_t i = 0; i < stamp.size(); ++i) {
        // Past the 17 pattern characters, position 17 must be '-' and every later position a
        // digit.
        const char wanted = i < sizeof kPattern - 1 ? kPattern[i] : (i == sizeof kPattern - 1 ? '-' : 'd');
        if (wanted == 'd' ? !std::isdigit(static_cast<unsigned char>(stamp[i])) : stamp[i] != wanted) return false;
    }
    // sizeof kPattern is 18, so a stamp of exactly 18 characters is a lone trailing '-' and is
    // refused; 17 characters, or 19 and more, pass.
    return stamp.size() != sizeof kPattern;  // a '-' must be followed by a number
}

bool WriteBackupArchive(const std::string& path, const std::vector<BackupFile>& files, std::time_t when) {
    // Compressed into memory, then written as every file of the server is (temporary, fsync,
    // rename), so a crash never leaves a half archive under a backup's name.
    std::string compressed;
    // The write callback appends each compressed block to the string and reports every byte as
    // written.
    const auto append = [](archive*, void* text, const void* bytes, size_t count) -> la_ssize_t {
        static_cast<std::string*>(text)->append(static_cast<const char*>(bytes), count);
        return static_cast<la_ssize_t>(count);
    };
    archive* out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    // No open or close callbacks are needed for an in-memory target; a failed open leaves ok
    // false, so the loop writes nothing.
    bool ok = archive_write_open(out, &compressed, nullptr, append, nullptr) == ARCHIVE_OK;
    // One entry object is reused and cleared for each file, and freed once after the loop.
    archive_entry* entry = archive_entry_new();
    for (const BackupFile& file : files) {
        if (!ok) break;
        archive_entry_clear(entry);
        archive_entry_set_pathname(entry, file.path.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(file.contents.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0600);
        archive_entry_set_mtime(entry, when, 0);
        // An empty file gets only its header, because there is no data to write.
        ok = archive_write_header(out, entry) == ARCHIVE_OK &&
             (file.contents.empty() ||
              archive_write_data(out, file.contents.data(), file.contents.size()) ==
                  static_cast<la_ssize_t>(file.contents.size()));
    }
    archive_entry_free(entry);
    // The error text is read here while out is still alive; it is freed two lines later.
    if (!ok) DebugPrintLine("Backup: could not make %s: %s", path.c_str(), archive_error_string(out));
    // Close is called even after a failure, and it is what flushes the gzip trailer; a failed
    // close also makes the result false.
    ok = archive_write_close(out) == ARCHIVE_OK && ok;
    archive_write_free(out);
    // The disk is touched only when the whole archive was built in memory.
    return ok && WriteFileAtomically(path, compressed);
}

std::vector<std::string> ListBackupArchives(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder yields an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsBackupArchiveName(name)) names.push_back(name);
    }
    // By time, then by the number of a second archive within one second (none counts as 1).
    const auto key = [](const std::string& name) {
        // The 17-character stamp has fixed-width digits, so comparing it as a string orders the
        // archives by time.
        const std::string time = name.substr(sizeof kPrefix - 1, 17);
        const size_t extra = sizeof kPrefix - 1 + 17;
        // The character after the stamp is either '-' or the '.' of the suffix; for "-3.tar.gz"
        // atoi reads 3 and stops at the '.'. A plain name counts as 1, so it sorts before its "-2"
        // sibling.
        const int number = name[extra] == '-' ? std::atoi(name.c_str() + extra + 1) : 1;
        return std::make_pair(time, number);
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    return names;
}

int PruneBackupArchives(const std::string& folder, int keep) {
    const std::vector<std::string> names = ListBackupArchives(folder);
    int removed = 0;
    // A keep below 1 is treated as 1, so the newest archive is never removed. With 50 archives and
    // keep 48, indices 0 and 1 are removed.
    for (size_t i = 0; i + std::max(keep, 1) < names.size(); ++i) {
        if (RemoveFileDurably(folder + "/" + names[i])) {
            ++removed;
        } else {
            DebugPrintLine("Backup: could not remove the old backup %s", names[i].c_str());
        }
    }
    return removed;
}
