#pragma once
// Where schedules are kept: their lines in the settings file's [Schedules] section, which
// the operator may also edit by hand, and what became of their runs in
// <program folder>\history\schedule-runs.ini, which only the program writes: for each
// schedule the newest due run it ran or skipped and the last run's outcome, and for the
// runner the last minute it was known to be looking. Every call reads the files afresh.

#include <optional>
#include <string>
#include <vector>

#include "operations/operation_result.h"
#include "schedules/schedule.h"
#include "schedules/schedule_times.h"

namespace velkarn {

inline constexpr char kScheduleRunsFileName[] = "schedule-runs.ini";

// The last outcome words, as the state file keeps them.
inline constexpr char kScheduleRunning[] = "running";
inline constexpr char kScheduleInterrupted[] = "interrupted";

struct ScheduleRunState {
  std::optional<ScheduleMinute> handled;  // the newest due run run or skipped
  std::string lastRun;                    // when the last run began, yyyy-MM-dd HH:mm
  std::string outcome;                    // "done", "failed", "refused", "skipped", running, interrupted
  std::string text;                       // what the last run did, on one line
};

// "完成", "失败", "拒绝", "跳过", "执行中", "中断", or the word itself.
std::string ScheduleOutcomeText(const std::string& outcome);

class ScheduleBook {
 public:
  // `programFolder`: the folder of VelkarnSettings.ini, without a trailing "\".
  explicit ScheduleBook(std::string programFolder);

  std::vector<ScheduleLine> Lines() const;
  std::vector<Schedule> Schedules() const;  // the usable lines, by id
  std::optional<Schedule> Find(int id) const;

  // A new schedule under the next free id, which `schedule` receives; its runs count from
  // `now`, so no run before it is taken for a missed one.
  OperationResult Add(Schedule& schedule, ScheduleMinute now);
  // The schedule of the same id, changed; its runs count from `now` again.
  OperationResult Change(const Schedule& schedule, ScheduleMinute now);
  OperationResult Remove(int id);
  // The line of that key, also one that names no usable id ("abc=…" written by hand).
  OperationResult RemoveLine(const std::string& key);

  ScheduleRunState State(int id) const;
  bool SaveState(int id, const ScheduleRunState& state) const;
  // The last minute the runner was looking or working.
  std::optional<ScheduleMinute> Present() const;
  bool SavePresent(ScheduleMinute minute) const;

  std::string SettingsPath() const;
  std::string RunsPath() const;

 private:
  std::string programFolder_;
};

}  // namespace velkarn
