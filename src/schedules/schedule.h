#pragma once
// The operator's schedules: timed restarts of zones and the nightly maintenance of the
// shared MySQL, each a line of the settings file's [Schedules] section (docs/schedules.md):
//
//   1=restart daily 04:00 zones=1,3
//   2=maintenance weekly mon,thu 05:30 keep=7
//   3=restart every 6h 00:00
//
// This file is the line's grammar and what the windows and velkarnctl show of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

inline constexpr char kSchedulesSection[] = "Schedules";
// The backups a maintenance keeps of each database when its line names no count.
inline constexpr int kDefaultScheduleBackupsKept = 7;

enum class ScheduleKind { RestartZones, Maintenance };
enum class ScheduleRepeat { Daily, Weekly, EveryHours };

struct ScheduleTiming {
  ScheduleRepeat repeat = ScheduleRepeat::Daily;
  int hour = 0;
  int minute = 0;
  unsigned weekdays = 0;  // Weekly: bit 0 Sunday … bit 6 Saturday
  int everyHours = 0;     // EveryHours: 1-24, counted each day from hour:minute

  bool operator==(const ScheduleTiming&) const = default;
};

struct Schedule {
  int id = 0;  // the key of its line, 1 and up
  ScheduleKind kind = ScheduleKind::RestartZones;
  ScheduleTiming timing;
  std::vector<std::string> zones;  // RestartZones: the sections; empty means every running zone
  int keptBackups = kDefaultScheduleBackupsKept;  // Maintenance

  bool operator==(const Schedule&) const = default;
};

// A line of the section as read: the schedule, or why it can't be used.
struct ScheduleLine {
  std::string key;
  std::optional<Schedule> schedule;
  std::string problem;  // set when schedule is empty
};

// The schedule of the line `key`=`value`; the problem names what is wrong, in Chinese.
ScheduleLine ParseScheduleLine(std::string_view key, std::string_view value);

// The value of the schedule's line, as ParseScheduleLine reads it back.
std::string ScheduleValue(const Schedule& schedule);

// The timing from its words: "daily 04:00", "weekly mon,thu 05:30", "every 6h 00:00";
// nullopt with `problem` set when they don't make one.
std::optional<ScheduleTiming> ParseScheduleTiming(const std::vector<std::string_view>& words, std::string* problem);
std::string ScheduleTimingWords(const ScheduleTiming& timing);

// "mon,thu" ⇄ the bits of ScheduleTiming::weekdays; nullopt for an unknown or empty list.
std::optional<unsigned> ParseWeekdays(std::string_view text);
std::string WeekdaysWords(unsigned weekdays);

// What the operator reads: "重启区服" / "维护（备份数据库）", "每天 04:00", "每周一、四 05:30",
// "每6小时（从00:00起）", "全部运行中的区" / "1,3".
std::string ScheduleKindText(ScheduleKind kind);
std::string ScheduleTimingText(const ScheduleTiming& timing);
std::string ScheduleZonesText(const Schedule& schedule);

// The id the next new schedule takes: one above the highest of the lines.
int NextScheduleId(const std::vector<ScheduleLine>& lines);

}  // namespace velkarn
