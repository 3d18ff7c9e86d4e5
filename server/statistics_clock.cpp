/*
 * Reads the system's local time into a CalendarTime and formats it as the two-digit date and time
 * fields of log lines.
 */
#include "server/statistics_clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

CalendarTime LocalLogClock::Now() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    CalendarTime time;
    // tm counts years from 1900 and months from 0; the other fields are copied as they are.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.dayOfWeek = local.tm_wday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    // Microseconds are truncated to whole milliseconds, 0 to 999.
    time.millisecond = static_cast<int32_t>(now.tv_usec / 1000);
    return time;
}

const LogClock& SystemLogClock() {
    static const LocalLogClock clock;
    return clock;
}

std::string LogDateText(const CalendarTime& time, char separator) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", time.month, separator, time.day, separator,
                  ((time.year % 100) + 100) % 100);
    return text;
}

std::string LogTimeText(const CalendarTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}
