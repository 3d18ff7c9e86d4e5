/*
 * Converts calendar fields to 100-nanosecond units since 1601-01-01 and back with proleptic
 * Gregorian day formulas, and does minute arithmetic through those units. Each direction clamps,
 * so any input stays within years 1601 to 30827.
 */
#include "base/calendar_time.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {
// 1 ms = 10,000 units, 1 minute = 60 × 10^7 units, 1 day = 86,400,000 ms × 10,000 units.
constexpr int64_t kUnitsPerMillisecond = 10'000;
constexpr int64_t kUnitsPerMinute = 600'000'000;
constexpr int64_t kUnitsPerDay = 864'000'000'000;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 134'774;
// The range a calendar time covers: 1601-01-01 .. 30827-12-31.
constexpr int32_t kFirstYear = 1601;
constexpr int32_t kLastYear = 30827;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are shifted to start in March so the leap day falls last. For 1970-01-01: y = 1969,
    // era = 4, yoe = 369, doy = 306, doe = 135,080, and 4 × 146,097 + 135,080 − 719,468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 comes back as 1970-01-01.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

int64_t Clamp(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }
}  // namespace

int64_t ToTimeUnits(const CalendarTime& t) {
    // Each field is clamped on its own, so a day past the month's end (a February 31) is not
    // rejected; DaysFromCivil is linear in d and counts on into the next month.
    const int64_t days = DaysFromCivil(Clamp(t.year, kFirstYear, kLastYear), Clamp(t.month, 1, 12),
                                       Clamp(t.day, 1, 31)) + kDaysTo1970;
    const int64_t milliseconds = ((Clamp(t.hour, 0, 23) * 60 + Clamp(t.minute, 0, 59)) * 60 +
                                  Clamp(t.second, 0, 59)) * 1000 + Clamp(t.millisecond, 0, 999);
    return days * kUnitsPerDay + milliseconds * kUnitsPerMillisecond;
}

CalendarTime FromTimeUnits(int64_t units) {
    // CalendarTime{} is 1601-01-01 00:00, so lowest is 0.
    const int64_t lowest = ToTimeUnits(CalendarTime{});
    // The fourth field is dayOfWeek, which ToTimeUnits ignores.
    const int64_t highest = ToTimeUnits(CalendarTime{kLastYear, 12, 31, 0, 23, 59, 59, 999});
    units = std::clamp(units, lowest, highest);
    const int64_t days = units / kUnitsPerDay;
    int64_t milliseconds = (units % kUnitsPerDay) / kUnitsPerMillisecond;
    CalendarTime t;
    CivilFromDays(days - kDaysTo1970, t.year, t.month, t.day);
    // After the clamp days is never negative, so the modulo is well defined: day 0 gives 1,
    // Monday.
    t.dayOfWeek = static_cast<int32_t>((days + 1) % 7);  // 1601-01-01 was a Monday
    t.millisecond = static_cast<int32_t>(milliseconds % 1000);
    milliseconds /= 1000;
    t.second = static_cast<int32_t>(milliseconds % 60);
    milliseconds /= 60;
    t.minute = static_cast<int32_t>(milliseconds % 60);
    t.hour = static_cast<int32_t>(milliseconds / 60);
    return t;
}

CalendarTime CurrentCalendarTime() {
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since1970).count();
    // Unix time counts from 1970, so the 134,774 days up to it are added.
    return FromTimeUnits(kDaysTo1970 * kUnitsPerDay + milliseconds * kUnitsPerMillisecond);
}

int64_t MinutesBetween(const CalendarTime& t1, const CalendarTime& t2) {
    // Division truncates toward zero: 90 seconds is 900,000,000 units, which gives 1 minute.
    return (ToTimeUnits(t2) - ToTimeUnits(t1)) / 60 / 10'000'000;
}

void AddMinutes(CalendarTime& time, int64_t minutes) {
    // Computed wide, then kept inside the covered range by FromTimeUnits.
    const __int128 sum = static_cast<__int128>(ToTimeUnits(time)) + static_cast<__int128>(minutes) * kUnitsPerMinute;
    // The 128-bit sum cannot overflow for any int64 minutes; it is brought into int64 here, and
    // FromTimeUnits then clamps to the calendar range.
    const __int128 bounded = std::clamp<__int128>(sum, 0, INT64_MAX);
    time = FromTimeUnits(static_cast<int64_t>(bounded));
}
