#include "schedules/schedule_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkarn {
namespace {

ScheduleMinute At(const std::string& text) {
  const std::optional<ScheduleMinute> minute = ParseScheduleMinute(text);
  EXPECT_TRUE(minute) << text;
  return minute.value_or(ScheduleMinute{});
}

ScheduleTiming Timing(const std::string& words) {
  const ScheduleLine line = ParseScheduleLine("1", "restart " + words);
  EXPECT_TRUE(line.schedule) << words << ": " << line.problem;
  return line.schedule ? line.schedule->timing : ScheduleTiming{};
}

// The next runs after a moment: the table the page shows, over a clock of the test's own.
TEST(ScheduleTimes, NextRunsAcrossMidnightWeeksAndMonthEnds) {
  struct Case {
    std::string timing;
    std::string after;
    std::vector<std::string> next;  // the following runs, in order
  };
  const std::vector<Case> cases = {
      {"daily 04:00", "2026-12-16 03:59", {"2026-12-16 04:00", "2026-12-17 04:00"}},
      {"daily 04:00", "2026-12-16 04:00", {"2026-12-17 04:00"}},  // strictly after
      {"daily 00:00", "2026-12-31 23:59", {"2027-01-01 00:00", "2027-01-02 00:00"}},
      {"daily 23:30", "2028-02-28 23:30", {"2028-02-29 23:30", "2028-03-01 23:30"}},  // leap day
      {"daily 23:30", "2027-02-28 23:30", {"2027-03-01 23:30"}},
      // 2026-12-16 is a Wednesday.
      {"weekly mon,thu 05:30", "2026-12-16 12:00", {"2026-12-17 05:30", "2026-12-21 05:30", "2026-12-24 05:30"}},
      {"weekly sun 00:00", "2026-12-27 00:00", {"2027-01-03 00:00"}},
      {"weekly wed 12:00", "2026-12-16 11:59", {"2026-12-16 12:00", "2026-12-23 12:00"}},
      {"every 6h 04:00", "2026-12-16 21:00",
       {"2026-12-16 22:00", "2026-12-17 04:00", "2026-12-17 10:00", "2026-12-17 16:00"}},
      // Counted from the given time each day: 5 doesn't divide 24, so 20:00 is followed by 00:00.
      {"every 5h 00:00", "2026-12-16 19:00", {"2026-12-16 20:00", "2026-12-17 00:00", "2026-12-17 05:00"}},
      {"every 1h 00:30", "2026-11-30 23:45", {"2026-12-01 00:30", "2026-12-01 01:30"}},
      {"every 24h 03:00", "2026-12-16 03:00", {"2026-12-17 03:00"}},
  };
  for (const Case& c : cases) {
    const ScheduleTiming timing = Timing(c.timing);
    ScheduleMinute after = At(c.after);
    for (const std::string& expected : c.next) {
      after = NextRunAfter(timing, after);
      EXPECT_EQ(ScheduleMinuteText(after), expected) << c.timing << " after " << c.after;
    }
  }
}

// A run found late: run when the runner was there at its time or it is less than 30
// minutes late, skipped otherwise; older runs are passed over, never run twice.
TEST(ScheduleTimes, DueRunsMissedRunsAndWaitedRuns) {
  using Decision = DueRun::Decision;
  struct Case {
    std::string timing, handled, present, now;
    Decision decision;
    std::string at;
    int missed;
  };
  const std::vector<Case> cases = {
      // Not due yet, and due at its very minute.
      {"daily 04:00", "2026-12-15 04:00", "2026-12-16 03:59", "2026-12-16 03:59", Decision::None, "", 0},
      {"daily 04:00", "2026-12-15 04:00", "2026-12-16 03:59", "2026-12-16 04:00", Decision::Run, "2026-12-16 04:00", 0},
      // Already handled this minute: nothing more.
      {"daily 04:00", "2026-12-16 04:00", "2026-12-16 04:00", "2026-12-16 04:05", Decision::None, "", 0},
      // The machine was off from 03:00: 29 minutes late runs, 30 minutes late is skipped.
      {"daily 04:00", "2026-12-15 04:00", "2026-12-16 03:00", "2026-12-16 04:29", Decision::Run, "2026-12-16 04:00", 0},
      {"daily 04:00", "2026-12-15 04:00", "2026-12-16 03:00", "2026-12-16 04:30", Decision::Skip, "2026-12-16 04:00", 0},
      // The runner was busy with another run from 03:59 to 04:50: the run waited, it runs.
      {"daily 04:10", "2026-12-15 04:10", "2026-12-16 04:50", "2026-12-16 04:50", Decision::Run, "2026-12-16 04:10", 0},
      // Off for three days: the newest run is decided on, the two before are passed over.
      {"daily 04:00", "2026-12-13 04:00", "2026-12-13 05:00", "2026-12-16 04:10", Decision::Run, "2026-12-16 04:00", 2},
      {"every 1h 00:00", "2026-12-16 00:00", "2026-12-16 00:10", "2026-12-16 05:45", Decision::Skip, "2026-12-16 05:00", 4},
      // Across a month end and a year end.
      {"daily 23:50", "2026-12-30 23:50", "2026-12-31 23:40", "2027-01-01 00:15", Decision::Run, "2026-12-31 23:50", 0},
      {"weekly mon 00:00", "2026-11-23 00:00", "2026-11-29 12:00", "2026-11-30 00:20", Decision::Run, "2026-11-30 00:00", 0},
  };
  for (const Case& c : cases) {
    const DueRun due = DecideDueRun(Timing(c.timing), At(c.handled), At(c.present), At(c.now));
    EXPECT_EQ(due.decision, c.decision) << c.timing << " at " << c.now;
    if (c.decision == Decision::None) continue;
    EXPECT_EQ(ScheduleMinuteText(due.at), c.at) << c.timing << " at " << c.now;
    EXPECT_EQ(due.missed, c.missed) << c.timing << " at " << c.now;
  }
}

TEST(ScheduleTimes, TwoSchedulesAtOneMinuteAreBothDue) {
  const ScheduleMinute handled = At("2026-12-15 12:00");
  const ScheduleMinute now = At("2026-12-16 04:00");
  for (const std::string timing : {"daily 04:00", "weekly wed 04:00", "every 2h 00:00"}) {
    const DueRun due = DecideDueRun(Timing(timing), handled, now, now);
    EXPECT_EQ(due.decision, DueRun::Decision::Run) << timing;
    EXPECT_EQ(ScheduleMinuteText(due.at), "2026-12-16 04:00") << timing;
  }
}

TEST(ScheduleTimes, MinuteTextsReadBackOrAreRefused) {
  EXPECT_EQ(ScheduleMinuteText(At("2028-02-29 23:59")), "2028-02-29 23:59");
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 16;
  local.tm_hour = 4;
  local.tm_min = 7;
  local.tm_sec = 59;
  EXPECT_EQ(ScheduleMinuteText(ScheduleMinuteOf(local)), "2026-12-16 04:07");
  for (const char* bad : {"", "2027-02-29 04:00", "2026-12-16 24:00", "2026-12-16 04:60", "2026-12-16T04:00",
                          "2026-12-16 04:00x", "2026-1-16 04:00"}) {
    EXPECT_FALSE(ParseScheduleMinute(bad)) << bad;
  }
}

}  // namespace
}  // namespace velkarn
