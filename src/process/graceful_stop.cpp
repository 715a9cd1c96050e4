/*
 * Stops processes in two passes over `outcomes`, whose entries stay empty while a process is still
 * awaited. The request pass asks each process to close its windows and ends at once any that had
 * none to ask, so `waiting` counts only the asked ones. The wait loop then checks every
 * kZoneStopStepMs, through the host's pauses, until all of them have ended or the limit has
 * passed. A final pass ends whatever is still undecided.
 */
#include "process/graceful_stop.h"

#include <cstddef>
#include <optional>

#include "util/text_rules.h"

namespace velkarn {

int ZoneStopSecondsFrom(const std::string& settingText) {
  // Anything that gives less than 1, such as "0" or a negative number, falls back to
  // kDefaultZoneStopSeconds.
  const int seconds = TextToNumber(settingText);
  return seconds >= 1 ? seconds : kDefaultZoneStopSeconds;
}

std::vector<StopOutcome> StopGracefully(const std::vector<ProcessToStop>& processes, int limitSeconds,
                                        ClosableProcesses& system, OperationHost& host) {
  std::vector<std::optional<StopOutcome>> outcomes(processes.size());
  // Ends the process; one that ended by itself just before counts as closed.
  const auto end = [&](std::size_t i) {
    const ProcessToStop& process = processes[i];
    if (system.End(process.id)) {
      outcomes[i] = StopOutcome::Ended;
      host.AppendProgressLine("已结束" + process.label);
    } else if (!system.Running(process.id)) {
      outcomes[i] = StopOutcome::Closed;
      host.AppendProgressLine("已关闭" + process.label);
    } else {
      outcomes[i] = StopOutcome::NotEnded;
      host.AppendProgressLine("未能结束" + process.label);
    }
  };

  std::size_t waiting = 0;
  for (std::size_t i = 0; i < processes.size(); ++i) {
    if (system.AskToClose(processes[i].id) > 0) {
      host.AppendProgressLine("已请求关闭" + processes[i].label);
      ++waiting;
    } else {
      host.AppendProgressLine("没有可请求关闭的窗口：" + processes[i].label);
      end(i);
    }
  }
  if (waiting > 0) host.AppendProgressLine("等待程序关闭，最多" + std::to_string(limitSeconds) + "秒...");

  // For example, 30 s gives 30 * 1000 / 250 = 120 pauses; a limit of 0 gives one check and no
  // pause. The long long keeps the multiplication from overflowing int.
  const long long pauses = static_cast<long long>(limitSeconds) * 1000 / kZoneStopStepMs;
  // The check comes before the first pause, so a process that ended right after its request is
  // noticed at once; there are at most `pauses` + 1 checks.
  for (long long pause = 0; waiting > 0; ++pause) {
    for (std::size_t i = 0; i < processes.size(); ++i) {
      // Entries already decided, whether ended in the request pass or seen closed at an earlier
      // check, are left alone.
      if (outcomes[i] || system.Running(processes[i].id)) continue;
      outcomes[i] = StopOutcome::Closed;
      host.AppendProgressLine("已关闭" + processes[i].label);
      --waiting;
    }
    // Breaking before the pause spends no time after the last check.
    if (waiting == 0 || pause >= pauses) break;
    host.Pause(kZoneStopStepMs);
  }
  if (waiting > 0) host.AppendProgressLine("等待关闭超过" + std::to_string(limitSeconds) + "秒，结束仍在运行的程序");
  for (std::size_t i = 0; i < processes.size(); ++i) {
    // Only the asked processes still running after the limit reach here; `end` tells apart one
    // that closed in the meantime.
    if (!outcomes[i]) end(i);
  }

  std::vector<StopOutcome> result;
  result.reserve(outcomes.size());
  // Every entry has been set by now, so the dereference holds.
  for (const std::optional<StopOutcome>& outcome : outcomes) result.push_back(*outcome);
  return result;
}

}  // namespace velkarn
