#pragma once
// Writes files on a thread of its own, so the game thread never waits for the disk (each
// replacement is flushed to disk, which can take many milliseconds). Files are replaced
// atomically, in the order they were first queued; a file written again before its turn is
// written once, with the newest text. Readers ask for a pending text first, so nothing reads
// a file older than what was saved.
//
// A write that fails (a full disk, a folder that cannot be written) stays at the front of
// the queue and is tried again after a pause that doubles up to half a minute; the files
// behind it wait, so the order holds. The writer logs when writes start and stop failing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FileWriter {
public:
    using Clock = std::chrono::steady_clock;
    explicit FileWriter(std::chrono::milliseconds firstRetry = std::chrono::milliseconds(1000),
                        std::chrono::milliseconds lastRetry = std::chrono::milliseconds(30000));
    // Writes everything still pending, then stops; while writes fail it gives up after a few
    // tries and logs every file it could not write.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // removeWhenWritten: a file the new one replaces under another name (an account file of
    // other capitals); it is removed, and the removal flushed to disk, only once path is on
    // disk, so a crash leaves one of the two whole.
    void Write(const std::string& path, std::string contents, std::string removeWhenWritten = {});
    // The same, but the file goes to the front of the queue (behind the one being written):
    // for a small record that must reach the disk before the files queued with it.
    void WriteFirst(const std::string& path, std::string contents);
    // The same, but the file goes to the back of the queue even when an older text of it is
    // queued: for a file that must reach the disk after the files queued before it (the
    // name index after the user file of the account it names).
    void WriteLast(const std::string& path, std::string contents);
    // The newest text queued or being written for path.
    bool Pending(const std::string& path, std::string& contents) const;
    // Waits until everything queued so far is on disk (true), or until a write has failed
    // since the call (false: the files stay queued and are retried).
    bool Flush();
    // Writes that failed so far, counting each try.
    int64_t Failures() const;
    // Whether the last write failed: the queue waits for a retry.
    bool Failing() const;
    // Files queued (the one being written included).
    int32_t Queued() const;

    // What the queued files will hold once written: the newest text of each (the one being
    // written included) and the files a queued write will remove.
    struct QueuedView {
        std::map<std::string, std::string> texts;
        std::vector<std::string> removals;
    };
    // For a consistent copy of the files (a backup): returns the queue as it stands and
    // stops writing once the file being written is on disk, until ResumeWrites. The files on
    // disk then stay as they were at this call but for that one file, whose text the view
    // holds. Never waits; the game thread goes on queueing meanwhile. A stop overrides the
    // pause so that nothing queued is lost.
    QueuedView PauseWrites();
    // Waits until no file is being written (another thread, after PauseWrites).
    void WaitUntilPaused();
    void ResumeWrites();

private:
    struct PendingFile {
        std::string contents;
        std::string removeWhenWritten;
        bool last = false;   // queued with WriteLast: keeps its place behind the others
        bool first = false;  // queued with WriteFirst: stays ahead of a failed write sent back
    };
    enum class Place { Kept, First, Last };
    void Queue(const std::string& path, std::string contents, std::string removeWhenWritten, Place place);
    void Run();

    const std::chrono::milliseconds firstRetry_;
    const std::chrono::milliseconds lastRetry_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, PendingFile> pending_;
    std::deque<std::string> order_;
    std::string writingPath_;
    std::string writingContents_;
    std::string writingRemoves_;
    bool writing_ = false;
    bool stopping_ = false;
    bool paused_ = false;
    bool failing_ = false;
    int64_t failures_ = 0;
    std::thread thread_;
};
