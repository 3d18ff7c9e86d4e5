#pragma once
// The local clock that the operator logs and the Gazette read. Tests hand in their own clock
// and move it by hand instead of waiting.

#include <string>

#include "base/calendar_time.h"

class LogClock {
public:
    virtual ~LogClock() = default;
    // The local date and time.
    virtual CalendarTime Now() const = 0;
};

// The system's local time.
class LocalLogClock : public LogClock {
public:
    CalendarTime Now() const override;
};

// A process-wide local clock for callers that are not handed one.
const LogClock& SystemLogClock();

// "MM/DD/YY" with the given separator ('/' in logs and the Gazette, '-' in file names).
std::string LogDateText(const CalendarTime& time, char separator = '/');
// "HH:MM:SS".
std::string LogTimeText(const CalendarTime& time);
