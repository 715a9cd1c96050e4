#pragma once
// The runner of the schedules: at each look it reads the schedules and their runs' state,
// decides which runs are due by the clock, records a run found too late as skipped, and
// runs the due ones one after another in the order of their ids (two due at one minute
// both run), each once it has the turn of the process operations. The state of a run is
// written before it starts, so a run that was cut short (the program ended) is never run
// again and shows as interrupted. One runner looks at a time on the machine: whoever holds
// the named lock kScheduleLockName, the zone service first, else a console.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operations/operation_gate.h"
#include "operations/operation_host.h"
#include "schedules/schedule_book.h"
#include "schedules/schedule_run.h"

namespace velkarn {

inline constexpr char kScheduleLockName[] = "Global\\VelkarnSchedules";

struct ScheduleKeeperLinks {
  std::string programFolder;
  std::function<ScheduleMinute()> clock;  // the local time now
  // The turn of the process operations, once the operator's operation has ended; nullopt
  // when the front end is ending.
  std::function<std::optional<OperationGate::Turn>()> takeTurn;
  // What every run needs: the layout, the gates, the watch's disarming. Read at each run,
  // so that changed settings apply.
  std::function<ScheduleRunLinks()> runLinks;
};

// What became of one due run, or of a run the operator asked for.
struct ScheduleOutcome {
  Schedule schedule;
  std::string outcome;  // "done", "failed", "skipped"
  std::string text;     // the summary, as recorded
  std::vector<std::string> zonesLeftStopped;
};

class ScheduleKeeper {
 public:
  explicit ScheduleKeeper(ScheduleKeeperLinks links);

  // One look at `links.clock()`: the due runs run, those found too late are skipped.
  // The runs' lines and pauses go to `host`.
  std::vector<ScheduleOutcome> Look(OperationHost& host);

  // Runs one schedule now, whatever its times ("立即执行"); its due runs are unchanged.
  // nullopt when there is no usable schedule of that id or the turn wasn't given.
  std::optional<ScheduleOutcome> RunNow(int id, OperationHost& host);

 private:
  ScheduleOutcome RunOne(const Schedule& schedule, OperationHost& host);

  ScheduleKeeperLinks links_;
  ScheduleBook book_;
  std::optional<ScheduleMinute> present_;  // the last minute this keeper looked or worked
  bool firstLook_ = true;
};

// "下次：yyyy-MM-dd HH:mm" as the windows and velkarnctl show a schedule's next run after
// `now`.
ScheduleMinute NextScheduleRun(const Schedule& schedule, ScheduleMinute now);

}  // namespace velkarn
