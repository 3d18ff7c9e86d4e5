#include "server/file_writer.h"

#include "base/atomic_file.h"

FileWriter::FileWriter() : thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FileWriter::Write(const std::string& path, std::string contents) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [entry, added] = pending_.try_emplace(path);
        entry->second = std::move(contents);
        if (added) order_.push_back(path);
    }
    wake_.notify_one();
}

bool FileWriter::Pending(const std::string& path, std::string& contents) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = pending_.find(path);
    if (found != pending_.end()) {
        contents = found->second;
        return true;
    }
    if (writing_ && writingPath_ == path) {
        contents = writingContents_;
        return true;
    }
    return false;
}

void FileWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return order_.empty() && !writing_; });
}

int64_t FileWriter::Failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

void FileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
        if (order_.empty()) {
            if (stopping_) return;
            continue;
        }
        writingPath_ = std::move(order_.front());
        order_.pop_front();
        const auto found = pending_.find(writingPath_);
        writingContents_ = std::move(found->second);
        pending_.erase(found);
        writing_ = true;
        lock.unlock();
        const bool written = WriteFileAtomically(writingPath_, writingContents_);
        lock.lock();
        if (!written) ++failures_;
        writing_ = false;
        writingPath_.clear();
        writingContents_.clear();
        if (order_.empty()) idle_.notify_all();
    }
}
