#pragma once
// The console's runner of the schedules: a worker that looks every few seconds and runs
// the due schedules (ScheduleKeeper::Look) while it holds the schedules' named lock. The
// zone service runs the schedules whenever it runs (it holds the watch's lock then): the
// console takes the schedules' lock only while nobody holds the watch's lock, and lets it
// go as soon as it sees that lock held. A run's lines show in its row of the page; a run
// that wasn't done tells its summary in a box; the page is read again after each run.

#include <memory>
#include <optional>
#include <string>

#include "gui/schedule_page.h"
#include "operations/operation_gate.h"
#include "operations/polling_thread.h"
#include "platform/named_lock.h"
#include "platform/window_system.h"
#include "schedules/schedule_keeper.h"

namespace velkarn {

struct ScheduleRunnerLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  SchedulePage& page;
  OperationGate& processGate;  // the turn of the process operations
  std::string programDirectory;
  std::function<ScheduleRunLinks()> runLinks;
  std::function<ScheduleMinute()> clock;
};

class ScheduleRunnerPanel {
 public:
  explicit ScheduleRunnerPanel(ScheduleRunnerLinks links);
  ~ScheduleRunnerPanel();

  // Starts looking.
  void Begin();

 private:
  void Look(PollingThread& thread);
  // Whether this console may run the schedules now: it holds the lock, taken or kept.
  bool HoldLock();
  // The process turn for a due run, once the operator's operation has ended; nullopt
  // when the console is ending.
  std::optional<OperationGate::Turn> TakeTurn(PollingThread& thread);
  void ShowOutcomes(const std::vector<ScheduleOutcome>& outcomes);

  ScheduleRunnerLinks links_;
  std::unique_ptr<ScheduleKeeper> keeper_;
  std::unique_ptr<platform::NamedLock> lock_;  // touched by the looks' worker only
  std::unique_ptr<PollingThread> looks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velkarn
