/*
 * Runs the due schedules from the console. Begin starts a polling worker that calls Look every
 * kZoneWatchIntervalMs, and Look runs ScheduleKeeper::Look only while HoldLock says this console
 * holds the schedules' lock. The keeper is made on the first such look and takes the process turn
 * through TakeTurn. Its lines and outcomes are posted to the window thread, where alive_ keeps
 * them from reaching a panel that is gone.
 */
#include "gui/schedule_runner_panel.h"

#include "gui/schedule_note_host.h"
#include "gui/window_operation_host.h"
#include "operations/action_record.h"
#include "process/zone_watch.h"

namespace velkarn {
namespace {

constexpr char kScheduleTitle[] = "计划任务";
// How often a due run asks for the turn while an operation of the operator runs.
constexpr int kTurnRetryMs = 200;

}  // namespace

ScheduleRunnerPanel::ScheduleRunnerPanel(ScheduleRunnerLinks links) : links_(std::move(links)) {}

ScheduleRunnerPanel::~ScheduleRunnerPanel() {
  *alive_ = false;
  looks_.reset();
}

void ScheduleRunnerPanel::Begin() {
  looks_ = std::make_unique<PollingThread>(kZoneWatchIntervalMs, [this](PollingThread& thread) { Look(thread); });
}

bool ScheduleRunnerPanel::HoldLock() {
  // The service holds the watch's lock while it runs, and runs the schedules then.
  if (platform::NamedLockHeld(kZoneWatchLockName)) {
    // The lock is given up as soon as the watch's lock is seen held, and taken again on a later
    // look once that lock is free.
    lock_.reset();
    return false;
  }
  if (!lock_) lock_ = platform::TakeNamedLock(kScheduleLockName);
  return lock_ != nullptr;
}

void ScheduleRunnerPanel::Look(PollingThread& thread) {
  if (!HoldLock()) return;
  if (!keeper_) {
    keeper_ = std::make_unique<ScheduleKeeper>(ScheduleKeeperLinks{
        links_.programDirectory, links_.clock, [this, &thread] { return TakeTurn(thread); }, links_.runLinks});
  }
  ScheduleNoteHost host(
      [this](std::string line) {
        links_.windows.RunOnWindowThread([this, alive = alive_, line = std::move(line)] {
          if (*alive) links_.page.ShowRunLine(std::nullopt, line);
        });
      },
      [&thread](int milliseconds) { return thread.Wait(milliseconds); });
  const std::vector<ScheduleOutcome> outcomes = keeper_->Look(host);
  if (!outcomes.empty()) ShowOutcomes(outcomes);
}

std::optional<OperationGate::Turn> ScheduleRunnerPanel::TakeTurn(PollingThread& thread) {
  for (;;) {
    if (auto turn = links_.processGate.TryTake()) return turn;
    // Retries every 200 ms; false from Wait means the worker is ending, and the due run then gets
    // no turn.
    if (!thread.Wait(kTurnRetryMs)) return std::nullopt;
  }
}

void ScheduleRunnerPanel::ShowOutcomes(const std::vector<ScheduleOutcome>& outcomes) {
  links_.windows.RunOnWindowThread([this, alive = alive_, outcomes] {
    if (!*alive) return;
    links_.page.Refresh();
    WindowOperationHost host(links_.windows, &links_.mainWindow);
    for (const ScheduleOutcome& outcome : outcomes) {
      // A Done outcome only refreshes the page; every other outcome gets its own error box.
      if (outcome.outcome == OutcomeWord(OperationOutcome::Done)) continue;
      host.Tell({outcome.text, kScheduleTitle, NoticeKind::Error});
    }
  });
}

}  // namespace velkarn
