/*
 * Look drives one pass of the runner. It reads the clock and loads the schedules and their states
 * through ScheduleBook. On the first look, a run left running is marked interrupted. A line
 * without a handled minute gets one, and DecideDueRun decides the rest; skips are recorded and
 * notified. Each due run then takes the operation turn, has handled written, and goes to RunOne.
 * RunOne saves a running state, calls RunSchedule, records the action and saves the outcome.
 * present_ carries the last minute between looks and is saved through SavePresent.
 */
#include "schedules/schedule_keeper.h"

#include <utility>

#include "net/notifier.h"
#include "operations/action_record_file.h"

namespace velkarn {
namespace {

RecordedActionKind RecordedKind(ScheduleKind kind) {
  return kind == ScheduleKind::Maintenance ? RecordedActionKind::Maintenance : RecordedActionKind::ScheduledRestart;
}

std::string SkippedText(const Schedule& schedule, const DueRun& due, ScheduleMinute now) {
  // With due.at at 04:00 and now at 04:37, late is 37; due.missed adds how many earlier runs also
  // passed.
  const auto late = std::chrono::duration_cast<std::chrono::minutes>(now - due.at).count();
  std::string text = "计划任务" + std::to_string(schedule.id) + "（" + ScheduleKindText(schedule.kind) + "，" +
                     ScheduleTimingText(schedule.timing) + "）错过了" + ScheduleMinuteText(due.at) + "的执行（晚了" +
                     std::to_string(late) + "分钟），已跳过";
  if (due.missed > 0) text += "；此前还错过了" + std::to_string(due.missed) + "次";
  return text;
}

}  // namespace

ScheduleMinute NextScheduleRun(const Schedule& schedule, ScheduleMinute now) {
  return NextRunAfter(schedule.timing, now);
}

ScheduleKeeper::ScheduleKeeper(ScheduleKeeperLinks links)
    : links_(std::move(links)), book_(links_.programFolder) {}

std::vector<ScheduleOutcome> ScheduleKeeper::Look(OperationHost& host) {
  const ScheduleMinute now = links_.clock();
  // Only the first look reads the saved minute; after that present_ is this keeper's own.
  if (firstLook_) present_ = book_.Present();
  const std::vector<Schedule> schedules = book_.Schedules();
  std::vector<std::pair<Schedule, DueRun>> due;
  for (const Schedule& schedule : schedules) {
    ScheduleRunState state = book_.State(schedule.id);
    // A "running" outcome found at the first look belongs to a run that didn't finish, so it is
    // shown as interrupted; its handled minute was written before it began, so it isn't run again.
    if (firstLook_ && state.outcome == kScheduleRunning) {
      state.outcome = kScheduleInterrupted;
      book_.SaveState(schedule.id, state);
    }
    if (!state.handled) {
      // A line written by hand: its runs count from now.
      state.handled = now;
      book_.SaveState(schedule.id, state);
      continue;
    }
    // When no present minute was ever saved, the handled minute is passed as the last minute
    // looked.
    const DueRun run = DecideDueRun(schedule.timing, *state.handled, present_.value_or(*state.handled), now);
    if (run.decision == DueRun::Decision::None) continue;
    if (run.decision == DueRun::Decision::Skip) {
      // Handled moves to the skipped run, so the next look doesn't skip that same run again.
      state.handled = run.at;
      const std::string text = SkippedText(schedule, run, now);
      state.outcome = kSkippedOutcomeWord;
      state.text = text;
      book_.SaveState(schedule.id, state);
      RecordSkippedAction(RecordedKind(schedule.kind), "", text);
      Notify({"schedule-skipped", "", text});
      continue;
    }
    due.emplace_back(schedule, run);
  }
  firstLook_ = false;
  std::vector<ScheduleOutcome> outcomes;
  for (const auto& [schedule, run] : due) {
    // A run that gets no turn (the front end is ending) stays due for the next look.
    const std::optional<OperationGate::Turn> turn = links_.takeTurn();
    if (!turn) break;
    ScheduleRunState state = book_.State(schedule.id);
    // Handled is saved before RunOne, so a run cut short by the program ending is not repeated.
    state.handled = run.at;
    book_.SaveState(schedule.id, state);
    outcomes.push_back(RunOne(schedule, host));
  }
  // The clock is read again after the runs, which can take long, and the minute is saved only when
  // it differs from the one kept.
  const ScheduleMinute after = links_.clock();
  if (!present_ || *present_ != after) book_.SavePresent(after);
  present_ = after;
  return outcomes;
}

std::optional<ScheduleOutcome> ScheduleKeeper::RunNow(int id, OperationHost& host) {
  const std::optional<Schedule> schedule = book_.Find(id);
  // RunNow leaves handled alone, so the schedule's due runs are unaffected.
  if (!schedule) return std::nullopt;
  const std::optional<OperationGate::Turn> turn = links_.takeTurn();
  if (!turn) return std::nullopt;
  return RunOne(*schedule, host);
}

ScheduleOutcome ScheduleKeeper::RunOne(const Schedule& schedule, OperationHost& host) {
  ScheduleRunState state = book_.State(schedule.id);
  // lastRun and the running outcome are saved before the run starts, so a run that never finishes
  // leaves "running" for the next first look.
  state.lastRun = ScheduleMinuteText(links_.clock());
  state.outcome = kScheduleRunning;
  state.text.clear();
  book_.SaveState(schedule.id, state);

  const ScheduleRunReport report = RunSchedule(schedule, links_.runLinks(), host);
  ScheduleOutcome outcome{schedule, std::string(OutcomeWord(report.result.outcome)), report.Summary(schedule),
                          report.zonesLeftStopped};
  // Even a run that was done keeps what it did in its line.
  RecordAction(RecordedKind(schedule.kind), "", OperationResult{report.result.outcome, outcome.text, {}, {}});
  // The state is read again: a look of this keeper may not have written it, but the
  // operator may have changed the schedule meanwhile.
  if (!report.result.IsDone()) Notify({"schedule-failed", "", outcome.text});
  state = book_.State(schedule.id);
  state.outcome = outcome.outcome;
  state.text = outcome.text;
  book_.SaveState(schedule.id, state);
  return outcome;
}

}  // namespace velkarn
