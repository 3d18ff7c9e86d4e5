/*
 * Replaces a file by writing a temporary beside it, syncing it to disk, renaming it over the
 * target and then syncing the folder. Temporary names join the process id with a process-wide
 * atomic counter, so concurrent saves of one path never share a temporary. The same name rule lets
 * IsAtomicTemporaryName and RemoveAtomicTemporaries find leftovers after a crash. The remaining
 * helpers read whole files, create folder chains and turn backslashes into slashes.
 */
#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_output.h"

namespace {
// Each save takes its own number via fetch_add, so two threads saving the same path at once write
// different temporaries.
std::atomic<unsigned> gTemporaryCounter{0};

// write may accept fewer bytes than asked, so it loops until all are written; EINTR retries, and
// any other error returns false with errno left for the caller's message.
bool WriteAll(int fd, std::string_view contents) {
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// "a" gives ".", "/a" gives "/", "x/y/a" gives "x/y"; this is the folder whose entry the rename
// changes.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

std::string AtomicTemporaryName(const std::string& path, unsigned processId, unsigned counter) {
    return path + ".tmp" + std::to_string(processId) + "-" + std::to_string(counter);
}

bool IsAtomicTemporaryName(std::string_view fileName) {
    const auto digitsBefore = [&](size_t end) {  // start of the run of digits ending at end
        size_t start = end;
        while (start > 0 && fileName[start - 1] >= '0' && fileName[start - 1] <= '9') --start;
        return start;
    };
    // Scans from the end, e.g. "s.dat.tmp123-4": the counter run is "4", the '-' before it is
    // required, then the process run "123", then ".tmp".
    const size_t counter = digitsBefore(fileName.size());
    if (counter == fileName.size() || counter == 0 || fileName[counter - 1] != '-') return false;
    const size_t process = digitsBefore(counter - 1);
    // At least one process digit, so "s.tmp-4" is rejected.
    if (process == counter - 1) return false;
    constexpr std::string_view kMark = ".tmp";
    // process must exceed the mark's length, so ".tmp1-2" (empty NAME) is rejected.
    return process > kMark.size() && fileName.substr(process - kMark.size(), kMark.size()) == kMark;
}

// Names are collected first and the directory closed before any unlink, so entries are not removed
// while readdir walks them. An unopenable folder yields 0, and only successful unlinks are
// counted.
int RemoveAtomicTemporaries(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return 0;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(directory)) {
        if (IsAtomicTemporaryName(entry->d_name)) leftovers.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(directory);
    int removed = 0;
    for (const std::string& path : leftovers) {
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            DebugPrintLine("File: removed %s, left by an interrupted save", path.c_str());
        }
    }
    return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    const std::string temporary =
        AtomicTemporaryName(path, static_cast<unsigned>(::getpid()), gTemporaryCounter.fetch_add(1));
    // O_TRUNC lets a leftover temporary with the same name be overwritten instead of failing the
    // save.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        DebugPrintLine("File Error: cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, contents);
    // The data must reach disk before the rename makes the name point at it; otherwise a crash
    // could leave the new name on empty blocks.
    if (ok && ::fsync(fd) != 0) ok = false;
    const int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        DebugPrintLine("File Error: cannot write %s: %s", temporary.c_str(), std::strerror(savedErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    // rename replaces path in one step, so readers see the old file or the new one; on failure the
    // temporary is removed and the old file stays.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        DebugPrintLine("File Error: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; a failure here is ignored and the save
    // still counts as done.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    // Binary mode keeps bytes exactly as stored; text is overwritten only once the file opened.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return true;
    struct stat info {};
    // An existing path that is not a folder gives false.
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // The search starts before the last character, so a trailing slash is skipped: "a/b/" finds
    // the slash after "a".
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    // Parents are created first; their result is not checked, because mkdir below reports any
    // failure.
    if (slash != std::string::npos && slash > 0) EnsureFolder(path.substr(0, slash));
    // EEXIST counts as success, so a folder created meanwhile by someone else is accepted.
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    DebugPrintLine("File Error: cannot create folder %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

std::string ToLocalPath(std::string_view path) {
    std::string local(path);
    for (char& c : local) {
        if (c == '\\') c = '/';
    }
    return local;
}
