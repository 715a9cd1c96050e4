/*
 * Tests how schedule lines are read and written. ParseScheduleLine takes the key as the schedule
 * id and the value as the schedule, and returns a ScheduleLine holding either a schedule or a
 * problem text. ScheduleValue writes a schedule back in its normal form, and the three text
 * functions give the kind, timing and zone labels.
 */
#include "schedules/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkarn {
namespace {

// Lines as an operator writes them by hand: read, and written back as the same schedule.
TEST(ScheduleLines, ReadAndWriteBack) {
  // Each case holds the value as typed, the normal form it must be written back as, and the
  // expected kind, timing and zone labels.
  struct Case {
    std::string value;
    std::string written;  // the value as the program writes it
    std::string kind, timing, zones;
  };
  // The cases show the normal form. Words and the h unit are lowercased and extra spaces dropped,
  // and 4:00 is padded to 04:00. zones=all is left out, weekdays are sorted Monday first so
  // sun,sat becomes sat,sun, and a maintenance line with no keep= is written with keep=7.
  const std::vector<Case> cases = {
      {"restart daily 04:00 zones=1,3", "restart daily 04:00 zones=1,3", "重启区服", "每天 04:00", "1,3"},
      {"  Restart   DAILY 4:00 ", "restart daily 04:00", "重启区服", "每天 04:00", "全部运行中的区"},
      {"restart every 6H 00:30 zones=all", "restart every 6h 00:30", "重启区服", "每6小时（从00:30起）",
       "全部运行中的区"},
      {"maintenance weekly thu,Mon 05:30 keep=3", "maintenance weekly mon,thu 05:30 keep=3", "维护（备份数据库）",
       "每周一、四 05:30", "全部运行中的区"},
      {"maintenance daily 02:00", "maintenance daily 02:00 keep=7", "维护（备份数据库）", "每天 02:00",
       "全部运行中的区"},
      {"maintenance weekly sun,sat 23:59 keep=1", "maintenance weekly sat,sun 23:59 keep=1", "维护（备份数据库）",
       "每周六、日 23:59", "全部运行中的区"},
  };
  for (const Case& c : cases) {
    const ScheduleLine line = ParseScheduleLine("4", c.value);
    if (c.written.empty()) {
      EXPECT_FALSE(line.schedule) << c.value;
      continue;
    }
    ASSERT_TRUE(line.schedule) << c.value << ": " << line.problem;
    EXPECT_EQ(line.schedule->id, 4);
    EXPECT_EQ(ScheduleValue(*line.schedule), c.written);
    EXPECT_EQ(ScheduleKindText(line.schedule->kind), c.kind);
    EXPECT_EQ(ScheduleTimingText(line.schedule->timing), c.timing);
    EXPECT_EQ(ScheduleZonesText(*line.schedule), c.zones);
    // Parsing the written form must give an equal schedule, so writing loses nothing and the
    // normal form reads back as itself.
    const ScheduleLine again = ParseScheduleLine("4", c.written);
    EXPECT_EQ(again.schedule, line.schedule) << c.written;
  }
}

TEST(ScheduleLines, BrokenLinesSayWhatIsWrong) {
  struct Case {
    std::string key, value, problem;
  };
  // The key must parse as an integer above zero. keep= is accepted only for maintenance and zones=
  // only for restart. Every-hours must be 1 to 24, and times need a two-digit minute and an hour
  // of 0 to 23. A second time is refused with the time's own message.
  const std::vector<Case> cases = {
      {"x", "restart daily 04:00", "计划编号须为正整数"},
      {"0", "restart daily 04:00", "计划编号须为正整数"},
      {"1", "reboot daily 04:00", "未知的计划类型（应为restart或maintenance）"},
      {"1", "restart", "缺少执行时间（daily、weekly或every）"},
      {"1", "restart hourly 04:00", "未知的执行时间“hourly”（应为daily、weekly或every）"},
      {"1", "restart weekly 04:00", "每周执行需写明星期几，如 weekly mon,thu 05:30"},
      {"1", "restart weekly mon,xyz 04:00", "每周执行需写明星期几，如 weekly mon,thu 05:30"},
      {"1", "restart every 0h 04:00", "间隔小时数须为1到24，如 every 6h 00:00"},
      {"1", "restart every 25h 04:00", "间隔小时数须为1到24，如 every 6h 00:00"},
      {"1", "restart daily 24:00", "执行时间须为HH:mm，如 04:00"},
      {"1", "restart daily 4:0", "执行时间须为HH:mm，如 04:00"},
      {"1", "restart daily -1:00", "执行时间须为HH:mm，如 04:00"},
      {"1", "restart daily 04:00 05:00", "执行时间须为HH:mm，如 04:00"},
      {"1", "maintenance daily 04:00 keep=0", "保留的备份数须为正整数"},
      {"1", "maintenance daily 04:00 zones=1", "不认识的选项“zones=1”"},
      {"1", "restart daily 04:00 keep=3", "不认识的选项“keep=3”"},
  };
  for (const Case& c : cases) {
    const ScheduleLine line = ParseScheduleLine(c.key, c.value);
    EXPECT_FALSE(line.schedule) << c.value;
    EXPECT_EQ(line.problem, c.problem) << c.value;
  }
}

TEST(ScheduleLines, ANewScheduleTakesTheIdAboveTheHighest) {
  EXPECT_EQ(NextScheduleId({}), 1);
  // A key of 7 on an unparsable value still raises the next id to 8, while the non-numeric key x
  // is not counted; an empty list gives 1.
  EXPECT_EQ(NextScheduleId({ParseScheduleLine("2", "restart daily 04:00"), ParseScheduleLine("7", "broken"),
                            ParseScheduleLine("x", "restart daily 04:00")}),
            8);
}

}  // namespace
}  // namespace velkarn
