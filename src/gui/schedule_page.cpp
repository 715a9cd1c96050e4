/*
 * Runs the "计划任务" page. Refresh rebuilds lines_ and the list row by row from the schedule book and
 * the runs' state, so list row n shows lines_[n], and the other methods reach a line through the
 * selected row. Add, Change and Remove change the settings file and then call Refresh. RunNow asks
 * the operator and hands the schedule to RunOnWorker, which runs it on worker_ and posts each
 * progress line and the end back to the window thread. runLines_ and running_ carry a run in
 * progress across refreshes, and RunShared and alive_ let the destructor end the worker's pauses
 * and silence its late callbacks.
 */
#include "gui/schedule_page.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "gui/schedule_editor.h"
#include "gui/schedule_note_host.h"
#include "gui/service_page.h"
#include "gui/window_operation_host.h"
#include "operations/action_record.h"
#include "schedules/schedule_book.h"
#include "util/profile_file.h"

namespace velkarn {
namespace {

constexpr char kScheduleTitle[] = "计划任务";
// Period of the page's timer: a refresh each minute moves the 下次执行 column along with the clock.
constexpr int kMinuteMs = 60 * 1000;

// The eight columns before 说明 add up to 36+118+130+88+60+104+104+60 = 700 pixels, just inside the
// list's 706; their order matches the kId…kText indices the cells are written by.
std::vector<platform::Column> Columns() {
  // The columns before 说明 fill the list's width; 说明 scrolls into view (the box under the
  // list shows it in full).
  return {{"编号", 36},     {"类型", 118},     {"执行时间", 130}, {"区", 88},   {"保留备份", 60},
          {"下次执行", 104}, {"上次执行", 104}, {"上次结果", 60},  {"说明", 320}};
}

// What "立即执行" will do, for the operator to agree to.
std::string RunNowQuestion(const Schedule& schedule) {
  const std::string name = "计划任务" + std::to_string(schedule.id) + "（" + ScheduleKindText(schedule.kind) + "）";
  std::string does;
  // Three cases: a maintenance schedule stops everything and backs up, a restart naming no zones
  // restarts every running zone, and any other restarts only the zones it names.
  if (schedule.kind == ScheduleKind::Maintenance) {
    does = "将停止全部运行中的区和MySQL，备份各区的数据库（每个数据库保留本计划最近" +
           std::to_string(schedule.keptBackups) + "份备份），然后重新启动MySQL和原来运行的区。";
  } else if (schedule.zones.empty()) {
    does = "将依次停止并重新启动全部运行中的区。";
  } else {
    does = "将依次停止并重新启动" + ScheduleZonesText(schedule) + "区。";
  }
  return "立即执行" + name + "？\r\n" + does + "\r\n执行期间区内玩家将掉线。";
}

}  // namespace

// What the page and its run's worker share: the worker's pauses end when the page goes.
struct SchedulePage::RunShared {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;

  // Returns true when the whole pause passed, and false as soon as Stop has been called, before or
  // during the wait, since wait_for with a predicate returns the predicate's value.
  bool Wait(int milliseconds) {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
  }
  // stopping is set under the mutex before notify_all, so a Wait that has just checked the
  // predicate cannot miss the change.
  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
  }
};

SchedulePage::SchedulePage(SchedulePageLinks links)
    : list(links.page.AddListView({{"计划任务列表", "", {6, 8, 706, 272}}, Columns(), {}})),
      notes(links.page.AddTextBox({{"计划任务说明", "", {6, 288, 706, 62}}, true, false, true})),
      add(links.page.AddButton({"按钮_添加计划", "添加", {6, 360, 84, 28}})),
      change(links.page.AddButton({"按钮_修改计划", "修改", {98, 360, 84, 28}})),
      remove(links.page.AddButton({"按钮_删除计划", "删除", {190, 360, 84, 28}})),
      runNow(links.page.AddButton({"按钮_立即执行", "立即执行", {282, 360, 84, 28}})),
      refresh(links.page.AddButton({"按钮_刷新计划", "刷新", {628, 360, 84, 28}})),
      links_(std::move(links)),
      runShared_(std::make_shared<RunShared>()) {
  list.onSelectionChange = [this] { ShowChosen(); };
  list.onDoubleClick = [this] { Change(); };
  add.onClick = [this] { Add(); };
  change.onClick = [this] { Change(); };
  remove.onClick = [this] { Remove(); };
  runNow.onClick = [this] { RunNow(); };
  refresh.onClick = [this] { Refresh(); };
  // The minute timer starts before the first Refresh, which fills the list at once.
  timer_ = links_.mainWindow.StartTimer(kMinuteMs, [this] { Refresh(); });
  Refresh();
}

SchedulePage::~SchedulePage() {
  *alive_ = false;
  links_.mainWindow.StopTimer(timer_);
  runShared_->Stop();
  if (worker_.joinable()) worker_.join();
}

void SchedulePage::Refresh() {
  // The chosen key is copied before lines_ is replaced, since chosen points into the old vector;
  // afterwards the row with the same key is chosen again, or none (-1) when that line is gone.
  const ScheduleLine* chosen = ChosenLine();
  const std::string chosenKey = chosen ? chosen->key : std::string();
  const ScheduleBook book(links_.programDirectory);
  lines_ = book.Lines();
  const ScheduleMinute now = links_.clock();
  const ProfileFile settings(book.SettingsPath());
  list.ClearRows();
  int chosenRow = -1;
  for (const ScheduleLine& line : lines_) {
    // One cell per column, nine in all; the columns a case doesn't fill stay empty.
    std::vector<std::string> cells(Columns().size());
    cells[kId] = line.key;
    if (!line.schedule) {
      // An unusable line shows its raw text from the settings file under 执行时间 and its problem
      // under 说明.
      cells[kKind] = "无法使用";
      cells[kTiming] = settings.Read(kSchedulesSection, line.key);
      cells[kText] = line.problem;
    } else {
      const Schedule& schedule = *line.schedule;
      const ScheduleRunState state = book.State(schedule.id);
      cells[kKind] = ScheduleKindText(schedule.kind);
      cells[kTiming] = ScheduleTimingText(schedule.timing);
      cells[kZones] = ScheduleZonesText(schedule);
      if (schedule.kind == ScheduleKind::Maintenance) cells[kKept] = std::to_string(schedule.keptBackups);
      cells[kNextRun] = ScheduleMinuteText(NextScheduleRun(schedule, now));
      cells[kLastRun] = state.lastRun;
      cells[kOutcome] = ScheduleOutcomeText(state.outcome);
      cells[kText] = state.text;
      // A run's line stays until its run has ended.
      const auto runLine = runLines_.find(schedule.id);
      // A run line is dropped once the runs' file no longer says running and this page isn't
      // running that schedule itself. For example, a run of schedule 3 by the runner panel keeps
      // runLines_[3] until a refresh sees its outcome change. Otherwise the 上次结果 cell shows 执行中,
      // followed by the newest line after a colon.
      if (runLine != runLines_.end() && state.outcome != kScheduleRunning && running_ != schedule.id) {
        runLines_.erase(runLine);
      } else if (runLine != runLines_.end()) {
        cells[kOutcome] = ScheduleOutcomeText(kScheduleRunning) + (runLine->second.empty() ? "" : "：" + runLine->second);
      }
    }
    const int row = list.AddRow(cells);
    if (line.key == chosenKey) chosenRow = row;
  }
  list.SelectRow(chosenRow);
  ShowChosen();
}

void SchedulePage::ShowRunLine(std::optional<int> id, const std::string& line) {
  // With an id the line belongs to that run started from this page; without one it goes to every
  // schedule the runs' file shows as running, read anew from the book.
  if (id) {
    runLines_[*id] = line;
  } else {
    const ScheduleBook book(links_.programDirectory);
    for (const Schedule& schedule : book.Schedules()) {
      if (book.State(schedule.id).outcome == kScheduleRunning) runLines_[schedule.id] = line;
    }
  }
  // Only the 上次结果 cells are rewritten, with no Refresh. Row n is taken as lines_[n], as Refresh
  // built them, and rows of unusable lines are skipped.
  for (int row = 0; row < list.RowCount(); ++row) {
    const ScheduleLine& listed = lines_[static_cast<std::size_t>(row)];
    if (!listed.schedule) continue;
    const auto runLine = runLines_.find(listed.schedule->id);
    if (runLine != runLines_.end()) {
      list.SetCell(row, kOutcome, ScheduleOutcomeText(kScheduleRunning) + "：" + runLine->second);
    }
  }
}

const ScheduleLine* SchedulePage::ChosenLine() const {
  const int row = list.SelectedRow();
  // The result points into lines_ and stays valid only until the next Refresh; no selection, or a
  // row past lines_, gives null.
  if (row < 0 || row >= static_cast<int>(lines_.size())) return nullptr;
  return &lines_[static_cast<std::size_t>(row)];
}

void SchedulePage::ShowChosen() {
  const ScheduleLine* line = ChosenLine();
  change.SetEnabled(line != nullptr);
  remove.SetEnabled(line != nullptr);
  // 立即执行 needs a usable schedule and no run already started from this page.
  runNow.SetEnabled(line && line->schedule && !running_);
  if (!line) {
    notes.SetText("");
  } else if (!line->schedule) {
    notes.SetText("计划任务" + line->key + "无法使用：" + line->problem + "\r\n可以修改或删除该行。");
  } else {
    // The notes repeat the chosen row's 说明 cell.
    notes.SetText(list.Cell(list.SelectedRow(), kText));
  }
}

void SchedulePage::Add() {
  // Run returns only when the editor closes; the saved callback refreshes the list once the line
  // is written.
  ScheduleEditor editor({links_.windows, links_.mainWindow, links_.programDirectory, links_.clock}, std::nullopt,
                        [this](int) { Refresh(); });
  editor.Run();
}

void SchedulePage::Change() {
  const ScheduleLine* line = ChosenLine();
  if (!line) return;
  // A broken line is passed with an empty schedule, so the editor keeps its key but starts from
  // the defaults.
  ScheduleEditor editor({links_.windows, links_.mainWindow, links_.programDirectory, links_.clock},
                        EditedSchedule{line->key, line->schedule}, [this](int) { Refresh(); });
  editor.Run();
}

void SchedulePage::Remove() {
  const ScheduleLine* line = ChosenLine();
  if (!line) return;
  // The key is copied because line points into lines_, which the next Refresh replaces.
  const std::string key = line->key;
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  if (!host.Ask({"删除计划任务" + key + "？", kScheduleTitle, QuestionKind::YesNo})) return;
  // Report shows what RemoveLine returned; the list is refreshed either way.
  Report(host, ScheduleBook(links_.programDirectory).RemoveLine(key), kScheduleTitle);
  Refresh();
}

void SchedulePage::RunNow() {
  const ScheduleLine* line = ChosenLine();
  if (!line || !line->schedule || running_) return;
  // The schedule is copied by value, so the worker doesn't depend on lines_, which any Refresh
  // replaces.
  const Schedule schedule = *line->schedule;
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  if (!host.Ask({RunNowQuestion(schedule), kScheduleTitle, QuestionKind::YesNo})) return;
  RunOnWorker(schedule);
}

void SchedulePage::RunOnWorker(const Schedule& schedule) {
  // Assigning to a joinable std::thread terminates the program, so the earlier worker is joined
  // first; running_ was already reset, so that worker is only returning.
  if (worker_.joinable()) worker_.join();
  // running_ and an empty run line are set before Refresh, so the row shows 执行中 at once and 立即执行
  // is disabled.
  running_ = schedule.id;
  runLines_[schedule.id] = "";
  Refresh();
  // shared and alive are copied shared_ptrs that outlive the page; this and links_ stay usable on
  // the worker because the destructor joins it.
  worker_ = std::thread([this, id = schedule.id, shared = runShared_, alive = alive_] {
    platform::WindowSystem& windows = links_.windows;
    bool turnRefused = false;
    // The turn is tried only once. When an operation of the operator holds the process gate,
    // turnRefused records why RunNow gave no outcome.
    ScheduleKeeper keeper({links_.programDirectory, links_.clock,
                           [this, &turnRefused]() -> std::optional<OperationGate::Turn> {
                             auto turn = links_.processGate.TryTake();
                             turnRefused = !turn;
                             return turn;
                           },
                           links_.runLinks});
    ScheduleNoteHost host(
        [this, id, &windows, alive](std::string line) {
          // Each line crosses to the window thread, and alive is checked there because the page
          // may be gone by then.
          windows.RunOnWindowThread([this, id, alive, line = std::move(line)] {
            if (*alive) ShowRunLine(id, line);
          });
        },
        [shared](int milliseconds) { return shared->Wait(milliseconds); });
    const std::optional<ScheduleOutcome> outcome = keeper.RunNow(id, host);
    windows.RunOnWindowThread([this, id, alive, outcome, turnRefused] {
      if (*alive) RunEnded(id, outcome, turnRefused);
    });
  });
}

void SchedulePage::RunEnded(int id, const std::optional<ScheduleOutcome>& outcome, bool turnRefused) {
  // running_ and the run line are cleared before Refresh, so the row shows the outcome just
  // written.
  running_.reset();
  runLines_.erase(id);
  Refresh();
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  // No outcome means that either the gate was busy or the id no longer names a schedule.
  if (!outcome) {
    host.Tell({turnRefused ? std::string(kProcessOperationRunningText) : "没有这个计划任务：" + std::to_string(id),
               kScheduleTitle, NoticeKind::Error});
    return;
  }
  // Only an outcome whose word is Done gets an information box; every other outcome gets an error
  // box.
  const bool done = outcome->outcome == OutcomeWord(OperationOutcome::Done);
  host.Tell({outcome->text, kScheduleTitle, done ? NoticeKind::Information : NoticeKind::Error});
}

}  // namespace velkarn
