#pragma once
// When schedules run, over minutes of local civil time, so that the whole table of next
// runs can be worked out for any clock: a test's as well as the machine's. A run that the
// runner missed because it wasn't there (the machine off or asleep, no console or service)
// still runs when it is found less than 30 minutes late, otherwise it is skipped; one that
// waited while the runner was busy (another run, the operator's operation) always runs.

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "schedules/schedule.h"

namespace velkarn {

// A minute of local time, as the wall clock shows it.
using ScheduleMinute = std::chrono::local_time<std::chrono::minutes>;

inline constexpr std::chrono::minutes kLateRunLimit{30};

ScheduleMinute ScheduleMinuteOf(const std::tm& local);
// The machine's local time now, to the minute.
ScheduleMinute CurrentScheduleMinute();

// "yyyy-MM-dd HH:mm" ⇄ the minute.
std::string ScheduleMinuteText(ScheduleMinute minute);
std::optional<ScheduleMinute> ParseScheduleMinute(std::string_view text);

// The first run of the timing strictly after `after`.
ScheduleMinute NextRunAfter(const ScheduleTiming& timing, ScheduleMinute after);

// The last run of the timing at or before `at`.
ScheduleMinute LastRunAtOrBefore(const ScheduleTiming& timing, ScheduleMinute at);

struct DueRun {
  enum class Decision { None, Run, Skip };
  Decision decision = Decision::None;
  ScheduleMinute at{};  // the run due: the newest one not yet handled
  int missed = 0;       // older runs not handled, which are passed over (counted up to 1000)
};

// What to do at `now` about the runs after `handled` (the newest run already run or
// skipped): the newest of them runs when the runner was looking at its time
// (`present`, the last minute the runner is known to have looked or worked) or when it is
// less than kLateRunLimit late, and is skipped otherwise. Older ones are never run.
DueRun DecideDueRun(const ScheduleTiming& timing, ScheduleMinute handled, ScheduleMinute present,
                    ScheduleMinute now);

}  // namespace velkarn
