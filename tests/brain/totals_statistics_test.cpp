#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/statistics_log.h"
#include "server/totals_log_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// A clock that only moves when the test moves it.
class FakeClock : public LogClock {
public:
    FakeClock(int year, int month, int day, int hour, int minute) {
        now_.year = year;
        now_.month = month;
        now_.day = day;
        now_.hour = hour;
        now_.minute = minute;
        AddMinutes(now_, 0);
    }
    CalendarTime Now() const override { return now_; }
    void Advance(int minutes) { AddMinutes(now_, minutes); }

private:
    CalendarTime now_;
};

TEST(TotalsLog, WritesAllTimeAndDayFilesEveryTenMinutesAcrossMidnight) {
    TempFolder folder;
    FakeClock clock(2026, 12, 15, 23, 45);
    TotalsLogFile totals(clock, folder.Folder());
    totals.Load();
    totals.Add("money won by players", 5);
    totals.Add("items won by players", 1);
    totals.Add("money won by players", 2);

    clock.Advance(9);
    EXPECT_FALSE(totals.Tick(false));
    EXPECT_FALSE(Exists(totals.TotalsPath()));
    clock.Advance(1);  // 23:55
    ASSERT_TRUE(totals.Tick(false));
    const std::string expected = "10 2\n1 items won by players\n7 money won by players\n";
    EXPECT_EQ(ReadWholeFile(folder.Path() + "totals.txt"), expected);
    EXPECT_EQ(ReadWholeFile(folder.Path() + "12-15-26-totals.txt"), expected);

    // After midnight: the day's values go to the day they were counted on, then restart.
    totals.Add("money won by players", 3);
    clock.Advance(12);  // 00:07 on the 16th
    ASSERT_TRUE(totals.Tick(false));
    EXPECT_EQ(ReadWholeFile(folder.Path() + "totals.txt"), "22 2\n1 items won by players\n10 money won by players\n");
    EXPECT_EQ(ReadWholeFile(folder.Path() + "12-15-26-totals.txt"),
              "22 2\n1 items won by players\n10 money won by players\n");
    EXPECT_FALSE(Exists(folder.Path() + "12-16-26-totals.txt"));
    EXPECT_EQ(totals.Today("money won by players"), 0);
    EXPECT_EQ(totals.AllTime("money won by players"), 10);

    // A counter first used today is in both files with equal values; shutdown forces a write.
    totals.Add("player logged off", 1);
    clock.Advance(3);
    ASSERT_TRUE(totals.Tick(true));
    EXPECT_EQ(ReadWholeFile(folder.Path() + "12-16-26-totals.txt"),
              "3 3\n0 items won by players\n0 money won by players\n1 player logged off\n");
    EXPECT_EQ(ReadWholeFile(folder.Path() + "totals.txt"),
              "3 3\n1 items won by players\n10 money won by players\n1 player logged off\n");
}

TEST(TotalsLog, RestartKeepsAllTimeAndTodayValues) {
    TempFolder folder;
    FakeClock clock(2026, 3, 4, 8, 0);
    {
        TotalsLogFile totals(clock, folder.Folder());
        totals.Load();
        totals.Add("Der Arev  Level 3 2 STARS", 4);
        totals.Add("player playtime", 30);
        totals.Tick(true);
    }
    clock.Advance(60);
    TotalsLogFile restarted(clock, folder.Folder());
    restarted.Load();
    EXPECT_EQ(restarted.AllTime("player playtime"), 30);
    EXPECT_EQ(restarted.Today("Der Arev  Level 3 2 STARS"), 4);
    EXPECT_EQ(restarted.CounterCount(), 2u);

    // A damaged file keeps its whole lines.
    std::ofstream(folder.Path() + "totals.txt") << "100 4\n5 good counter\nbroken\n-7 negative counter\n";
    clock.Advance(24 * 60);  // another day: the day file is not today's
    TotalsLogFile damaged(clock, folder.Folder());
    damaged.Load();
    EXPECT_EQ(damaged.Minutes(), 100);
    EXPECT_EQ(damaged.AllTime("good counter"), 5);
    EXPECT_EQ(damaged.AllTime("negative counter"), -7);
    EXPECT_EQ(damaged.Today("good counter"), 0);
    EXPECT_EQ(damaged.CounterCount(), 2u);

    // A missing folder: nothing is written, nothing breaks.
    TotalsLogFile nowhere(clock, folder.Path() + "missing");
    nowhere.Load();
    nowhere.Add("x", 1);
    EXPECT_TRUE(nowhere.Tick(true));
}

TEST(StatisticsLog, SeriesWithoutSamplesWritesZeros) {
    TempFolder folder;
    FakeClock clock(2026, 12, 15, 10, 0);
    StatisticsLog log(clock, folder.Folder());
    log.Find("playersLoggedOn", 4);
    clock.Advance(4);
    log.Tick();
    EXPECT_FALSE(Exists(folder.Path() + "playersLoggedOn-5.dat"));
    clock.Advance(1);
    log.Tick();
    const std::vector<std::string> lines = Lines(folder.Path() + "playersLoggedOn-5.dat");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "12/15/26^ 10:05:00^     0.000^ 0.000000^     0.000^ 0.000000^     0.000^ 0.000000^     0.000^ 0.000000");
}

TEST(StatisticsLog, FiveSixtyAndTwoHundredFortyMinuteLines) {
    TempFolder folder;
    FakeClock clock(2026, 12, 15, 10, 0);
    StatisticsLog log(clock, folder.Folder());
    log.Find("playersLoggedOn", 4);
    for (int minute = 1; minute <= 240; ++minute) {
        clock.Advance(1);
        // One sample a minute: three values, as the server records them.
        log.RecordSample("playersLoggedOn", 4, {3.0, 1.0, 2.0});
        log.RecordSample("playerChatFrequency", 2, {4.0, 1.0}, 1, 10, 60);
        log.Tick();
    }
    const std::vector<std::string> five = Lines(folder.Path() + "playersLoggedOn-5.dat");
    const std::vector<std::string> sixty = Lines(folder.Path() + "playersLoggedOn-60.dat");
    const std::vector<std::string> long240 = Lines(folder.Path() + "playersLoggedOn-240.dat");
    ASSERT_EQ(five.size(), 48u);
    ASSERT_EQ(sixty.size(), 4u);
    ASSERT_EQ(long240.size(), 1u);
    EXPECT_EQ(five[0],
              "12/15/26^ 10:05:00^    15.000^ 3.000000^     5.000^ 1.000000^    10.000^ 2.000000^     0.000^ 0.000000");
    // The hour line covers the last 12 buckets; the mean is the mean of their means.
    EXPECT_EQ(sixty[0],
              "12/15/26^ 11:00:00^   180.000^ 3.000000^    60.000^ 1.000000^   120.000^ 2.000000^     0.000^ 0.000000");
    EXPECT_EQ(long240[0],
              "12/15/26^ 14:00:00^   720.000^ 3.000000^   240.000^ 1.000000^   480.000^ 2.000000^     0.000^ 0.000000");

    // The chat series uses 1, 10 and 60 minutes. It was created by its first sample at minute 1,
    // so its first line (at minute 2) holds two samples and the run ends one line short.
    EXPECT_EQ(Lines(folder.Path() + "playerChatFrequency-1.dat").size(), 239u);
    EXPECT_EQ(Lines(folder.Path() + "playerChatFrequency-10.dat").size(), 23u);
    EXPECT_EQ(Lines(folder.Path() + "playerChatFrequency-60.dat").size(), 3u);
    EXPECT_EQ(Lines(folder.Path() + "playerChatFrequency-1.dat")[0],
              "12/15/26^ 10:02:00^     8.000^ 4.000000^     2.000^ 1.000000");
}

TEST(StatisticsLog, LongerLinesWrapAroundTheRing) {
    // Settings 5, 15, 20: a ring of four buckets, the 15-minute line covers three of them.
    TempFolder folder;
    FakeClock clock(2026, 1, 2, 0, 0);
    StatisticsLog log(clock, folder.Folder());
    for (int bucket = 1; bucket <= 6; ++bucket) {
        StatisticsLogSeries& series = log.Find("custom", 1, 5, 15, 20);
        series.Set(0, bucket);
        series.Commit();
        if (bucket == 2) {  // two samples in one bucket: sum 2 + 2, mean 2
            series.Set(0, bucket);
            series.Commit();
        }
        clock.Advance(5);
        log.Tick();
    }
    const std::vector<std::string> fifteen = Lines(folder.Path() + "custom-15.dat");
    ASSERT_EQ(fifteen.size(), 2u);
    EXPECT_EQ(fifteen[0], "01/02/26^ 00:15:00^     8.000^ 2.000000");  // sums 3 + 4 + 1, means 3 + 2 + 1
    EXPECT_EQ(fifteen[1], "01/02/26^ 00:30:00^    15.000^ 5.000000");  // buckets 6, 5 and (wrapped) 4
    const std::vector<std::string> twenty = Lines(folder.Path() + "custom-20.dat");
    ASSERT_EQ(twenty.size(), 1u);
    EXPECT_EQ(twenty[0], "01/02/26^ 00:20:00^    12.000^ 2.500000");
    EXPECT_EQ(log.Count(), 1u);
}

}  // namespace
