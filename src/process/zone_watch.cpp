/*
 * Runs the zone supervisor against the registry and the machine's process list.
 * ReadWatchedPrograms takes each zone's set program paths, ZoneProgramFinder counts which of them
 * run by matching process names first and then their full program files, and ZoneWatch::Look feeds
 * those counts to the supervisor under its mutex. Act confirms a decision, then restarts the zone
 * through StartZoneWhenReady or stops it through StopZoneProcesses with a WatchHost, and sends a
 * notice when a zone is given up or a restart fails. The mutex is held only around supervisor
 * calls, never across reading processes or starting and stopping programs.
 */
#include "process/zone_watch.h"

#include <set>

#include "net/notifier.h"
#include "operations/action_record_file.h"
#include "platform/processes.h"
#include "util/gbk_text.h"
#include "util/path_text.h"
#include "util/text_rules.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

// The restart's and the stop's host: nobody sits in front of it. The stop asks before
// ending processes; the operator agreed to that when watching the zone. Boxes become the
// report's text; lines and pauses go to the front end's host of the zone.
class WatchHost final : public OperationHost {
 public:
  explicit WatchHost(OperationHost& zoneHost) : zoneHost_(zoneHost) {}

  // Every question gets yes.
  bool Ask(const Question&) override { return true; }
  // Notices are kept, joined by CRLF, for the report's text; progress values are dropped.
  void Tell(const Notice& notice) override { told += (told.empty() ? "" : "\r\n") + notice.text; }
  void AppendProgressLine(std::string_view line) override { zoneHost_.AppendProgressLine(line); }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { zoneHost_.Pause(milliseconds); }

  std::string told;

 private:
  OperationHost& zoneHost_;
};

}  // namespace

// A zone with no program set is still listed, with no paths; its observation is then 0 of 0, which
// the supervisor sees as stopped.
std::vector<WatchedPrograms> ReadWatchedPrograms(const ServerLayout& layout) {
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  std::vector<WatchedPrograms> zones;
  for (const std::string& section : registry.SectionNames()) {
    const ZoneRecord record = RecordFromSnapshot(registry, section);
    WatchedPrograms zone{section, {}};
    for (const std::string* path : {&record.accServer, &record.msgServer, &record.npcServer}) {
      if (!path->empty()) zone.paths.push_back(*path);
    }
    zones.push_back(std::move(zone));
  }
  return zones;
}

std::optional<std::vector<ZoneProgramFinder::Found>> ZoneProgramFinder::Look(
    const std::vector<WatchedPrograms>& zones) {
  // One process list per call; nullopt when it can't be taken, and the cache is then left as it
  // was.
  const auto processes = platform::SnapshotProcesses();
  if (!processes) return std::nullopt;
  std::set<std::string> names;
  for (const WatchedPrograms& zone : zones) {
    // Names are compared case-folded, so a process is considered only when its file name matches
    // some zone's program.
    for (const std::string& path : zone.paths) names.insert(FoldAsciiCase(FileNamePart(path)));
  }
  // The program files of the processes under a zone program's name, kept across looks:
  // a process that is still listed under the same name is the same program.
  std::map<std::uint32_t, Known> current;
  std::set<std::string> runningPaths;
  for (const platform::ProcessEntry& process : *processes) {
    const std::string name = FoldAsciiCase(process.executableName);
    if (!names.contains(name)) continue;
    // The cached path is reused only for the same id under the same name, so an id the system
    // reused for another program is asked about again.
    const auto known = known_.find(process.id);
    Known entry = known != known_.end() && known->second.name == name
                      ? known->second
                      : Known{name, FoldAsciiCase(platform::ProcessImagePath(process.id))};
    // Left out of the cache too, so a process whose program file can't be read is asked again next
    // look.
    if (entry.path.empty()) continue;  // not one the console may open: asked again next time
    runningPaths.insert(entry.path);
    current.emplace(process.id, std::move(entry));
  }
  // Replacing the cache drops processes that have exited.
  known_ = std::move(current);

  std::vector<Found> found;
  for (const WatchedPrograms& zone : zones) {
    // The program count is the number of set paths. A program counts as running only when its full
    // case-folded path matches, so a same-named program in another zone's folder doesn't count for
    // this zone.
    Found item{{zone.section, 0, static_cast<int>(zone.paths.size())}, {}};
    for (const std::string& path : zone.paths) {
      if (runningPaths.contains(FoldAsciiCase(path))) {
        ++item.observation.running;
      } else {
        item.missing.push_back(FileNamePart(path));
      }
    }
    found.push_back(std::move(item));
  }
  return found;
}

void ZoneWatch::SetWatched(const std::string& section, bool watched) {
  std::lock_guard lock(mutex_);
  supervisor_.SetWatched(section, watched);
}

bool ZoneWatch::IsWatched(const std::string& section) const {
  std::lock_guard lock(mutex_);
  return supervisor_.IsWatched(section);
}

std::vector<std::string> ZoneWatch::WatchedSections() const {
  std::lock_guard lock(mutex_);
  return supervisor_.WatchedSections();
}

void ZoneWatch::Disarm(const std::string& section) {
  std::lock_guard lock(mutex_);
  supervisor_.Disarm(section);
}

void ZoneWatch::DisarmAll() {
  std::lock_guard lock(mutex_);
  supervisor_.DisarmAll();
}

ZoneRunState ZoneWatch::StateOf(const std::string& section) const {
  std::lock_guard lock(mutex_);
  return supervisor_.StateOf(section);
}

ZoneRunStates ZoneWatch::States(const ZoneWatchLook& look) const {
  std::lock_guard lock(mutex_);
  ZoneRunStates states;
  for (const auto& [section, state] : look.states) states.emplace_back(section, supervisor_.StateOf(section));
  return states;
}

std::optional<ZoneWatchLook> ZoneWatch::Look(const ServerLayout& layout) {
  // The stop counts are taken before the slow reads, without holding the mutex through them, so a
  // stop begun meanwhile makes Observe pass over that zone.
  StopCounts stopsAtLook;
  {
    std::lock_guard lock(mutex_);
    stopsAtLook = supervisor_.StopsSoFar();
  }
  const std::vector<WatchedPrograms> zones = ReadWatchedPrograms(layout);
  const auto found = finder_.Look(zones);
  if (!found) return std::nullopt;
  std::vector<ZoneObservation> observations;
  std::map<std::string, std::vector<std::string>> missing;
  for (const auto& item : *found) {
    observations.push_back(item.observation);
    missing[item.observation.section] = item.missing;
  }
  ZoneWatchLook look;
  // The states are read under the same lock as Observe, so a zone just given a restart or given up
  // shows so in this look.
  std::lock_guard lock(mutex_);
  for (const WatchDecision& decision : supervisor_.Observe(observations, WatchClock::now(), stopsAtLook)) {
    look.steps.push_back({decision, missing[decision.section]});
  }
  for (const WatchedPrograms& zone : zones) look.states.emplace_back(zone.section, supervisor_.StateOf(zone.section));
  return look;
}

// The turn is unused but must be held by the caller, which keeps the action from interleaving with
// an operator's operation.
std::optional<ZoneWatchReport> ZoneWatch::Act(const ServerLayout& layout, const ZoneWatchStep& step,
                                              const OperationGate::Turn& /*turn*/, OperationHost& host) {
  {
    std::lock_guard lock(mutex_);
    // The lock is released after the confirmation; the start or stop can take many seconds and
    // runs without it.
    if (!supervisor_.Confirm(step.decision)) return std::nullopt;
  }
  ZoneWatchReport report =
      step.decision.action == WatchAction::Restart ? Restart(layout, step, host) : GiveUp(layout, step, host);
  // Nobody may be watching: a zone given up or a restart that failed is sent on.
  if (report.action == WatchAction::GiveUp) {
    Notify({"give-up", report.section, report.text});
  } else if (!report.outcome.result.IsDone()) {
    Notify({"restart-failed", report.section, report.text});
  }
  return report;
}

void ZoneWatch::Withdraw(const ZoneWatchStep& step) {
  std::lock_guard lock(mutex_);
  supervisor_.Withdraw(step.decision);
}

ZoneWatchReport ZoneWatch::Restart(const ServerLayout& layout, const ZoneWatchStep& step, OperationHost& zoneHost) {
  const WatchDecision& decision = step.decision;
  const std::vector<std::string>& missing = step.missing;
  ZoneWatchReport report{decision.section, decision.action, decision.restartsInWindow, missing, {}, {}};
  WatchHost host(zoneHost);
  // The heading names the zone, the exited program files, the window's minutes and this restart's
  // number in the window.
  const std::string heading = decision.section + "区的" + JoinTexts(missing, "、") + "已退出，正在重启（" +
                              std::to_string(Limit().minutes) + "分钟内第" +
                              std::to_string(decision.restartsInWindow) + "次）";
  host.AppendProgressLine(heading);
  // The restart's line stands for the zone start inside it.
  RecordedAction recorded(RecordedActionKind::Restart, decision.section);
  // The zone's database password is handed to the record before the start runs.
  recorded.KeepOut(ZoneRegistry(layout).ReadZoneKey(decision.section, "SqlDBPass"));
  report.outcome = StartZoneWhenReady(layout, decision.section, readiness_, host);
  recorded.Finish(report.outcome.result);
  {
    std::lock_guard lock(mutex_);
    // Until this call the zone stays restarting, so looks during the start make no decision for
    // it.
    supervisor_.RestartEnded(decision.section, report.outcome.result.IsDone());
  }
  // On success the text lists the start's steps; otherwise it gives what the start told, collected
  // by WatchHost.
  report.text = heading + "\r\n" +
                (report.outcome.result.IsDone() ? "已重启：\r\n" + DescribeZoneSteps(report.outcome.steps)
                                                : "重启未成功：" + host.told);
  return report;
}

ZoneWatchReport ZoneWatch::GiveUp(const ServerLayout& layout, const ZoneWatchStep& step, OperationHost& zoneHost) {
  const WatchDecision& decision = step.decision;
  const std::vector<std::string>& missing = step.missing;
  ZoneWatchReport report{decision.section, decision.action, decision.restartsInWindow, missing, {}, {}};
  WatchHost host(zoneHost);
  const std::string heading = decision.section + "区的" + JoinTexts(missing, "、") + "又退出了：" +
                              std::to_string(Limit().minutes) + "分钟内已自动重启" +
                              std::to_string(decision.restartsInWindow) + "次，监控不再重启，已停止该区";
  host.AppendProgressLine(heading);
  RecordedAction recorded(RecordedActionKind::GiveUp, decision.section);
  recorded.KeepOut(ZoneRegistry(layout).ReadZoneKey(decision.section, "SqlDBPass"));
  // The stop's question is answered yes by WatchHost. The supervisor already marked the zone given
  // up, and it stays so until a look sees it fully running.
  report.outcome = StopZoneProcesses(layout, decision.section, stopSeconds_, host);
  recorded.Finish(report.outcome.result);
  report.text = heading;
  // Steps are listed only when some process was found; a failed stop adds what it told.
  if (!report.outcome.steps.empty()) report.text += "\r\n" + DescribeZoneSteps(report.outcome.steps);
  if (!report.outcome.result.IsDone()) report.text += "\r\n停止该区未成功：" + host.told;
  return report;
}

}  // namespace velkarn
