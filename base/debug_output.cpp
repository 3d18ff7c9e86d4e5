#include "base/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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
    if (gHook) gHook(text, gHookContext);
    switch (gTarget) {
        case DebugTarget::Off:
            break;
        case DebugTarget::StdErr:
            std::fputs(text, stderr);
            break;
        case DebugTarget::File:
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
    if (gFile) {
        std::fclose(gFile);
        gFile = nullptr;
    }
    gTarget = target;
    gFilePath = filePath;
}

void ConfigureDebugOutputFromEnvironment() {
    const char* value = std::getenv("WENLOW_DEBUG");
    if (!value || !*value || std::strcmp(value, "stderr") == 0) {
        SetDebugOutput(DebugTarget::StdErr);
    } else if (std::strcmp(value, "off") == 0) {
        SetDebugOutput(DebugTarget::Off);
    } else {
        SetDebugOutput(DebugTarget::File, value);
    }
}

void DebugPrint(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Emit(buffer);
}

void DebugPrintLine(const char* format, ...) {
    char withBreak[1024];
    std::snprintf(withBreak, sizeof withBreak, "%s\n", format);
    char buffer[4096];
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(buffer, sizeof buffer, withBreak, args);
#pragma GCC diagnostic pop
    va_end(args);
    Emit(buffer);
}

void SetDebugLogEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLogEnabled = enabled;
}

void DebugLog(const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gLogEnabled) return;
    if (FILE* f = std::fopen("autolog.dat", "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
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
