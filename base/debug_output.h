#pragma once
// Debug output. DebugPrint/DebugPrintLine go to the process's debug stream: standard
// error by default, switchable off or into a file (WENLOW_DEBUG=off|stderr|FILE, or
// SetDebugOutput). DebugLog appends to "autolog.dat" and is off unless switched on.
// All of these may be called from any thread.

#include <cstdint>
#include <string>

enum class DebugTarget { Off, StdErr, File };

void SetDebugOutput(DebugTarget target, const std::string& filePath = {});
// Reads WENLOW_DEBUG once; programs call it at start.
void ConfigureDebugOutputFromEnvironment();

// Formats into a 1024-byte buffer; no line break is added.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a line break to the format; formats into a 4096-byte buffer.
void DebugPrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetDebugLogEnabled(bool enabled);
void DebugLog(const char* text);
// DebugLog of a text formatted into a 1024-byte buffer.
void DebugLogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLogNumber(int32_t value);

// Lets tests see what was printed: every debug text is also passed to the hook.
using DebugHook = void (*)(const char* text, void* context);
void SetDebugHook(DebugHook hook, void* context);
