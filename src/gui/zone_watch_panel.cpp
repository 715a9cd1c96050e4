/*
 * Runs the console's zone watch on a polling worker. Each look checks whether the zone service
 * holds the watch's named lock and reports a MySQL stop. It then asks ZoneWatch for run states and
 * steps, and carries out each step under the service page's process gate or withdraws it. Texts
 * and notes are built on the worker and posted to the window thread, where the zone list shows
 * them; the shared alive_ flag makes posted tasks skip a destroyed panel. Begin must run before
 * anything uses watch_.
 */
#include "gui/zone_watch_panel.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "gui/window_operation_host.h"
#include "net/notifier.h"
#include "platform/named_lock.h"

namespace velkarn {
namespace {

constexpr char kWatchTitle[] = "区服监控";
// How often a decided restart asks for the turn while an operation of the operator runs.
constexpr int kTurnRetryMs = 200;

}  // namespace

// The host of one zone's restart or stop: its newest line shows in the zone's run state,
// and its pauses end early when the watch is being stopped. Nobody is asked: the operator
// agreed to the watch's steps when watching the zone.
class ZoneWatchPanel::ZoneNoteHost final : public OperationHost {
 public:
  ZoneNoteHost(ZoneWatchPanel& panel, PollingThread& thread, std::string section)
      : panel_(panel), thread_(thread), section_(std::move(section)) {}

  bool Ask(const Question&) override { return true; }
  void Tell(const Notice& notice) override { AppendProgressLine(notice.text); }
  void AppendProgressLine(std::string_view line) override {
    // Each line replaces the zone's note, so the column shows only the newest one, redrawn with
    // the last look's states.
    panel_.restartNotes_[section_] = std::string(line);
    panel_.ShowStates(panel_.lastStates_);
  }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { thread_.Wait(milliseconds); }

 private:
  ZoneWatchPanel& panel_;
  PollingThread& thread_;
  std::string section_;
};

ZoneWatchPanel::ZoneWatchPanel(ZoneWatchPanelLinks links) : links_(std::move(links)) {}

// Clears alive_ first so that tasks already posted do nothing. It then releases the worker before
// the members its looks touch (lastStates_, restartNotes_, serviceWatched_, mySqlStops_), which
// are declared after looks_ and would otherwise be destroyed first.
ZoneWatchPanel::~ZoneWatchPanel() {
  *alive_ = false;
  looks_.reset();
}

void ZoneWatchPanel::Begin() {
  const NamedSettings& settings = links_.settings;
  // watch_ is built before looks_ starts because every look uses it; the limits and timings come
  // from the settings as they are at this call.
  watch_ = std::make_unique<ZoneWatch>(RestartLimitFrom(settings.zoneRestarts, settings.zoneRestartMinutes),
                                       ZoneReadiness{ZoneReadySecondsFrom(settings.zoneReadySeconds),
                                                     LoopbackPortProbe()},
                                       ZoneStopSecondsFrom(settings.zoneStopSeconds));
  for (const std::string& section : WatchedZonesFromText(settings.watchedZones)) watch_->SetWatched(section, true);
  looks_ = std::make_unique<PollingThread>(kZoneWatchIntervalMs, [this](PollingThread& thread) { Look(thread); });
}

std::vector<std::string> ZoneWatchPanel::SavedWatchedZones() const {
  return WatchedZonesFromText(
      ReadNamedSettingsFile(links_.programDirectory + "\\" + kNamedSettingsFileName).watchedZones);
}

bool ZoneWatchPanel::FollowServiceWatch() {
  // While the service holds the lock, the panel's own watch is emptied and serviceWatched_ mirrors
  // the settings file at each look. When the service lets go, the panel watches the zones the file
  // names at that moment.
  const bool serviceWatching = platform::NamedLockHeld(kZoneWatchLockName);
  if (serviceWatching) {
    serviceWatched_ = SavedWatchedZones();
    for (const std::string& section : watch_->WatchedSections()) watch_->SetWatched(section, false);
  } else if (serviceWatching_) {
    // The service has stopped: the console watches the zones the settings name now.
    for (const std::string& section : SavedWatchedZones()) watch_->SetWatched(section, true);
    serviceWatched_.clear();
  }
  serviceWatching_ = serviceWatching;
  return serviceWatching;
}

void ZoneWatchPanel::Look(PollingThread& thread) {
  const ServerLayout layout = links_.settings.Layout();
  const bool serviceWatching = FollowServiceWatch();
  // MySQL that stops by itself is told by whoever watches: the service while it runs.
  if (const std::optional<std::string> stopped = mySqlStops_.Look(links_.programDirectory);
      stopped && !serviceWatching) {
    Notify({"mysql-stopped", "", *stopped});
  }
  const std::optional<ZoneWatchLook> look = watch_->Look(layout);
  if (!look) return;
  ShowStates(look->states);
  for (const ZoneWatchStep& step : look->steps) {
    // A service that began watching since the look restarts the zone itself.
    const std::optional<OperationGate::Turn> turn =
        serviceWatching || platform::NamedLockHeld(kZoneWatchLockName) ? std::nullopt : TakeTurn(thread);
    std::optional<ZoneWatchReport> report;
    if (turn) {
      ZoneNoteHost host(*this, thread, step.decision.section);
      report = watch_->Act(layout, step, *turn, host);
    } else {
      // There is no turn when the service watches, or when TakeTurn gave up because the worker is
      // stopping.
      watch_->Withdraw(step);
    }
    ShowStates(watch_->States(*look));
    if (report) ShowReport(*report);
  }
}

std::optional<OperationGate::Turn> ZoneWatchPanel::TakeTurn(PollingThread& thread) {
  for (;;) {
    // This retries every kTurnRetryMs while the gate is held elsewhere. A false Wait means the
    // worker is being stopped, and that ends the wait with nullopt.
    if (auto turn = links_.services.ProcessGate().TryTake()) return turn;
    if (!thread.Wait(kTurnRetryMs)) return std::nullopt;
  }
}

void ZoneWatchPanel::ShowReport(const ZoneWatchReport& report) {
  NoteRestart(report);
  if (report.action != WatchAction::GiveUp) return;
  // alive is captured by value, so a box still queued after the panel is destroyed is skipped.
  links_.windows.RunOnWindowThread([this, alive = alive_, text = report.text] {
    if (!*alive) return;
    WindowOperationHost host(links_.windows, &links_.mainWindow);
    host.Tell({text, kWatchTitle, NoticeKind::Error});
  });
}

void ZoneWatchPanel::ShowStates(const ZoneRunStates& states) {
  lastStates_ = states;
  std::map<std::string, std::string> texts;
  for (const auto& [section, state] : states) {
    // There are three texts. Service-watched zones get "（服务监控）", and unwatched zones lose any old
    // note. Watched zones get "（监控）" plus "：note" when there is one: state S with note "09:05
    // 已自动重启（10分钟内第2次）" gives S（监控）：09:05 已自动重启（10分钟内第2次）.
    if (std::find(serviceWatched_.begin(), serviceWatched_.end(), section) != serviceWatched_.end()) {
      texts[section] = ZoneRunStateText(state) + "（服务监控）";
      continue;
    }
    if (!watch_->IsWatched(section)) {
      restartNotes_.erase(section);
      texts[section] = ZoneRunStateText(state);
      continue;
    }
    const auto note = restartNotes_.find(section);
    texts[section] = ZoneRunStateText(state) + "（监控）" + (note == restartNotes_.end() ? "" : "：" + note->second);
  }
  links_.windows.RunOnWindowThread([this, alive = alive_, texts = std::move(texts)]() mutable {
    if (*alive) links_.zoneList.ShowRunStates(std::move(texts));
  });
}

void ZoneWatchPanel::NoteRestart(const ZoneWatchReport& report) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  // "%H:%M" writes five characters and a terminating null, which fit in the eight bytes.
  char clock[8] = {};
  std::strftime(clock, sizeof clock, "%H:%M", &local);
  std::string note = clock;
  // GiveUp wins over the result. A done restart names the window and its count: with a 10-minute
  // limit and restartsInWindow 2, this gives "已自动重启（10分钟内第2次）".
  if (report.action == WatchAction::GiveUp) {
    note += " 多次重启后已放弃";
  } else if (report.outcome.result.IsDone()) {
    note += " 已自动重启（" + std::to_string(watch_->Limit().minutes) + "分钟内第" +
            std::to_string(report.restartsInWindow) + "次）";
  } else {
    note += " 重启未成功：" + report.outcome.result.reason;
  }
  restartNotes_[report.section] = std::move(note);
  ShowStates(lastStates_);
}

bool ZoneWatchPanel::CanWatch(const std::string& section) const {
  // While the service watches, the panel's own watch is empty, so the settings file decides which
  // item applies.
  if (!watch_ || section.empty()) return false;
  if (!serviceWatching_) return !watch_->IsWatched(section);
  const std::vector<std::string> saved = SavedWatchedZones();
  return std::find(saved.begin(), saved.end(), section) == saved.end();
}

bool ZoneWatchPanel::CanUnwatch(const std::string& section) const {
  // Once Begin has run and a zone is given, exactly one of the two items applies.
  return watch_ && !section.empty() && !CanWatch(section);
}

void ZoneWatchPanel::Disarm(const std::string& section) {
  if (!watch_) return;
  if (section.empty()) {
    watch_->DisarmAll();
  } else {
    watch_->Disarm(section);
  }
}

void ZoneWatchPanel::WatchZone(const std::string& section) {
  // watch_ is used unchecked: this runs from the item that CanWatch shows, and CanWatch is false
  // without watch_.
  const RestartLimit& limit = watch_->Limit();
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  const std::string text = "监控" + section +
                           "区后，该区的AccServer、MsgServer或NpcServer意外退出时，将按端口就绪自动重启；" +
                           std::to_string(limit.minutes) + "分钟内已自动重启" + std::to_string(limit.restarts) +
                           "次后再退出，将结束该区的全部服务器程序并提示您。\r\n监控从该区的程序全部运行时开始；"
                           "用“停止该区”或“停止所有区服务器”停止时不会重启。\r\n\r\n是否监控" +
                           section + "区？";
  if (!host.Ask({text, kWatchTitle, QuestionKind::YesNo})) return;
  // The panel's own watch stays empty here, and the next look's serviceWatched_ marks the zone
  // "（服务监控）".
  if (serviceWatching_) {
    std::vector<std::string> saved = SavedWatchedZones();
    saved.push_back(section);
    SaveWatchedZones(saved);
    return;
  }
  watch_->SetWatched(section, true);
  // Saves every section the panel watches, so the file matches the watch as a whole.
  SaveWatchedZones(watch_->WatchedSections());
}

void ZoneWatchPanel::UnwatchZone(const std::string& section) {
  if (serviceWatching_) {
    std::vector<std::string> saved = SavedWatchedZones();
    std::erase(saved, section);
    SaveWatchedZones(saved);
    return;
  }
  watch_->SetWatched(section, false);
  SaveWatchedZones(watch_->WatchedSections());
}

void ZoneWatchPanel::SaveWatchedZones(const std::vector<std::string>& sections) {
  // On a failed write the in-memory watch is kept, and the operator is told that the choice lasts
  // only for this run.
  if (velkarn::SaveWatchedZones(links_.programDirectory, WatchedZonesText(sections))) return;
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  host.Tell({"无法把监控的区写入设置文件" + links_.programDirectory + "\\" + kNamedSettingsFileName +
                 "，本次运行仍按所选监控，下次启动不再监控。",
             kWatchTitle, NoticeKind::Error});
}

}  // namespace velkarn
