/*
 * Decides which files of the data folder belong in a backup, gathers them with the file writer's
 * queued texts laid over what is on disk, and writes them as one uniquely named archive before
 * pruning the old ones. BackupSchedule::Tick runs on the game thread: it takes the writer's queue
 * through PauseWrites and starts a thread that runs Take. Take waits until the writer has stopped,
 * reads the folder, resumes the writer and only then compresses, so writes are held up just for
 * the reading. running_ is the flag the two threads share, and written_ is read and changed only
 * under mutex_.
 */
#include "server/backup_service.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "server/data_folder_lock.h"

namespace fs = std::filesystem;

namespace {
// An empty folder name means the working directory; normalising it lets RelativeTo compare it with
// normalised file paths.
fs::path FolderOf(const std::string& dataFolder) { return fs::path(dataFolder.empty() ? "." : dataFolder).lexically_normal(); }

// path relative to folder with '/', or empty when it lies outside.
std::string RelativeTo(const fs::path& folder, const std::string& path) {
    // generic_string gives '/' separators, for example "users/x" for a file in the users subfolder
    // of the data folder.
    const fs::path relative = fs::path(ToLocalPath(path)).lexically_normal().lexically_relative(folder);
    const std::string text = relative.generic_string();
    // Empty means no relation, "." is the folder itself and a leading ".." lies outside it; all
    // three come back as an empty string.
    if (text.empty() || text == "." || text.rfind("..", 0) == 0) return {};
    return text;
}
}  // namespace

// Accepts top-level files except the lock and the logs, files directly inside users/ or names/,
// and exactly log/totals.txt; temporaries of atomic writes are always refused.
bool IsBackedUpFile(const std::string& relative) {
    const size_t slash = relative.find('/');
    // When there is no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole string is the
    // name.
    const std::string name = relative.substr(relative.rfind('/') + 1);
    if (name.empty() || IsAtomicTemporaryName(name)) return false;
    // The folder's own files, but for the lock and the logs (the chat log, and a server log an
    // operator sent there), which only grow.
    const bool log = (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) || name == "chatlog.txt";
    if (slash == std::string::npos) return name != kDataFolderLockFile && !log;
    const std::string folder = relative.substr(0, slash);
    // Anything nested two folders deep or more is refused.
    if (relative.find('/', slash + 1) != std::string::npos) return false;
    return folder == "users" || folder == "names" || relative == "log/totals.txt";
}

std::vector<BackupFile> CollectBackupFiles(const std::string& dataFolder, const FileWriter::QueuedView& queued) {
    const fs::path folder = FolderOf(dataFolder);
    std::set<std::string> removed;
    // A removal outside the folder becomes an empty string, which matches no relative name.
    for (const std::string& path : queued.removals) removed.insert(RelativeTo(folder, path));
    std::map<std::string, std::string> texts;
    for (const auto& [path, text] : queued.texts) {
        const std::string relative = RelativeTo(folder, path);
        // Keyed by relative path, so a later queued text for the same file replaces an earlier
        // one.
        if (!relative.empty() && IsBackedUpFile(relative)) texts[relative] = text;
    }
    std::vector<BackupFile> files;
    std::error_code error;
    // "" scans the data folder itself; a missing subfolder only sets error and yields no entries.
    for (const char* sub : {"", "users", "names", "log"}) {
        for (const auto& entry : fs::directory_iterator(folder / sub, error)) {
            if (!entry.is_regular_file(error)) continue;
            const std::string relative = (fs::path(sub) / entry.path().filename()).generic_string();
            // A file on disk is skipped when a queued text will stand in for it or when it is
            // queued for removal.
            if (!IsBackedUpFile(relative) || texts.count(relative) || removed.count(relative)) continue;
            BackupFile file{relative, {}};
            // A file can go between the listing and the reading (an account file of other
            // capitals replaced): it is simply not in the backup.
            if (ReadWholeFile(entry.path().string(), file.contents)) files.push_back(std::move(file));
        }
    }
    // Queued texts are added whether or not the file exists on disk yet.
    for (auto& [relative, text] : texts) files.push_back({relative, std::move(text)});
    // Sorting by path makes the order of the archive's entries independent of the order the
    // directories were listed in.
    std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) { return a.path < b.path; });
    return files;
}

std::string WriteBackup(const std::string& dataFolder, const std::vector<BackupFile>& files, int32_t keep,
                        std::time_t when) {
    const fs::path folder = FolderOf(dataFolder) / kBackupFolder;
    if (!EnsureFolder(folder.string())) {
        DebugPrintLine("Backup: cannot make the folder %s; no backup taken", folder.c_str());
        return {};
    }
    std::string name = BackupArchiveName(when);
    std::error_code error;
    // When the name is taken, "-2", "-3" and so on are tried in turn, each inserted before the
    // 7-character ".tar.gz".
    for (int number = 2; fs::exists(folder / name, error); ++number) {
        // The name is rebuilt from the plain stamp each time, so the numbers do not pile up, as in
        // "-2-3".
        name = BackupArchiveName(when);
        name.insert(name.size() - 7, "-" + std::to_string(number));
    }
    if (!WriteBackupArchive((folder / name).string(), files, when)) return {};
    // The total before compression is counted only for the log line.
    size_t bytes = 0;
    for (const BackupFile& file : files) bytes += file.contents.size();
    // Pruning runs after the new archive is written, so the new archive counts among the keep
    // kept.
    const int removed = PruneBackupArchives(folder.string(), keep);
    DebugPrintLine("Backup: %s written (%d files, %zu bytes before compression); %d old backups removed",
                   (folder / name).c_str(), static_cast<int>(files.size()), bytes, removed);
    return name;
}

BackupSchedule::BackupSchedule(std::string dataFolder, FileWriter& files, BackupSettings settings,
                               Clock::time_point start)
    : dataFolder_(std::move(dataFolder)),
      files_(files),
      settings_(settings),
      next_(start + std::chrono::minutes(settings.minutes)) {}

// Joining here keeps the thread, which captures this, from outliving the object.
BackupSchedule::~BackupSchedule() { Wait(); }

void BackupSchedule::Tick(Clock::time_point now) {
    // A backup still being written when the next is due delays that one; the game thread never waits.
    if (settings_.minutes <= 0 || now < next_ || running_.load()) return;
    // The finished previous thread must be joined before thread_ is assigned again; assigning over
    // a joinable std::thread calls std::terminate.
    Wait();
    // Set before the thread starts, so the next Tick sees the backup as running even if the thread
    // has not begun.
    running_.store(true);
    // The next backup is timed from now, not from the missed due time, so a late backup does not
    // cause a quick second one.
    next_ = now + std::chrono::minutes(settings_.minutes);
    // PauseWrites runs on the game thread, and the queue it returns is moved into the thread.
    thread_ = std::thread([this, queued = files_.PauseWrites()]() mutable { Take(std::move(queued)); });
}

void BackupSchedule::Wait() {
    if (thread_.joinable()) thread_.join();
}

int32_t BackupSchedule::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

void BackupSchedule::Take(FileWriter::QueuedView queued) {
    // The folder is read only once the writer has stopped between two files.
    files_.WaitUntilPaused();
    std::vector<BackupFile> files = CollectBackupFiles(dataFolder_, queued);
    // The writer resumes before compression, so it is held up only while the files are read.
    files_.ResumeWrites();
    const std::string name = WriteBackup(dataFolder_, files, settings_.keep);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only an archive that was actually written is counted.
        if (!name.empty()) ++written_;
    }
    // Cleared last, after written_, so a Tick that sees false can also see the count.
    running_.store(false);
}
