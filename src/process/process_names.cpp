/*
 * Looks processes up by name in a snapshot of the processes; a snapshot that fails counts as no
 * process running.
 */
#include "process/process_names.h"

#include "platform/processes.h"
#include "util/process_utils.h"

namespace velkarn {

bool ProcessRunning(const std::string& name) {
  const auto processes = platform::SnapshotProcesses();
  if (!processes) return false;
  for (const platform::ProcessEntry& process : *processes) {
    if (process.executableName == name) return true;
  }
  return false;
}

bool TerminateOneByName(const std::string& name) {
  for (std::uint32_t id : ProcessIdsByName(name).ids) {
    // A process that fails to end is passed over for the next one with the same name.
    if (platform::TerminateProcessById(id, 0)) return true;
  }
  return false;
}

}  // namespace velkarn
