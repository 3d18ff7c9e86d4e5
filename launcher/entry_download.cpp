/*
 * Fetches one index entry from a list of sites and puts it in place under the game directory.
 * Download prepares the target folder, then calls TryOnce once per attempt. TryOnce streams the
 * body through HttpClient and gathers it into 4096-byte blocks; HandleBlock checks each block and
 * WriteBlock appends it to a temporary file that mkstemp creates beside the target. After the
 * CRC-32 and the optional hash are checked, the file is renamed over the target. Every failure
 * path calls DiscardTemporary, and stopReason_ carries the reason a callback stopped the stream
 * back out as the result.
 */
#include "launcher/entry_download.h"

#include "launcher/disk_space.h"
#include "launcher/entry_names.h"
#include "launcher/launcher_crc32.h"
#include "launcher/launcher_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// Size of the blocks that HandleBlock receives; only the last block of a body may be shorter.
constexpr size_t kBlockBytes = 4096;
// Free space is checked again after each further 1048576 bytes written.
constexpr int64_t kSpaceCheckBytes = 1 << 20;

// Canonical absolute path with links resolved, or nothing when the path cannot be resolved.
std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// Compares resolved paths as strings on whole components: with root "/g", "/g/a" is inside and
// "/ga" is not, and a root of "/" holds everything.
bool IsInside(const std::string& root, const std::string& path) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || path[root.size()] == '/'));
}
}  // namespace

EntryDownloader::EntryDownloader(HttpClient& http, const UpdateSettings& settings,
                                 const std::atomic<bool>& stopRequest, Status status, Bytes bytes)
    : http_(http), settings_(settings), stopRequest_(stopRequest), status_(std::move(status)), bytes_(std::move(bytes)) {
    // Reserving once lets every attempt refill block_ after clear() without growing it again.
    block_.reserve(kBlockBytes);
}

// Builds folder as the game directory plus each folder part of relativePath, without the file
// name, so a path with no '/' leaves folder at the game directory. Sets stopReason_ only for
// Unsafe; any other failure keeps the caller's value.
bool EntryDownloader::PrepareFolder(const std::string& relativePath, std::string& folder) {
    std::optional<std::string> root = RealPath(settings_.gameDirectory);
    if (!root) {
        LauncherLog("game directory %s cannot be resolved: %s", settings_.gameDirectory.c_str(), std::strerror(errno));
        return false;
    }
    folder = settings_.gameDirectory;
    size_t cut = relativePath.rfind('/');
    if (cut == std::string::npos) return true;
    // Creates every missing level, checking each before going deeper so that a link to
    // elsewhere never gets a folder made through it.
    size_t start = 0;
    while (start < cut) {
        // For "a/b/c.pak", cut is 3: the loop makes "a", then "b" with end equal to cut, and start
        // moves to 4, which ends the loop.
        size_t end = relativePath.find('/', start);
        folder += "/" + relativePath.substr(start, end - start);
        // EEXIST is accepted because the level may already be there; the check below still runs on
        // it.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            LauncherLog("cannot create folder %s: %s", folder.c_str(), std::strerror(errno));
            return false;
        }
        std::optional<std::string> resolved = RealPath(folder);
        if (!resolved || !IsInside(*root, *resolved)) {
            LauncherLog("folder %s leads outside the game directory", folder.c_str());
            stopReason_ = DownloadResult::Unsafe;
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Closes any open descriptor and unlinks the temporary file; a second call finds nothing left to
// do.
void EntryDownloader::DiscardTemporary() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

// Creates the temporary file on the first call, then adds the bytes to the CRC and the hash before
// writing them. It loops because write may store fewer bytes than asked.
bool EntryDownloader::WriteBlock(const uint8_t* data, size_t size) {
    if (fd_ < 0) {
        // mkstemp fills in the six X characters in place, so pattern then holds the real name kept
        // in temporaryPath_.
        std::string pattern = folder_ + "/.vuxi-download-XXXXXX";
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0) {
            LauncherLog("cannot create a file in %s: %s", folder_.c_str(), std::strerror(errno));
            // A full disk is reported as NoSpace, and every other failure as WriteError.
            stopReason_ = errno == ENOSPC ? DownloadResult::NoSpace : DownloadResult::WriteError;
            return false;
        }
        temporaryPath_ = pattern;
    }
    crc_ = Crc32Update(crc_, data, size);
    hasher_.Update(data, size);
    while (size > 0) {
        ssize_t n = write(fd_, data, size);
        if (n < 0) {
            // An interrupted write is retried with the same bytes.
            if (errno == EINTR) continue;
            LauncherLog("cannot write %s: %s", temporaryPath_.c_str(), std::strerror(errno));
            stopReason_ = errno == ENOSPC ? DownloadResult::NoSpace : DownloadResult::WriteError;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        written_ += n;
    }
    return true;
}

// Rejects a block that begins with "<html>", writes the block, reports progress, then compares
// free space with the configured reserve at every kSpaceCheckBytes step.
bool EntryDownloader::HandleBlock(const uint8_t* data, size_t size) {
    if (size >= 6 && std::memcmp(data, "<html>", 6) == 0) {
        stopReason_ = DownloadResult::WebPage;
        return false;
    }
    if (!WriteBlock(data, size)) return false;
    status_(shownName_ + " " + std::to_string(written_));
    if (bytes_) bytes_(written_, announced_);
    // The first check runs after 256 full blocks (1048576 bytes), and the next one at 2097152
    // bytes.
    if (written_ >= nextSpaceCheck_) {
        nextSpaceCheck_ = written_ + kSpaceCheckBytes;
        std::optional<uint64_t> free = FreeDiskBytes(folder_);
        // When the free space cannot be read, the download goes on.
        if (free && *free < settings_.diskReserveBytes) {
            stopReason_ = DownloadResult::NoSpace;
            return false;
        }
    }
    return true;
}

// Makes one request for url. Done means result is final; TryAgain and NextSite leave result
// untouched for Download to decide.
EntryDownloader::Attempt EntryDownloader::TryOnce(const std::string& url, const DownloadRequest& request,
                                                  const std::string& folder, DownloadResult& result) {
    folder_ = folder;
    block_.clear();
    written_ = 0;
    announced_ = -1;
    nextSpaceCheck_ = kSpaceCheckBytes;
    crc_ = kCrc32Start;
    hasher_ = FileHasher();
    // Reset so that no reason left over from an earlier attempt carries over.
    stopReason_ = DownloadResult::ReadError;

    HttpBodyReader reader;
    // Receives the announced length, or -1 when it is unknown. A known length is refused up front
    // when it plus the reserve exceeds the free space.
    reader.start = [this](int64_t length) {
        announced_ = length;
        std::optional<uint64_t> free = FreeDiskBytes(folder_);
        if (free && length >= 0 && static_cast<uint64_t>(length) + settings_.diskReserveBytes > *free) {
            LauncherLog("%s needs %lld bytes; %llu are free", shownName_.c_str(), static_cast<long long>(length),
                        static_cast<unsigned long long>(*free));
            stopReason_ = DownloadResult::NoSpace;
            return false;
        }
        if (bytes_) bytes_(0, length);
        return true;
    };
    // For example, 6000 bytes arriving into an empty block_ fill one block, which is handled, and
    // leave 1904 bytes waiting.
    reader.data = [this](const uint8_t* data, size_t size) {
        while (size > 0) {
            size_t take = std::min(kBlockBytes - block_.size(), size);
            block_.insert(block_.end(), data, data + take);
            data += take;
            size -= take;
            if (block_.size() == kBlockBytes) {
                if (!HandleBlock(block_.data(), block_.size())) return false;
                block_.clear();
            }
        }
        return true;
    };

    // The callbacks above run inside Stream; when one returns false, the transfer ends as
    // StoppedByReader.
    HttpOutcome outcome = http_.Stream(url, reader);
    switch (outcome) {
        case HttpOutcome::Complete:
            break;
        case HttpOutcome::StoppedByReader:
            DiscardTemporary();
            result = stopReason_;
            return Attempt::Done;
        case HttpOutcome::Cancelled:
            DiscardTemporary();
            result = DownloadResult::Stopped;
            return Attempt::Done;
        // The site refused the file, so Download skips this site's remaining attempts.
        case HttpOutcome::Refused:
            LauncherLog("%s: %s", url.c_str(), http_.LastError().c_str());
            DiscardTemporary();
            return Attempt::NextSite;
        case HttpOutcome::NotReached:
        case HttpOutcome::Cut:
            LauncherLog("%s: %s", url.c_str(), http_.LastError().c_str());
            DiscardTemporary();
            return Attempt::TryAgain;
    }

    // The last, short block gets the same checks as the full ones.
    if (!block_.empty() && !HandleBlock(block_.data(), block_.size())) {
        DiscardTemporary();
        result = stopReason_;
        return Attempt::Done;
    }
    // An empty body never reached WriteBlock, so this zero-length call creates the empty temporary
    // file.
    if (fd_ < 0 && !WriteBlock(nullptr, 0)) {
        DiscardTemporary();
        result = stopReason_;
        return Attempt::Done;
    }
    uint32_t checksum = Crc32Finish(crc_);
    // Without a signed hash, only the CRC-32 decides.
    bool hashMatches = !request.hash || hasher_.Finish() == *request.hash;
    if (checksum != request.checksum || !hashMatches) {
        LauncherLog("%s: checksum %08x, the index says %08x%s", shownName_.c_str(), checksum, request.checksum,
                    hashMatches ? "" : "; its hash is not the signed one");
        DiscardTemporary();
        result = DownloadResult::BadChecksum;
        return Attempt::Done;
    }

    std::string target = settings_.gameDirectory + "/" + request.relativePath;
    // A replaced file keeps its read and write bits. Execute bits come only with a signed
    // index, so an unsigned update never turns a file that was a program into another one.
    struct stat old {};
    mode_t mode = request.program ? 0755 : 0644;
    // An existing 0750 file keeps 0750 with a signed index and becomes 0640 without one; a new
    // program file gets 0755 or 0644.
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
    if (!request.hash) mode &= 0666;
    // The close is attempted even when fchmod or fsync failed, so the descriptor is always
    // released.
    bool ok = fchmod(fd_, mode) == 0 && fsync(fd_) == 0;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    // rename replaces the target in one step, so the target is either the old file or the complete
    // new one.
    if (!ok || rename(temporaryPath_.c_str(), target.c_str()) != 0) {
        LauncherLog("cannot put %s in place: %s", target.c_str(), std::strerror(errno));
        DiscardTemporary();
        result = DownloadResult::WriteError;
        return Attempt::Done;
    }
    // The file now lives under the target name, so nothing is left to discard.
    temporaryPath_.clear();
    result = DownloadResult::Written;
    return Attempt::Done;
}

// Waits retryDelayMs in 10 ms steps so a stop request is noticed quickly; returns false when a
// stop was requested.
bool EntryDownloader::Pause() {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.retryDelayMs);
    while (std::chrono::steady_clock::now() < until) {
        if (stopRequest_.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopRequest_.load();
}

// Runs up to openTries attempts per site, in the order given. Done ends the search, NextSite skips
// the rest of that site's attempts, and TryAgain retries after a Pause. When every site runs out,
// the result is ReadError.
DownloadResult EntryDownloader::Download(const std::vector<std::string>& sites, const DownloadRequest& request) {
    shownName_ = PrintableName(request.relativePath);
    DownloadResult result = DownloadResult::ReadError;
    std::string folder;
    // PrepareFolder sets Unsafe itself, so any other folder failure is reported as WriteError.
    stopReason_ = DownloadResult::WriteError;
    if (!PrepareFolder(request.relativePath, folder)) {
        result = stopReason_;
    } else {
        bool done = false;
        for (const std::string& site : sites) {
            std::string url = EntryUrl(site, request.relativePath);
            for (int attempt = 0; attempt < settings_.openTries && !done; ++attempt) {
                // A stop returns at once, past the status switch, so no status text is posted.
                if (stopRequest_.load()) return DownloadResult::Stopped;
                if (attempt > 0 && !Pause()) return DownloadResult::Stopped;
                Attempt outcome = TryOnce(url, request, folder, result);
                if (outcome == Attempt::Done) done = true;
                if (outcome == Attempt::NextSite) break;
            }
            if (done) break;
        }
        if (!done) result = DownloadResult::ReadError;
    }

    // Written and Stopped post nothing; each failure posts one status line naming the entry.
    switch (result) {
        case DownloadResult::Written:
        case DownloadResult::Stopped:
            break;
        case DownloadResult::ReadError:
            status_("read error: " + shownName_);
            break;
        case DownloadResult::WebPage:
            status_("bad file: " + shownName_);
            break;
        case DownloadResult::BadChecksum:
            status_("bad checksum: " + shownName_);
            break;
        case DownloadResult::NoSpace:
            status_("Not enough disk space for " + shownName_ + ".");
            break;
        case DownloadResult::WriteError:
            status_("write error: " + shownName_);
            break;
        case DownloadResult::Unsafe:
            status_("Refused " + shownName_ + ": not a safe file name.");
            break;
    }
    return result;
}
