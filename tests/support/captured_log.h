/*
 * Gathers debug output into one string while an instance lives. The constructor installs a static
 * hook with this object as its context, and the destructor clears it. The hook and Text both take
 * the mutex, so appends from other threads never interleave with a read.
 */
#pragma once
// Collects the debug output while a test runs (workers print from their own threads).

#include <mutex>
#include <string>

#include "base/debug_output.h"

class CapturedLog {
public:
    CapturedLog() { SetDebugHook(&CapturedLog::Hook, this); }
    ~CapturedLog() { SetDebugHook(nullptr, nullptr); }
    // Copying is deleted because the installed hook points at this instance.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string Text() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    static void Hook(const char* text, void* context) {
        auto* self = static_cast<CapturedLog*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->text_ += text;
    }

    // Mutable so the const Text can lock it.
    mutable std::mutex mutex_;
    std::string text_;
};
