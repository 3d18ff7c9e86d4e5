#include <gtest/gtest.h>

#include "base/calendar_time.h"
#include "base/deadline_timer.h"

namespace {
class FakeClock : public ::testing::Test {
protected:
    FakeMilliseconds clock;
};
}  // namespace

TEST_F(FakeClock, DeadlineArmedForSixtySeconds) {
    clock.Set(5000);
    DeadlineTimer t;
    EXPECT_TRUE(t.Expired(clock.Now()));  // never armed
    t.Arm(60, clock.Now());
    clock.Advance(59'000);
    EXPECT_FALSE(t.Expired(clock.Now()));
    clock.Advance(999);
    EXPECT_FALSE(t.Expired(clock.Now()));
    clock.Advance(1);
    EXPECT_TRUE(t.Expired(clock.Now()));
    t.ArmMilliseconds(10, clock.Now());
    EXPECT_FALSE(t.Expired(clock.Now()));
    t.Clear();
    EXPECT_TRUE(t.Expired(clock.Now()));
}

TEST_F(FakeClock, DeadlineAcrossTheClockWrap) {
    clock.Set(0xFFFFFFFFu - 1000);
    DeadlineTimer t;
    t.Arm(2, clock.Now());  // lands 999 ms after the wrap
    EXPECT_EQ(t.Deadline(), 999u);
    // The rule compares as unsigned numbers: before the wrap the clock is "past" it.
    EXPECT_TRUE(t.Expired(clock.Now()));
    clock.Set(998);
    EXPECT_FALSE(t.Expired(clock.Now()));
    clock.Set(999);
    EXPECT_TRUE(t.Expired(clock.Now()));
    // A deadline that would be exactly 0 ("not running") is moved by one millisecond.
    clock.Set(0xFFFFFFFFu - 9);
    t.ArmMilliseconds(10, clock.Now());
    EXPECT_EQ(t.Deadline(), 1u);
}

TEST_F(FakeClock, PeriodicTimerKeepsItsPhaseAfterALateTick) {
    clock.Set(10'000);
    DeadlineTimer early, late;
    early.ArmNextPeriod(1, clock.Now());  // never armed: one second from now
    EXPECT_EQ(early.Deadline(), 11'000u);
    late.ArmMilliseconds(400, clock.Now());
    // A long tick finds both expired at 11 200; re-armed, they stay 600 ms apart.
    clock.Set(11'200);
    ASSERT_TRUE(early.Expired(clock.Now()) && late.Expired(clock.Now()));
    early.ArmNextPeriod(1, clock.Now());
    late.ArmNextPeriod(1, clock.Now());
    EXPECT_EQ(early.Deadline(), 12'000u);
    EXPECT_EQ(late.Deadline(), 11'400u);
    // More than a period behind: start again from now.
    clock.Set(20'000);
    early.ArmNextPeriod(1, clock.Now());
    EXPECT_EQ(early.Deadline(), 21'000u);
    // Across the clock's wrap the period still adds up, and never lands on 0.
    clock.Set(0xFFFFFFFFu - 500);
    DeadlineTimer wrapping;
    wrapping.ArmMilliseconds(499, clock.Now());  // deadline 0xFFFFFFFF - 1
    clock.Set(0xFFFFFFFFu - 1);
    wrapping.ArmNextPeriod(1, clock.Now());
    EXPECT_EQ(wrapping.Deadline(), 998u);
}

TEST(MillisecondClock, RealClockMovesForward) {
    const uint32_t a = MillisecondClock();
    const uint32_t b = MillisecondClock();
    EXPECT_LE(b - a, 1000u);
}

TEST(CalendarTime, MinutesBetweenTruncates) {
    CalendarTime a{2024, 3, 10, 0, 10, 0, 0, 0};
    CalendarTime b{2024, 3, 10, 0, 10, 1, 59, 999};
    EXPECT_EQ(MinutesBetween(a, b), 1);
    EXPECT_EQ(MinutesBetween(b, a), -1);
    CalendarTime c{2024, 3, 11, 1, 10, 0, 0, 0};
    EXPECT_EQ(MinutesBetween(a, c), 24 * 60);
}

TEST(CalendarTime, AddMinutesCrossesMonthsLeapDaysAndSetsDayOfWeek) {
    CalendarTime t{2024, 2, 28, 3, 23, 30, 15, 250};
    AddMinutes(t, 60 * 24);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.dayOfWeek, 4);  // 29 February 2024 was a Thursday
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(t.millisecond, 250);
    AddMinutes(t, 31);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 1);
    AddMinutes(t, -(60 * 24 * 366 + 1));
    EXPECT_EQ(t.year, 2023);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.dayOfWeek, 3);  // 1 March 2023 was a Wednesday
}

TEST(CalendarTime, DamagedFieldsStayDefined) {
    CalendarTime wild{2147483647, -5, 99, 9, 99, -1, 70, 5000};
    const CalendarTime sane{30827, 1, 31, 0, 23, 0, 59, 999};
    EXPECT_EQ(ToTimeUnits(wild), ToTimeUnits(sane));
    AddMinutes(wild, INT64_MAX);
    EXPECT_EQ(wild.year, 30827);
    AddMinutes(wild, INT64_MIN);
    EXPECT_EQ(wild.year, 1601);
    CalendarTime start{};
    EXPECT_EQ(ToTimeUnits(start), 0);
    EXPECT_EQ(FromTimeUnits(0).dayOfWeek, 1);  // 1 January 1601 was a Monday
}

TEST(CalendarTime, CurrentTimeIsPlausibleUtc) {
    const CalendarTime now = CurrentCalendarTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    const CalendarTime again = FromTimeUnits(ToTimeUnits(now));
    EXPECT_EQ(again.dayOfWeek, now.dayOfWeek);
    EXPECT_EQ(MinutesBetween(now, again), 0);
}
