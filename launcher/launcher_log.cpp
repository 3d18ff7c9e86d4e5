/*
 * Writes formatted lines with a fixed prefix to a stream chosen once from WENLOW_DEBUG. Unset,
 * empty or "stderr" picks standard error, "off" picks nothing, and any other value is a path
 * opened for appending, with standard error used when it cannot be opened. The mutex covers both
 * the first choice and each write, and every line is flushed at once.
 */
#include "launcher/launcher_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/format_text.h"

namespace {
std::mutex gLogMutex;

// Opened on first use; nullptr means the log is off.
FILE* LogStream() {
    static FILE* stream = [] {
        const char* value = std::getenv("WENLOW_DEBUG");
        if (!value || !*value || std::strcmp(value, "stderr") == 0) return stderr;
        if (std::strcmp(value, "off") == 0) return static_cast<FILE*>(nullptr);
        FILE* file = std::fopen(value, "a");
        return file ? file : stderr;
    }();
    return stream;
}
}  // namespace

void LauncherLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting runs before the lock is taken, so other threads wait only for the write itself.
    const FormattedText<2048> text(format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(gLogMutex);
    FILE* stream = LogStream();
    if (!stream) return;
    std::fprintf(stream, "VuxiLauncher: %s\n", text.CStr());
    std::fflush(stream);
}
