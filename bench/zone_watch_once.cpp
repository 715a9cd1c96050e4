// One step of the zone watch benchmark (zone_watch_bench.sh), under Wine:
//   place FOLDER N   N zones of stand-ins below FOLDER\VARazore, their registry, and all
//                    3 × N programs started; returns once every one is seen running
//   watch FOLDER S   the console's looks, one every 3 s, for S seconds
//   idle FOLDER S    the same S seconds without looks: the baseline
//   end FOLDER       ends the zones' programs
// watch and idle print this program's CPU time ("cpu_ms="), the looks made and the mean
// time of one look; the script adds the Wine server's CPU time around them.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "operations/silent_host.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "process/zone_start_stop.h"
#include "process/zone_watch.h"
#include "util/file_utils.h"
#include "util/path_text.h"
#include "zoneconfig/msg_port_patch.h"

namespace {

using namespace velkarn;

ServerLayout LayoutIn(const std::string& folder) { return {folder + "\\VARazore", folder + "\\MySQL"}; }

std::string StandIn(const std::string& name) {
  return TextUpToLastSeparator(platform::CurrentProgramPath()) + "..\\standins\\" + name;
}

bool Copy(const std::string& bytes, const std::string& path) {
  CreateDirectoryPath(TextUpToLastSeparator(path));
  return platform::ReplaceFileBytes(path, bytes);
}

double ProcessCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

int Place(const std::string& folder, int zones) {
  const ServerLayout layout = LayoutIn(folder);
  const auto acc = platform::ReadFileBytes(StandIn("AccountServer.exe"));
  const auto npc = platform::ReadFileBytes(StandIn("Npcserver.exe"));
  const auto msg = platform::ReadFileBytes(StandIn("MsgServer.exe"));
  if (!acc || !npc || !msg) {
    std::fprintf(stderr, "the stand-ins are not built\n");
    return 1;
  }
  std::string registry;
  std::vector<std::string> programs;
  for (int zone = 1; zone <= zones; ++zone) {
    const std::string dir = "Z" + std::to_string(zone), zoneFolder = layout.serverRoot + "\\GameServer\\" + dir;
    std::string patched = *msg;
    PatchMsgPortBytes(patched, std::to_string(42000 + zone));
    const std::string paths[] = {zoneFolder + "\\ACCServer\\AccountServer.exe",
                                 zoneFolder + "\\Gameserver\\MsgServer.exe", zoneFolder + "\\Gameserver\\Npcserver.exe"};
    if (!Copy(*acc, paths[0]) || !Copy(patched, paths[1]) || !Copy(*npc, paths[2])) return 1;
    registry += "[" + std::to_string(zone) + "]\r\nDir=" + dir + "\r\nAccServer=" + paths[0] +
                "\r\nMsgServer=" + paths[1] + "\r\nNpcServer=" + paths[2] + "\r\n";
    programs.insert(programs.end(), std::begin(paths), std::end(paths));
  }
  if (!Copy(registry, layout.RegistryPath())) return 1;
  for (const std::string& program : programs) platform::StartProgram(program, "", TextUpToLastSeparator(program));

  // On a loaded machine 150 programs take a while to come up; the benchmark waits for
  // them up to three minutes and then measures with those that did, saying how many.
  ZoneProgramFinder finder;
  int running = 0;
  for (int attempt = 0; attempt < 1800 && running < static_cast<int>(programs.size()); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto found = finder.Look(ReadWatchedPrograms(layout));
    running = 0;
    for (const auto& zone : found.value_or(std::vector<ZoneProgramFinder::Found>{})) running += zone.observation.running;
  }
  std::printf("running=%d started=%zu\n", running, programs.size());
  return 0;
}

int Spend(const std::string& folder, int seconds, bool watching) {
  const ServerLayout layout = LayoutIn(folder);
  const std::vector<WatchedPrograms> zones = ReadWatchedPrograms(layout);
  ZoneWatch watch(RestartLimit{}, {60, LoopbackPortProbe()}, kDefaultZoneStopSeconds);
  for (const WatchedPrograms& zone : zones) watch.SetWatched(zone.section, true);
  OperationGate gate;
  SilentHost zoneHost;
  const double cpuBefore = ProcessCpuMs();
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  int looks = 0;
  double lookMs = 0;
  int running = 0;
  for (auto next = start + std::chrono::milliseconds(kZoneWatchIntervalMs); next <= end;
       next += std::chrono::milliseconds(kZoneWatchIntervalMs)) {
    std::this_thread::sleep_until(next);
    if (!watching) continue;
    const auto lookStart = std::chrono::steady_clock::now();
    if (const std::optional<ZoneWatchLook> look = watch.Look(layout)) {
      // Acted on as the console does, with the turn and a host whose pauses don't wait.
      for (const ZoneWatchStep& step : look->steps) watch.Act(layout, step, *gate.TryTake(), zoneHost);
      running = 0;
      for (const auto& [section, state] : watch.States(*look)) running += state == ZoneRunState::Running ? 1 : 0;
    }
    lookMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lookStart).count();
    ++looks;
  }
  std::this_thread::sleep_until(end);
  std::printf("cpu_ms=%.1f looks=%d look_ms=%.2f zones_running=%d\n", ProcessCpuMs() - cpuBefore, looks,
              looks ? lookMs / looks : 0.0, running);
  return 0;
}

int End(const std::string& folder) {
  const ServerLayout layout = LayoutIn(folder);
  // The stop asks before it ends anything; the benchmark's own zones may go.
  SilentHost host(true);
  for (const WatchedPrograms& zone : ReadWatchedPrograms(layout)) StopZoneProcesses(layout, zone.section, kDefaultZoneStopSeconds, host);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string step = argc > 2 ? argv[1] : "";
  const std::string folder = argc > 2 ? argv[2] : "";
  const int number = argc > 3 ? std::atoi(argv[3]) : 0;
  if (step == "place" && number > 0) return Place(folder, number);
  if ((step == "watch" || step == "idle") && number > 0) return Spend(folder, number, step == "watch");
  if (step == "end") return End(folder);
  std::fprintf(stderr, "usage: zone_watch_once place FOLDER N | watch FOLDER S | idle FOLDER S | end FOLDER\n");
  return 2;
}
