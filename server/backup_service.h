#pragma once
// Backups of a server's data folder: the accounts (users/ and names/), the files of the
// folder itself (counters, catalogue, Gazette, brain, credits) and the economy totals, as one
// archive in "backups/" every few minutes and at shutdown; the newest few are kept.
//
// A backup running beside the server takes the file writer's view: the writer stops between
// two files, the folder is read with the texts still queued laid over it, and the writer goes
// on. What the archive holds is then the files as the game thread had saved them at the end
// of one tick, never half of a set of writes. The game thread only copies the queue.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/backup_archive.h"
#include "server/file_writer.h"

struct BackupSettings {
    int32_t minutes = 60;  // between backups while running; 0: only at shutdown
    int32_t keep = 48;     // archives kept
    bool atShutdown = true;
};

inline constexpr const char* kBackupFolder = "backups";

// Whether a file of the data folder (relative, with '/') belongs in a backup.
bool IsBackedUpFile(const std::string& relative);
// The backed-up files of dataFolder (empty: the working directory), the queued texts laid
// over what is on disk.
std::vector<BackupFile> CollectBackupFiles(const std::string& dataFolder, const FileWriter::QueuedView& queued);
// Writes files as one archive into dataFolder's backups folder and keeps the newest keep;
// the archive's name, or an empty string (after a log line) when it failed.
std::string WriteBackup(const std::string& dataFolder, const std::vector<BackupFile>& files, int32_t keep,
                        std::time_t when = std::time(nullptr));
// A backup of a data folder that nothing writes to (a stopped server's).
inline std::string TakeBackup(const std::string& dataFolder, int32_t keep, std::time_t when = std::time(nullptr)) {
    return WriteBackup(dataFolder, CollectBackupFiles(dataFolder, {}), keep, when);
}

// Periodic backups while a server runs, each on a thread of its own.
class BackupSchedule {
public:
    using Clock = std::chrono::steady_clock;
    BackupSchedule(std::string dataFolder, FileWriter& files, BackupSettings settings,
                   Clock::time_point start = Clock::now());
    // Waits for a backup being written.
    ~BackupSchedule();
    BackupSchedule(const BackupSchedule&) = delete;
    BackupSchedule& operator=(const BackupSchedule&) = delete;

    // The game thread, every tick: starts a backup when one is due and none is running.
    void Tick(Clock::time_point now = Clock::now());
    // Waits until the backup being taken (if any) is written.
    void Wait();
    // Backups written so far.
    int32_t Written() const;

private:
    void Take(FileWriter::QueuedView queued);

    const std::string dataFolder_;
    FileWriter& files_;
    const BackupSettings settings_;
    Clock::time_point next_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    mutable std::mutex mutex_;
    std::string lastName_;
    int32_t written_ = 0;
};
