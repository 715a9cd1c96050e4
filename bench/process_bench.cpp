// Process control under Wine: stopping all zones when nothing runs (300 attempts to end a
// process by name after the 2 s pause; goal: the whole under 2.5 s, i.e. ≤ 1.25 × the
// pause) and the running test with 200 processes (goal ≤ 5 ms, printed beside one bare
// process snapshot). The 200 processes are copies of this program, started with "--sleep".

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "platform/processes.h"
#include "process/process_names.h"
#include "process/zone_processes.h"

namespace {

using namespace velkarn;

// Waits instead of sleeping, so the pause is measured as the operation spends it.
class SleepingHost final : public OperationHost {
 public:
  bool Ask(const Question&) override { return false; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--sleep") {
    std::this_thread::sleep_for(std::chrono::seconds(120));
    return 0;
  }
  SleepingHost host;
  const double pauseOnly = bench::ElapsedMicroseconds([&] { host.Pause(2000); });
  const double stopAll = bench::ElapsedMicroseconds([&] { StopAllZones(host); });
  std::printf("StopAllZones with nothing running: %.0f ms, %.2fx the 2 s pause alone (goal <= 1.25x, i.e. 2.5 s)\n",
              stopAll / 1000, stopAll / pauseOnly);

  const std::string self = platform::CurrentProgramPath();
  std::vector<std::uint32_t> started;
  for (int i = 0; i < 200; ++i) {
    if (auto id = platform::StartProgram(self, "--sleep", "")) started.push_back(*id);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double snapshot = bench::MedianMicroseconds([] { platform::SnapshotProcesses(); }, 9);
  const double running = bench::MedianMicroseconds([] { ProcessRunning("mysqld-nt.exe"); }, 9);
  std::printf("ProcessRunning with %zu extra processes: %.2f ms (goal <= 5 ms), %.2fx one bare snapshot (%.2f ms)\n",
              started.size(), running / 1000, running / snapshot, snapshot / 1000);
  for (std::uint32_t id : started) platform::TerminateProcessById(id, 0);
  return 0;
}
