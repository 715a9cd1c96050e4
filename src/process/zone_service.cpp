/*
 * Runs the service's boot and its watch looks, each giving notes back to the caller. Both begin by
 * trying for the watch lock and reading the settings afresh, and without settings they stop with
 * only those notes. Boot plans from the settings and the registry's zone list, starts MySQL when
 * planned and waits for its port, then starts the planned zones one at a time. Look keeps a
 * ZoneWatch in step with the settings and acts on its steps only while the lock is held and the
 * process gate gives a turn. Every pause goes through ServiceHost, so a stop request cuts waits
 * short.
 */
#include "process/zone_service.h"

#include <algorithm>

#include "net/notifier.h"
#include "operations/action_record_file.h"
#include "platform/file_system.h"
#include "process/server_services.h"
#include "process/zone_start_stop.h"
#include "zones/zone_registry.h"

namespace velkarn {

// Nobody sits in front of the service: it agrees to its own steps, keeps no lines, and
// its pauses end as soon as the manager asks it to stop. What a step tells comes back
// in the step's result, which becomes the note.
class ZoneService::ServiceHost final : public OperationHost {
 public:
  explicit ServiceHost(platform::ServiceControl& control) : control_(control) {}

  bool Ask(const Question&) override { return true; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { control_.WaitForStop(milliseconds); }

 private:
  platform::ServiceControl& control_;
};

ZoneService::ZoneService(std::string settingsPath, platform::ServiceControl& control)
    : settingsPath_(std::move(settingsPath)), control_(control), host_(std::make_unique<ServiceHost>(control)) {}

ZoneService::~ZoneService() = default;

OperationHost& ZoneService::Host() { return *host_; }

void ZoneService::Disarm(const std::string& section) {
  // Before the first Look has made a watch there is nothing to disarm.
  if (watch_) watch_->Disarm(section);
}

std::optional<NamedSettings> ZoneService::ReadSettings(std::vector<ServiceNote>& notes) {
  std::optional<NamedSettings> settings = ReadExistingNamedSettingsFile(settingsPath_);
  // The note comes only when reading changes from working to failing; settingsUnreadable_ keeps
  // the last outcome, so a run of failures gives one note and a failure after a success gives
  // another.
  if (!settings && !settingsUnreadable_) {
    notes.push_back({"", "无法读取设置文件" + settingsPath_ + "，服务等设置文件可读后再继续", true});
  }
  settingsUnreadable_ = !settings;
  // Notifications are set again from each successful read, so a changed address applies at the
  // next boot or look.
  if (settings) ConfigureNotifications(settings->notifyUrl, NotifyFormatFrom(settings->notifyFormat));
  return settings;
}

void ZoneService::TakeLockIfFree(std::vector<ServiceNote>& notes) {
  // Once taken, the lock is kept; nothing here releases it.
  if (lock_) return;
  lock_ = platform::TakeNamedLock(kZoneWatchLockName);
  // Same one-note-per-change rule as the settings: lockTakenElsewhere_ keeps the last outcome.
  if (!lock_ && !lockTakenElsewhere_) {
    notes.push_back({"", "另一个程序持有区服监控锁，服务在它释放前不重启任何区", true});
  }
  lockTakenElsewhere_ = !lock_;
}

void ZoneService::StartMySqlWhenReady(const NamedSettings& settings, std::vector<ServiceNote>& notes) {
  const ServerLayout layout = settings.Layout();
  // A my.ini that can't be read is parsed as no bytes, so the port falls back to 3306.
  const int port = MySqlPortFromIni(platform::ReadFileBytes(layout.mySqlDir + "\\my.ini").value_or(""));
  if (!MySqlRunning()) {
    const OperationResult started = StartMySql(layout, *host_);
    if (!started.IsDone()) {
      notes.push_back({"", "MySQL未启动：" + started.reason, true});
      return;
    }
  }
  const int seconds = ZoneReadySecondsFrom(settings.zoneReadySeconds);
  const PortProbe probe = LoopbackPortProbe();
  // Pauses allowed before giving up; were the step 500 ms, 60 s would allow 120 pauses.
  const long long pauses = static_cast<long long>(seconds) * 1000 / kZoneReadyStepMs;
  // The port is probed before each pause, so a MySQL that is already up costs no pause.
  for (long long pause = 0; !probe(port); ++pause) {
    // A stop request ends the wait with the same note and failed MySqlStart record as running out
    // of time.
    if (pause >= pauses || control_.StopRequested()) {
      notes.push_back({"", "等待MySQL在端口" + std::to_string(port) + "就绪超过" + std::to_string(seconds) + "秒", true});
      RecordAction(RecordedActionKind::MySqlStart, "", OperationResult::Failed(notes.back().text, "", ""));
      return;
    }
    host_->Pause(kZoneReadyStepMs);
  }
  notes.push_back({"", "MySQL已在端口" + std::to_string(port) + "就绪", false});
}

std::vector<ServiceNote> ZoneService::Boot() {
  std::vector<ServiceNote> notes;
  TakeLockIfFree(notes);
  const std::optional<NamedSettings> settings = ReadSettings(notes);
  if (!settings) return notes;
  const ServerLayout layout = settings->Layout();
  const ServiceBootPlan plan =
      PlanServiceBoot(settings->autoStartMySql, settings->autoStartZones, ZoneRegistry(layout).ListZoneSections());
  notes.insert(notes.end(), plan.skipped.begin(), plan.skipped.end());
  // A named zone the boot can't start is recorded as a refused start; the starts it makes
  // record themselves.
  for (const ServiceNote& skipped : plan.skipped) {
    // Only problems tied to a zone are recorded; a MySQL note has no section.
    if (skipped.problem && !skipped.section.empty()) {
      RecordAction(RecordedActionKind::Start, skipped.section, OperationResult::Refused(skipped.text));
    }
  }
  // A MySQL that fails to start or come up is only noted; the zones still start, each waiting on
  // its own SqlDBPort.
  if (plan.startMySql) StartMySqlWhenReady(*settings, notes);
  const ZoneReadiness readiness{ZoneReadySecondsFrom(settings->zoneReadySeconds), LoopbackPortProbe()};
  for (const std::string& section : plan.zones) {
    // The stop request is checked only between zones; a zone already under way finds its pauses
    // cut short.
    if (control_.StopRequested()) break;
    const ZoneProcessesReport report = StartZoneWhenReady(layout, section, readiness, *host_);
    if (report.result.IsDone()) {
      notes.push_back({section, section + "区已按端口就绪启动", false});
    } else {
      notes.push_back({section, section + "区未启动：" + report.result.reason, true});
    }
  }
  return notes;
}

void ZoneService::FollowWatchSettings(const NamedSettings& settings) {
  // The four limits joined as one text, such as "3,10,60,30", so any change among them is seen by
  // one comparison.
  const std::string limitsText =
      settings.zoneRestarts + "," + settings.zoneRestartMinutes + "," + settings.zoneReadySeconds + "," +
      settings.zoneStopSeconds;
  if (!watch_ || limitsText != watchLimitsText_) {
    // Replacing watch_ drops the old watch and whatever it held.
    watch_ = std::make_unique<ZoneWatch>(RestartLimitFrom(settings.zoneRestarts, settings.zoneRestartMinutes),
                                         ZoneReadiness{ZoneReadySecondsFrom(settings.zoneReadySeconds),
                                                       LoopbackPortProbe()},
                                         ZoneStopSecondsFrom(settings.zoneStopSeconds));
    watchLimitsText_ = limitsText;
  }
  const std::vector<std::string> wanted = WatchedZonesFromText(settings.watchedZones);
  // Sections watched but no longer wanted are unwatched first, then wanted ones not yet watched
  // are added.
  for (const std::string& section : watch_->WatchedSections()) {
    if (std::find(wanted.begin(), wanted.end(), section) == wanted.end()) watch_->SetWatched(section, false);
  }
  for (const std::string& section : wanted) {
    if (!watch_->IsWatched(section)) watch_->SetWatched(section, true);
  }
}

std::vector<ServiceNote> ZoneService::Look() {
  std::vector<ServiceNote> notes;
  TakeLockIfFree(notes);
  const std::optional<NamedSettings> settings = ReadSettings(notes);
  if (!settings) return notes;
  FollowWatchSettings(*settings);
  const ServerLayout layout = settings->Layout();
  const std::optional<ZoneWatchLook> look = watch_->Look(layout);
  if (!look) return notes;
  for (const ZoneWatchStep& step : look->steps) {
    // A turn is asked for each step; without the lock, without a turn or after a stop request the
    // step goes back through Withdraw instead of being acted on.
    const std::optional<OperationGate::Turn> turn = processGate_.TryTake();
    if (!lock_ || !turn || control_.StopRequested()) {
      watch_->Withdraw(step);
      continue;
    }
    const std::optional<ZoneWatchReport> report = watch_->Act(layout, step, *turn, *host_);
    if (!report) continue;
    // Giving up counts as a problem even when the action's result is done.
    const bool problem = report->action == WatchAction::GiveUp || !report->outcome.result.IsDone();
    notes.push_back({report->section, report->text, problem});
  }
  return notes;
}

}  // namespace velkarn
