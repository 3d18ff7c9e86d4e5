/*
 * Sends formatted debug text through one mutex-guarded Emit to an optional hook and then to
 * stderr, a file or nowhere. The debug file opens lazily in append mode, stays open until
 * SetDebugOutput changes the target, and is flushed after each write. DebugLog is separate: when
 * enabled, it appends to autolog.dat and bypasses the target and the hook.
 */
#include "base/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/format_text.h"

namespace {
std::mutex gMutex;
DebugTarget gTarget = DebugTarget::StdErr;
std::string gFilePath;
FILE* gFile = nullptr;
bool gLogEnabled = false;
DebugHook gHook = nullptr;
void* gHookContext = nullptr;

void Emit(const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The hook runs under the non-recursive mutex, so it must not call any of these functions.
    if (gHook) gHook(text, gHookContext);
    switch (gTarget) {
        case DebugTarget::Off:
            break;
        case DebugTarget::StdErr:
            std::fputs(text, stderr);
            break;
        case DebugTarget::File:
            // A failed open drops this text and is retried at the next Emit.
            if (!gFile) gFile = std::fopen(gFilePath.c_str(), "a");
            if (gFile) {
                std::fputs(text, gFile);
                std::fflush(gFile);
            }
            break;
    }
}
}  // namespace

void SetDebugOutput(DebugTarget target, const std::string& filePath) {
    std::lock_guard<std::mutex> lock(gMutex);
    // Closing here makes the next Emit open the new path.
    if (gFile) {
        std::fclose(gFile);
        gFile = nullptr;
    }
    gTarget = target;
    gFilePath = filePath;
}

void ConfigureDebugOutputFromEnvironment() {
    const char* value = std::getenv("WENLOW_DEBUG");
    // Unset, empty or "stderr" all mean standard error; any other value other than "off" is taken
    // as a file path.
    if (!value || !*value || std::strcmp(value, "stderr") == 0) {
        SetDebugOutput(DebugTarget::StdErr);
    } else if (std::strcmp(value, "off") == 0) {
        SetDebugOutput(DebugTarget::Off);
    } else {
        SetDebugOutput(DebugTarget::File, value);
    }
}

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText<1024> text(format, args);
    va_end(args);
    Emit(text.CStr());
}

void DebugPrintLine(const char* format, ...) {
    char withBreak[1024];
    // The format with its line break is copied into 1024 bytes; a longer format is cut, break
    // included.
    std::snprintf(withBreak, sizeof withBreak, "%s\n", format);
    va_list args;
    va_start(args, format);
    const FormattedText<4096> text(withBreak, args);
    va_end(args);
    Emit(text.CStr());
}

void SetDebugLogEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLogEnabled = enabled;
}

void DebugLog(const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gLogEnabled) return;
    // Opened and closed on each call, unlike the debug file.
    if (FILE* f = std::fopen("autolog.dat", "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void DebugLogFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const FormattedText<1024> text(format, args);
    va_end(args);
    DebugLog(text.CStr());
}

void DebugLogNumber(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    DebugLog(buffer);
}

void SetDebugHook(DebugHook hook, void* context) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHook = hook;
    gHookContext = context;
}
