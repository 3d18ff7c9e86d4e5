#pragma once
// Persistent counters ("UNIQUE_USER_ID", "UNIQUE_PETLIB_ID"): a file named counter + ".dat"
// holding one decimal number and a line feed.

#include <cstdint>

// Returns the number in the file (1 when there is no file) and leaves the next one in it,
// written atomically. Within one process a value is never handed out twice, even when the
// file cannot be written (that failure is logged). Thread-safe.
int32_t NextCounterValue(const char* counterName);
