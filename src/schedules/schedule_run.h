#pragma once
// One run of a schedule over the real zones and servers. A restart stops each zone inside
// its own folder as "停止该区" does and starts it again behind its port gates. A
// maintenance stops the running zones and MySQL, copies every zone database's folder
// aside while MySQL is stopped, deletes the schedule's own backups beyond the number it
// keeps, starts MySQL again if it ran and then exactly the zones that were running. Nobody
// is asked: the operator agreed when making the schedule. A zone that fails doesn't stop
// the others; the report names what was done and what wasn't, the zones left stopped
// first of all. The stops, starts and backups record themselves; the run's own line is the
// caller's.

#include <functional>
#include <string>
#include <vector>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "process/graceful_stop.h"
#include "process/zone_start_stop.h"
#include "schedules/schedule.h"
#include "settings/server_layout.h"

namespace velkarn {

struct ScheduleRunLinks {
  ServerLayout layout;
  ZoneReadiness readiness;
  // Called before a zone is stopped, so that a watch doesn't restart it meanwhile.
  std::function<void(const std::string& section)> beforeZoneStop;
  // How long a zone's programs are given to close when asked (ZoneStopSeconds).
  int stopSeconds = kDefaultZoneStopSeconds;
};

struct ScheduleRunReport {
  OperationResult result;                     // done when nothing was left undone
  std::vector<std::string> done;              // what was done, in order
  std::vector<std::string> notDone;           // what wasn't, with why
  std::vector<std::string> zonesLeftStopped;  // zones that ran before and don't now
  std::vector<std::string> backups;           // the backups made, by folder name
  std::vector<std::string> deletedBackups;    // the schedule's old backups deleted

  // "计划任务<id>（<kind>）：…" with both lists, for the record and the windows.
  std::string Summary(const Schedule& schedule) const;
};

ScheduleRunReport RunSchedule(const Schedule& schedule, const ScheduleRunLinks& links, OperationHost& host);

}  // namespace velkarn
