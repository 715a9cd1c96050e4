#pragma once
// Stopping programs gently: each is asked to close its windows, all of them get one time
// limit to end on their own, and whatever still runs then is ended. The system's
// processes are reached through `ClosableProcesses` and the waiting goes through the
// host's pauses, so a front end's pause (or a service stopping) governs the clock.

#include <cstdint>
#include <string>
#include <vector>

#include "operations/operation_host.h"

namespace velkarn {

inline constexpr int kDefaultZoneStopSeconds = 30;
// The stop looks whether the programs have ended, then pauses this long, until its limit.
inline constexpr int kZoneStopStepMs = 250;

// The time limit from the settings text: its leading number of seconds,
// kDefaultZoneStopSeconds when that isn't at least 1.
int ZoneStopSecondsFrom(const std::string& settingText);

// What the stop needs of the system's processes.
class ClosableProcesses {
 public:
  virtual ~ClosableProcesses() = default;
  // Asks the process to close each of its top-level windows without waiting for any
  // answer; the number of windows asked.
  virtual int AskToClose(std::uint32_t processId) = 0;
  virtual bool Running(std::uint32_t processId) = 0;
  // Ends the process at once; false when it can't be ended.
  virtual bool End(std::uint32_t processId) = 0;
};

struct ProcessToStop {
  std::uint32_t id = 0;
  std::string label;  // how the progress lines name it, e.g. "Npcserver.exe（进程号12）：D:\…"
};

enum class StopOutcome {
  Closed,    // ended on its own after the request
  Ended,     // still running after the limit (or without a window to ask), then ended
  NotEnded,  // still running after the limit and could not be ended
};

// Asks every process, in order, to close; waits up to `limitSeconds` in pauses of
// kZoneStopStepMs for them to end; ends the rest in order. A process with no window to
// ask is ended at once: nothing could make it end on its own. One progress line per
// request and per outcome. The outcomes are in the order of `processes`.
std::vector<StopOutcome> StopGracefully(const std::vector<ProcessToStop>& processes, int limitSeconds,
                                        ClosableProcesses& system, OperationHost& host);

}  // namespace velkarn
