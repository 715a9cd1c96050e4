#pragma once
// The page "计划任务": the lines of the settings file's [Schedules] section in a list with
// each schedule's next run and what became of its last one, the lines that can't be used
// with their problem, and the buttons that add, change, remove and run a schedule now. A
// run asked for here runs on a worker of its own, its row showing "执行中" and its newest
// line; a box gives its summary at the end. The list is read again after every change and
// every run, and once a minute for the next runs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "operations/operation_gate.h"
#include "platform/window_system.h"
#include "schedules/schedule.h"
#include "schedules/schedule_keeper.h"
#include "schedules/schedule_run.h"
#include "schedules/schedule_times.h"

namespace velkarn {

struct SchedulePageLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  platform::Container& page;  // "计划任务"
  std::string programDirectory;
  OperationGate& processGate;  // the turn of the process operations
  std::function<ScheduleRunLinks()> runLinks;
  std::function<ScheduleMinute()> clock;  // the local time now
};

class SchedulePage {
 public:
  // The list's columns.
  static constexpr int kId = 0;
  static constexpr int kKind = 1;
  static constexpr int kTiming = 2;
  static constexpr int kZones = 3;
  static constexpr int kKept = 4;
  static constexpr int kNextRun = 5;
  static constexpr int kLastRun = 6;
  static constexpr int kOutcome = 7;
  static constexpr int kText = 8;

  explicit SchedulePage(SchedulePageLinks links);
  ~SchedulePage();

  // Reads the schedules and their runs again; the chosen row stays chosen.
  void Refresh();
  // The newest line of a run in progress, for the row of the schedule that runs
  // (`id`, or every schedule whose run the runs' file shows as running).
  void ShowRunLine(std::optional<int> id, const std::string& line);

  platform::ListView& list;
  platform::TextBox& notes;  // the chosen row's problem or last run, in full
  platform::Button& add;
  platform::Button& change;
  platform::Button& remove;
  platform::Button& runNow;
  platform::Button& refresh;

 private:
  struct RunShared;

  const ScheduleLine* ChosenLine() const;
  void ShowChosen();
  void Add();
  void Change();
  void Remove();
  void RunNow();
  void RunOnWorker(const Schedule& schedule);
  void RunEnded(int id, const std::optional<ScheduleOutcome>& outcome, bool turnRefused);

  SchedulePageLinks links_;
  std::vector<ScheduleLine> lines_;  // the lines as listed, row by row
  std::map<int, std::string> runLines_;  // the newest line of each run in progress
  std::optional<int> running_;  // the schedule this page runs now
  int timer_ = 0;
  std::shared_ptr<RunShared> runShared_;
  std::thread worker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velkarn
