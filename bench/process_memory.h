#pragma once
// The peak memory of this process, for the benchmarks that show their memory does not
// grow with the size of what they handle. Benchmark code may use Windows directly.

#include <cstdint>

#include <windows.h>
#include <psapi.h>

namespace velkarn::bench {

struct PeakMemory {
  std::uint64_t workingSetBytes = 0;  // resident, the program's image and DLLs included
  std::uint64_t privateBytes = 0;     // committed memory of this process alone
};

inline PeakMemory PeakMemoryOfThisProcess() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return {};
  return {counters.PeakWorkingSetSize, counters.PeakPagefileUsage};
}

}  // namespace velkarn::bench
