#pragma once
// Calendar date and time (UTC), with the eight numbers the server files write, and
// minute arithmetic on it.

#include <cstdint>

struct CalendarTime {
    int32_t year = 1601;
    int32_t month = 1;      // 1..12
    int32_t day = 1;        // 1..31
    int32_t dayOfWeek = 1;  // 0 = Sunday .. 6 = Saturday
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};

// The current UTC date and time.
CalendarTime CurrentCalendarTime();

// Whole minutes from t1 to t2 (negative when t2 is earlier), truncating toward zero.
int64_t MinutesBetween(const CalendarTime& t1, const CalendarTime& t2);

// Adds minutes (may be negative) and recomputes every field, the day of the week included.
void AddMinutes(CalendarTime& time, int64_t minutes);

// The time as 100-nanosecond units since 1601-01-01 00:00 UTC, and back. Fields out of
// range (from a damaged file) are clamped into range first, so the result is always defined.
int64_t ToTimeUnits(const CalendarTime& time);
CalendarTime FromTimeUnits(int64_t units);
