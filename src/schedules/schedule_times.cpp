/*
 * Works out schedule runs on local wall-clock minutes, with no time-zone arithmetic. RunsOfDay
 * lists one day's runs of a timing. NextRunAfter and LastRunAtOrBefore scan day by day through
 * those lists, forward or backward. DecideDueRun uses both scans to pick the newest unhandled run,
 * count the older ones it passes over, and choose between running and skipping. The text form and
 * the std::tm conversion let callers store minutes and feed in any clock.
 */
#include "schedules/schedule_times.h"

#include <cstdio>
#include <vector>

namespace velkarn {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using LocalDay = std::chrono::local_days;

// A week and a day: every timing runs at least once in any such stretch.
constexpr int kSearchDays = 8;
// Caps the counting loop in DecideDueRun, so a handled minute far in the past does not make it
// step through years of runs.
constexpr int kMissedCountLimit = 1000;

// The runs of one day, earliest first.
std::vector<ScheduleMinute> RunsOfDay(const ScheduleTiming& timing, LocalDay day) {
  const ScheduleMinute first = day + hours(timing.hour) + minutes(timing.minute);
  switch (timing.repeat) {
    case ScheduleRepeat::Daily:
      return {first};
    case ScheduleRepeat::Weekly: {
      // c_encoding numbers Sunday 0 to Saturday 6, so bit 0 of weekdays stands for Sunday.
      const unsigned weekday = std::chrono::weekday(day).c_encoding();
      if (timing.weekdays & (1u << weekday)) return {first};
      return {};
    }
    case ScheduleRepeat::EveryHours: {
      std::vector<ScheduleMinute> runs;
      // Every N hours restarts at hour:minute each day and stops at midnight, so 02:00 every 6
      // gives 02:00, 08:00, 14:00 and 20:00. An interval below 1 falls back to once a day.
      const hours step(timing.everyHours < 1 ? 24 : timing.everyHours);
      for (ScheduleMinute run = first; run < day + days(1); run += step) runs.push_back(run);
      return runs;
    }
  }
  return {};
}

}  // namespace

ScheduleMinute ScheduleMinuteOf(const std::tm& local) {
  // std::tm counts years from 1900 and months from 0.
  const LocalDay day{std::chrono::year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday};
  return day + hours(local.tm_hour) + minutes(local.tm_min);
}

ScheduleMinute CurrentScheduleMinute() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return ScheduleMinuteOf(local);
}

std::string ScheduleMinuteText(ScheduleMinute minute) {
  const LocalDay day = std::chrono::floor<days>(minute);
  const std::chrono::year_month_day date(day);
  const auto inDay = std::chrono::duration_cast<minutes>(minute - day).count();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(inDay / 60), static_cast<int>(inDay % 60));
  return text;
}

std::optional<ScheduleMinute> ParseScheduleMinute(std::string_view text) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  char end = 0;
  const std::string copy(text);
  // The text must be exactly 16 characters, and the trailing %c must find nothing, so only a
  // sscanf result of 5 means there is no extra text.
  if (copy.size() != 16 ||
      std::sscanf(copy.c_str(), "%4d-%2u-%2u %2d:%2d%c", &year, &month, &day, &hour, &minute, &end) != 5) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // date.ok rejects days the month lacks, such as the 30th of February.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  return LocalDay(date) + hours(hour) + minutes(minute);
}

ScheduleMinute NextRunAfter(const ScheduleTiming& timing, ScheduleMinute after) {
  LocalDay day = std::chrono::floor<days>(after);
  // Searches the starting day and eight more, so a timing with any run in its week is found.
  for (int searched = 0; searched <= kSearchDays; ++searched, day += days(1)) {
    for (const ScheduleMinute run : RunsOfDay(timing, day)) {
      if (run > after) return run;
    }
  }
  return after + days(kSearchDays);  // a timing that never runs (no weekday) waits on
}

ScheduleMinute LastRunAtOrBefore(const ScheduleTiming& timing, ScheduleMinute at) {
  LocalDay day = std::chrono::floor<days>(at);
  for (int searched = 0; searched <= kSearchDays; ++searched, day -= days(1)) {
    const std::vector<ScheduleMinute> runs = RunsOfDay(timing, day);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      if (*run <= at) return *run;
    }
  }
  return at - days(kSearchDays);
}

DueRun DecideDueRun(const ScheduleTiming& timing, ScheduleMinute handled, ScheduleMinute present,
                    ScheduleMinute now) {
  DueRun due;
  const ScheduleMinute latest = LastRunAtOrBefore(timing, now);
  // With no run since the handled one, the decision stays None and missed stays 0.
  if (latest <= handled) return due;
  due.at = latest;
  // Counts runs strictly between handled and latest: handled 08:00, hourly, with latest 11:00,
  // gives 09:00 and 10:00, so missed is 2.
  for (ScheduleMinute run = NextRunAfter(timing, handled); run < latest && due.missed < kMissedCountLimit;
       run = NextRunAfter(timing, run)) {
    ++due.missed;
  }
  const bool waited = latest <= present;
  // The ternary binds below ||. With present 09:30 and latest 11:00, the run goes ahead when now
  // is 11:10 (10 minutes late) and is skipped at 11:45 (45 minutes late).
  due.decision = waited || now - latest < kLateRunLimit ? DueRun::Decision::Run : DueRun::Decision::Skip;
  return due;
}

}  // namespace velkarn
