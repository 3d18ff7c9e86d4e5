/*
 * Converts a calendar time into the stored record field by field; CurrentStoredTime applies the
 * same conversion to the current calendar time.
 */
#include "model/stored_time.h"

StoredTime ToStoredTime(const CalendarTime& time) {
    StoredTime stored;
    // Each cast keeps the low 16 bits, so a year of 70000 is stored as 4464 and -1 as 65535.
    stored.year_ = static_cast<uint16_t>(time.year);
    stored.month_ = static_cast<uint16_t>(time.month);
    stored.dayOfWeek_ = static_cast<uint16_t>(time.dayOfWeek);
    stored.day_ = static_cast<uint16_t>(time.day);
    stored.hour_ = static_cast<uint16_t>(time.hour);
    stored.minute_ = static_cast<uint16_t>(time.minute);
    stored.second_ = static_cast<uint16_t>(time.second);
    stored.millisecond_ = static_cast<uint16_t>(time.millisecond);
    return stored;
}

StoredTime CurrentStoredTime() { return ToStoredTime(CurrentCalendarTime()); }
