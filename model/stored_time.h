#pragma once
// A date and time as the records store it: eight 16-bit numbers in this order
// (year, month, day of week, day, hour, minute, second, millisecond). Text files write
// them as year, month, day, day of week, hour, minute, second, millisecond.

#include <cstdint>

#include "base/calendar_time.h"

struct StoredTime {
    uint16_t year_ = 0;
    uint16_t month_ = 0;
    uint16_t dayOfWeek_ = 0;  // 0 = Sunday
    uint16_t day_ = 0;
    uint16_t hour_ = 0;
    uint16_t minute_ = 0;
    uint16_t second_ = 0;
    uint16_t millisecond_ = 0;
};

static_assert(sizeof(StoredTime) == 16);

// A calendar time in the stored form (fields outside 0-65535 are cut to 16 bits).
StoredTime ToStoredTime(const CalendarTime& time);
// The current UTC date and time.
StoredTime CurrentStoredTime();
