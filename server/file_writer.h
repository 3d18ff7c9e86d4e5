#pragma once
// Writes files on a thread of its own, so the game thread never waits for the disk (each
// replacement is flushed to disk, which can take many milliseconds). Files are replaced
// atomically; a file written again before its turn is written once, with the newest text.
// Readers ask for a pending text first, so nothing reads a file older than what was saved.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class FileWriter {
public:
    FileWriter();
    // Writes everything still pending, then stops.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(const std::string& path, std::string contents);
    // The newest text queued or being written for path.
    bool Pending(const std::string& path, std::string& contents) const;
    // Waits until everything queued so far is on disk.
    void Flush();
    int64_t Failures() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::string, std::string> pending_;
    std::deque<std::string> order_;
    std::string writingPath_;
    std::string writingContents_;
    bool writing_ = false;
    bool stopping_ = false;
    int64_t failures_ = 0;
    std::thread thread_;
};
