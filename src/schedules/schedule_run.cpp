/*
 * Carries out one schedule run through the Run class. Run holds the schedule, its links, an
 * UnattendedHost wrapped around the caller's host, and a report that its steps fill. Restart and
 * Maintenance stop and start zones through StopZone and StartZone, writing each outcome to the
 * done or notDone list. Finish turns those lists into the result, which is failed whenever
 * anything was left undone. RunSchedule builds a Run and picks the step by the schedule's kind.
 */
#include "schedules/schedule_run.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "deploy/database_backup.h"
#include "deploy/database_backup_folder.h"
#include "deploy/folder_operations.h"
#include "operations/forwarding_host.h"
#include "process/server_services.h"
#include "process/zone_watch.h"
#include "util/text_rules.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

// The run's steps ask nobody and tell nothing in boxes: what they would tell is a line.
class UnattendedHost final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  // Every question is answered yes, so confirmations inside the stop and start steps go ahead
  // without the operator.
  bool Ask(const Question&) override { return true; }
  void Tell(const Notice& notice) override {
    // Notices with empty text are dropped.
    if (!notice.text.empty()) Inner().AppendProgressLine(notice.text);
  }
};

// The zones with at least one server program running, in registry order; nullopt when the
// processes can't be listed.
std::optional<std::vector<std::string>> RunningZones(const ServerLayout& layout) {
  ZoneProgramFinder finder;
  const auto found = finder.Look(ReadWatchedPrograms(layout));
  if (!found) return std::nullopt;
  std::vector<std::string> running;
  for (const ZoneProgramFinder::Found& zone : *found) {
    // A zone counts as running when at least one of its programs runs.
    if (zone.observation.running > 0) running.push_back(zone.observation.section);
  }
  return running;
}

class Run {
 public:
  Run(const Schedule& schedule, const ScheduleRunLinks& links, OperationHost& host)
      : schedule_(schedule), links_(links), host_(host) {}

  ScheduleRunReport Restart() {
    std::vector<std::string> zones = schedule_.zones;
    // An empty zone list means the zones running at this moment, so a restart never starts a zone
    // that was stopped.
    if (zones.empty()) {
      const auto running = RunningZones(links_.layout);
      if (!running) return Finish(OperationResult::Failed("无法取得进程列表", "", ""));
      zones = *running;
      if (zones.empty()) report_.done.push_back("没有运行中的区");
    }
    const std::vector<std::string> registered = ZoneRegistry(links_.layout).ListZoneSections();
    for (const std::string& section : zones) {
      // A section not in the registry is reported and skipped, and the other zones still restart.
      if (std::find(registered.begin(), registered.end(), section) == registered.end()) {
        report_.notDone.push_back("没有这个区：" + section);
        continue;
      }
      // A zone that couldn't be stopped is not started again and is not listed as left stopped.
      if (!StopZone(section)) continue;
      StartZone(section, "已重启");
    }
    // Done is passed only as the absence of an overall failure; Finish turns any notDone entry
    // into Failed.
    return Finish(OperationResult::Done());
  }

  ScheduleRunReport Maintenance() {
    const auto running = RunningZones(links_.layout);
    if (!running) return Finish(OperationResult::Failed("无法取得进程列表", "", ""));
    std::vector<std::string> stopped;
    // Zones stop in the order found; at the first failure, only those already stopped are started
    // again, and MySQL and the backups are left alone.
    for (const std::string& section : *running) {
      if (!StopZone(section)) {
        report_.notDone.push_back("有区未能停止，未停止MySQL，未备份数据库");
        StartAgain(stopped);
        return Finish(OperationResult::Done());
      }
      stopped.push_back(section);
    }
    // MySQL is stopped and later started only when its files were in use; otherwise the backups go
    // ahead directly.
    const bool mySqlRan = MySqlFilesInUse();
    if (mySqlRan) {
      StopMySql(host_);
      // The files are checked again after the stop, and no backup is made while they are still in
      // use.
      if (MySqlFilesInUse()) {
        report_.notDone.push_back("MySQL未能停止，未备份数据库");
        StartAgain(stopped);
        return Finish(OperationResult::Done());
      }
      report_.done.push_back("已停止MySQL");
    }
    BackUpDatabases();
    if (mySqlRan) {
      const OperationResult started = StartMySql(links_.layout, host_);
      if (started.IsDone()) {
        report_.done.push_back("已启动MySQL");
      } else {
        report_.notDone.push_back("MySQL未能启动：" + DescribeResult(started));
      }
    }
    // MySQL is started before the stopped zones are started again.
    StartAgain(stopped);
    return Finish(OperationResult::Done());
  }

 private:
  bool StopZone(const std::string& section) {
    if (links_.beforeZoneStop) links_.beforeZoneStop(section);
    const ZoneProcessesReport stop = StopZoneProcesses(links_.layout, section, links_.stopSeconds, host_);
    if (!stop.result.IsDone()) {
      report_.notDone.push_back(section + "区未能停止：" + DescribeResult(stop.result));
      return false;
    }
    return true;
  }

  void StartZone(const std::string& section, const std::string& doneWord) {
    const ZoneProcessesReport start = StartZoneWhenReady(links_.layout, section, links_.readiness, host_);
    if (start.result.IsDone()) {
      report_.done.push_back(section + "区" + doneWord);
    } else {
      report_.notDone.push_back(section + "区未能启动：" + DescribeResult(start.result));
      report_.zonesLeftStopped.push_back(section);
    }
  }

  void StartAgain(const std::vector<std::string>& zones) {
    for (const std::string& section : zones) StartZone(section, "已启动");
  }

  // Every database a zone names once, its folder copied aside, then the schedule's own
  // backups of it beyond the kept count deleted. A database whose copy failed keeps all
  // its backups.
  void BackUpDatabases() {
    const ZoneRegistry registry(links_.layout);
    std::set<std::string> seen;
    DatabaseBackupOptions options;
    options.stamp = CurrentDatabaseBackupStamp();
    // The schedule deletes its own old backups itself; none is listed for the operator.
    options.kept = std::numeric_limits<int>::max();
    options.schedule = schedule_.id;
    for (const std::string& section : registry.ListZoneSections()) {
      const std::string database = registry.ReadZoneKey(section, "SqlDBName");
      // The seen set lets two zones that share one database produce a single backup, and zones
      // with no database name are skipped.
      if (database.empty() || !seen.insert(database).second) continue;
      // A database that isn't deployed is skipped without a line in the report.
      if (!IsZoneDatabaseDeployed(links_.layout, database)) continue;
      std::string backup;
      const OperationResult made = BackUpZoneDatabase(links_.layout, database, options, host_, &backup);
      if (!made.IsDone()) {
        report_.notDone.push_back("数据库“" + database + "”未能备份：" + DescribeResult(made));
        continue;
      }
      report_.backups.push_back(backup);
      report_.done.push_back("已备份数据库“" + database + "”为 " + backup);
      // Old backups are trimmed only after a new copy succeeded, so a failed copy leaves every
      // backup in place.
      DeleteOldBackups(database);
    }
    if (!report_.deletedBackups.empty()) {
      report_.done.push_back("已删除旧备份" + std::to_string(report_.deletedBackups.size()) + "个");
    }
  }

  void DeleteOldBackups(const std::string& database) {
    std::vector<std::string> own;
    for (const std::string& name : ListDatabaseBackups(links_.layout, database)) {
      // Only backups whose names carry this schedule's id are counted, so backups made by hand or
      // by other schedules stay.
      if (ScheduleOfBackupName(name, database) == schedule_.id) own.push_back(name);
    }
    const std::string root = DatabaseBackupFolder(links_.layout);
    for (const std::string& name : BackupsBeyondKept(own, schedule_.keptBackups)) {
      // Removal is bounded by the backup root folder.
      const OperationResult removed = RemoveFolderBelow(root + "\\" + name, root);
      if (removed.IsDone()) {
        report_.deletedBackups.push_back(name);
        host_.AppendProgressLine("已删除旧备份 " + root + "\\" + name);
      } else {
        report_.notDone.push_back("旧备份未能删除：" + DescribeResult(removed));
      }
    }
  }

  ScheduleRunReport Finish(OperationResult failure) {
    // An overall failure is put first so that it leads the not-done list.
    if (!failure.IsDone()) report_.notDone.insert(report_.notDone.begin(), DescribeResult(failure));
    report_.result = report_.notDone.empty() ? OperationResult::Done()
                                             : OperationResult::Failed(report_.Summary(schedule_), "", "");
    // The report is moved out, so each Run serves a single step.
    return std::move(report_);
  }

  // These are references; the Run lives only inside RunSchedule, while the caller's schedule and
  // links stay alive.
  const Schedule& schedule_;
  const ScheduleRunLinks& links_;
  UnattendedHost host_;
  ScheduleRunReport report_;
};

}  // namespace

std::string ScheduleRunReport::Summary(const Schedule& schedule) const {
  // A maintenance with id 2 that only stopped MySQL gives "计划任务2（维护（备份数据库））\r\n完成：已停止MySQL".
  std::string text = "计划任务" + std::to_string(schedule.id) + "（" + ScheduleKindText(schedule.kind) + "）";
  if (!zonesLeftStopped.empty()) text += "：以下区保持停止：" + JoinTexts(zonesLeftStopped, ",");
  if (!done.empty()) text += "\r\n完成：" + JoinTexts(done, "；");
  if (!notDone.empty()) text += "\r\n未完成：" + JoinTexts(notDone, "；");
  return text;
}

ScheduleRunReport RunSchedule(const Schedule& schedule, const ScheduleRunLinks& links, OperationHost& host) {
  Run run(schedule, links, host);
  // Any kind other than Maintenance runs as a restart.
  return schedule.kind == ScheduleKind::Maintenance ? run.Maintenance() : run.Restart();
}

}  // namespace velkarn
