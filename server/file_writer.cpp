/*
 * Runs one background thread that takes files off a queue and replaces each on disk, while other
 * threads queue texts and read pending ones under the same mutex. pending_ holds each path's
 * newest text and order_ holds each queued path once, in turn; Queue keeps the two in step, Run
 * takes the front of both, and the file in flight lives in the writing members until it is written
 * or sent back. idle_ wakes Flush and WaitUntilPaused after each file.
 */
#include "server/file_writer.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "server/durable_remove.h"

namespace {
// Tries at shut-down while writes fail, before the writer gives up.
constexpr int kShutdownTries = 3;

}  // namespace

// lastRetry is raised to firstRetry when smaller, so doubling never shortens the pause; thread_ is
// the last member, so Run starts only once every other member is set.
FileWriter::FileWriter(std::chrono::milliseconds firstRetry, std::chrono::milliseconds lastRetry)
    : firstRetry_(firstRetry), lastRetry_(std::max(firstRetry, lastRetry)), thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FileWriter::Write(const std::string& path, std::string contents, std::string removeWhenWritten) {
    Queue(path, std::move(contents), std::move(removeWhenWritten), Place::Kept);
}

void FileWriter::WriteFirst(const std::string& path, std::string contents) {
    Queue(path, std::move(contents), {}, Place::First);
}

void FileWriter::WriteLast(const std::string& path, std::string contents) {
    Queue(path, std::move(contents), {}, Place::Last);
}

// A repeated path keeps one entry with the newest text. Example: Write a, Write b, Write a gives
// order a, b with the newest a; WriteLast a then gives b, a, and WriteFirst c gives c, b, a.
void FileWriter::Queue(const std::string& path, std::string contents, std::string removeWhenWritten, Place place) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [entry, added] = pending_.try_emplace(path);
        entry->second.contents = std::move(contents);
        // A newer text keeps the removal an older one asked for.
        if (!removeWhenWritten.empty()) entry->second.removeWhenWritten = std::move(removeWhenWritten);
        if (place == Place::Last) entry->second.last = true;
        if (place == Place::First) entry->second.last = false;
        if (place != Place::Kept) entry->second.first = place == Place::First;
        // Run removes a path from pending_ and order_ together and puts it back in both, so an
        // existing entry is always found here.
        if (!added && place != Place::Kept) order_.erase(std::find(order_.begin(), order_.end(), path));
        if (place == Place::First) {
            order_.push_front(path);
        } else if (added || place == Place::Last) {
            order_.push_back(path);
        }
    }
    wake_.notify_one();
}

// A queued text is newer than the one on its way to disk, so it wins when a path is in both.
bool FileWriter::Pending(const std::string& path, std::string& contents) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = pending_.find(path);
    if (found != pending_.end()) {
        contents = found->second.contents;
        return true;
    }
    if (writing_ && writingPath_ == path) {
        contents = writingContents_;
        return true;
    }
    return false;
}

bool FileWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    const int64_t failuresBefore = failures_;
    // Only failures counted after this call end the wait early; files queued meanwhile are waited
    // for too.
    idle_.wait(lock, [&] { return (order_.empty() && !writing_) || failures_ != failuresBefore; });
    return order_.empty() && !writing_;
}

int64_t FileWriter::Failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

bool FileWriter::Failing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failing_;
}

int32_t FileWriter::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(order_.size()) + (writing_ ? 1 : 0);
}

// Setting paused_ under the same lock as the view means no new write starts after it, since Run
// takes a file only while not paused.
FileWriter::QueuedView FileWriter::PauseWrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = true;
    QueuedView view;
    for (const auto& [path, file] : pending_) {
        view.texts[path] = file.contents;
        if (!file.removeWhenWritten.empty() && file.removeWhenWritten != path) view.removals.push_back(file.removeWhenWritten);
    }
    if (writing_) {
        view.texts.try_emplace(writingPath_, writingContents_);
        if (!writingRemoves_.empty() && writingRemoves_ != writingPath_) view.removals.push_back(writingRemoves_);
    }
    return view;
}

void FileWriter::WaitUntilPaused() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ || !paused_; });
}

void FileWriter::ResumeWrites() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = false;
    }
    wake_.notify_all();
}

void FileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::chrono::milliseconds retry = firstRetry_;
    int shutdownTries = 0;
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!order_.empty() && !paused_); });
        if (order_.empty()) {
            if (stopping_) return;
            continue;
        }
        if (paused_ && !stopping_) continue;
        // Each path in order_ has a pending_ entry. Moving the text out lets a new Write of this
        // path make a fresh entry while this one is on disk.
        writingPath_ = std::move(order_.front());
        order_.pop_front();
        const auto found = pending_.find(writingPath_);
        writingContents_ = std::move(found->second.contents);
        writingRemoves_ = std::move(found->second.removeWhenWritten);
        pending_.erase(found);
        writing_ = true;
        lock.unlock();
        const bool written = WriteFileAtomically(writingPath_, writingContents_);
        // The replaced file goes only once path is written; a removal naming path itself is
        // skipped, as it would delete the new text.
        if (written && !writingRemoves_.empty() && writingRemoves_ != writingPath_) {
            if (RemoveFileDurably(writingRemoves_)) {
                DebugPrintLine("FileWriter: %s replaces %s, which is removed", writingPath_.c_str(), writingRemoves_.c_str());
            } else {
                DebugPrintLine("FileWriter: could not remove %s, which %s replaces", writingRemoves_.c_str(),
                               writingPath_.c_str());
            }
        }
        lock.lock();
        if (written) {
            if (failing_) {
                DebugPrintLine("FileWriter: writing works again (%s written); %d more files queued",
                               writingPath_.c_str(), static_cast<int>(order_.size()));
            }
            failing_ = false;
            retry = firstRetry_;
        } else {
            ++failures_;
            failing_ = true;
            // Back to the front, behind the files queued with WriteFirst while it was being
            // written, unless a newer text came meanwhile: that one goes first, or stays where
            // it is when it was queued last (it must wait for the files ahead).
            auto [entry, added] = pending_.try_emplace(writingPath_);
            // A newer text queued during the write is kept, and so is this write's removal when
            // the newer one asked for none.
            if (added) {
                entry->second.contents = std::move(writingContents_);
            }
            if (entry->second.removeWhenWritten.empty()) entry->second.removeWhenWritten = std::move(writingRemoves_);
            if (added || !entry->second.last) {
                if (!added) order_.erase(std::find(order_.begin(), order_.end(), writingPath_));
                // Skips the WriteFirst files at the front. Example: order x (first), y and a
                // failed write of a gives x, a, y; a newer a queued with WriteLast stays at the
                // back: x, y, a.
                const auto behindFirst = std::find_if(order_.begin(), order_.end(), [this](const std::string& path) {
                    const auto queued = pending_.find(path);
                    return queued == pending_.end() || !queued->second.first;
                });
                order_.insert(behindFirst, writingPath_);
            }
            DebugPrintLine("FileWriter: could not write %s; %d files wait, next try in %d ms",
                           writingPath_.c_str(), static_cast<int>(order_.size()), static_cast<int>(retry.count()));
        }
        writing_ = false;
        writingPath_.clear();
        writingContents_.clear();
        writingRemoves_.clear();
        idle_.notify_all();
        if (!written) {
            // Only failures after a stop count; at the third, the files still queued are logged
            // and left unwritten.
            if (stopping_ && ++shutdownTries >= kShutdownTries) {
                for (const std::string& path : order_) DebugPrintLine("FileWriter: %s was never written", path.c_str());
                return;
            }
            // A stop cuts the pause short; at shut-down the tries come at the first pause.
            const bool wasStopping = stopping_;
            // The wait releases the lock, so queueing goes on. With the defaults the pauses run
            // 1000, 2000, 4000, 8000, 16000, then 30000 ms.
            wake_.wait_for(lock, wasStopping ? firstRetry_ : retry, [&] { return stopping_ != wasStopping; });
            retry = std::min(retry * 2, lastRetry_);
        }
    }
}
