#pragma once
// The launcher's own log. Lines go to standard error unless WENLOW_DEBUG says otherwise
// (off, stderr, or a file path), the same switch the game reads. Safe from any thread.

void LauncherLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
