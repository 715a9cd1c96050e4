// A scheduled maintenance of 20 zones of stand-ins against the sum of its parts, in the
// same run: each zone's stop, MySQL's stop, each database's copy, MySQL's start and each
// zone's start behind its gates, done one by one as an operator would and timed apart. The
// maintenance should take no more than those parts together (goal: ratio <= 1.05; what it
// adds is finding the running zones and deleting its old backups). Two rounds of each,
// alternating, on 20 databases of 2 MB. Prints figures only.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "bench_timing.h"

#include "deploy/database_backup.h"
#include "operations/silent_host.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/tcp_probe.h"
#include "process/process_names.h"
#include "process/graceful_stop.h"
#include "process/server_services.h"
#include "process/zone_start_stop.h"
#include "schedules/schedule_run.h"
#include "util/file_utils.h"
#include "util/path_text.h"
#include "zoneconfig/msg_port_patch.h"

namespace {

using namespace velkarn;

// Twenty zones with ten tables of 200 KB each, about 2 MB per database and 40,960,000 bytes in
// all, which the final line prints as 39 MB after integer division.
constexpr int kZones = 20;
constexpr int kTablesPerDatabase = 10;
constexpr std::size_t kTableBytes = 200 * 1024;
constexpr int kRounds = 2;
constexpr int kMySqlPort = 43306;

std::string StandIn(const std::string& name) {
  return TextUpToLastSeparator(platform::CurrentProgramPath()) + "..\\standins\\" + name;
}

// Reads the whole file into memory and writes it out again, creating the destination's folder
// first; it fails when the read or the write fails.
bool Copy(const std::string& from, const std::string& to) {
  const auto bytes = platform::ReadFileBytes(from);
  CreateDirectoryPath(TextUpToLastSeparator(to));
  return bytes && platform::ReplaceFileBytes(to, *bytes);
}

// A host whose pauses take their time, and that agrees to every step.
struct WaitingHost final : OperationHost {
  bool Ask(const Question&) override { return true; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
};

// For zone 3, for example: folder Z3, MsgServer patched to port 44003, AccountServer listening on
// 45003, database db3, and a registry section [3] that names all three.
bool Place(const ServerLayout& layout) {
  const auto msg = platform::ReadFileBytes(StandIn("MsgServer.exe"));
  if (!msg) return false;
  std::string registry;
  for (int zone = 1; zone <= kZones; ++zone) {
    const std::string dir = "Z" + std::to_string(zone), folder = layout.serverRoot + "\\GameServer\\" + dir;
    std::string patched = *msg;
    // Each zone gets its own patched copy of the MsgServer bytes, so no two zones share a message
    // port.
    PatchMsgPortBytes(patched, std::to_string(44000 + zone));
    CreateDirectoryPath(folder + "\\Gameserver");
    // Any single failed write ends the placement with false, and main stops before anything
    // starts.
    if (!Copy(StandIn("AccountServer.exe"), folder + "\\ACCServer\\AccountServer.exe") ||
        !Copy(StandIn("Npcserver.exe"), folder + "\\Gameserver\\Npcserver.exe") ||
        !platform::ReplaceFileBytes(folder + "\\Gameserver\\MsgServer.exe", patched) ||
        !platform::ReplaceFileBytes(folder + "\\ACCServer\\config.ini",
                                    "[System]\r\nSERVER_TITLE=" + dir + "\r\nLOGINLISTENPORT=" +
                                        std::to_string(45000 + zone) + "\r\n")) {
      return false;
    }
    // The registry section is keyed by the zone number, which is the id that StartZoneWhenReady,
    // StopZoneProcesses and CopyDatabaseAside receive as text.
    registry += "[" + std::to_string(zone) + "]\r\nDir=" + dir + "\r\nAccPort=" + std::to_string(45000 + zone) +
                "\r\nSqlDBPort=" + std::to_string(kMySqlPort) + "\r\nSqlDBName=db" + std::to_string(zone) +
                "\r\nAccServer=" + folder + "\\ACCServer\\AccountServer.exe\r\nMsgServer=" + folder +
                "\\Gameserver\\MsgServer.exe\r\nNpcServer=" + folder + "\\Gameserver\\Npcserver.exe\r\n";
    const std::string database = layout.mySqlDir + "\\data\\db" + std::to_string(zone);
    CreateDirectoryPath(database);
    // Ten table files of kTableBytes each in the database's own folder, so each copy moves real
    // bytes.
    const std::string rows(kTableBytes, 'r');
    for (int table = 0; table < kTablesPerDatabase; ++table) {
      if (!::bench::WriteFile(database + "\\t" + std::to_string(table) + ".MYD", rows, rows.size())) return false;
    }
  }
  // The configuration folder must exist before the registry file can be written into it.
  CreateDirectoryPath(layout.ConfigFolder());
  return platform::ReplaceFileBytes(layout.RegistryPath(), registry) &&
         Copy(StandIn("mysqld-nt.exe"), layout.mySqlDir + "\\bin\\mysqld-nt.exe") &&
         Copy(StandIn("mysqld-nt.exe"), layout.mySqlDir + "\\bin\\mysqld.exe") &&
         Copy(StandIn("强制启动.exe"), layout.mySqlDir + "\\强制启动.exe") &&
         platform::ReplaceFileBytes(layout.mySqlDir + "\\my.ini",
                                    "[mysqld]\r\nport=" + std::to_string(kMySqlPort) + "\r\n");
}

// One readiness rule shared by the parts and the scheduled run, so both wait for zones in the same
// way.
const ZoneReadiness kReadiness{60, LoopbackPortProbe()};

// MySQL goes first, then the zones in number order; the first failure ends the start with false.
bool StartEverything(const ServerLayout& layout, WaitingHost& host) {
  if (!StartMySql(layout, host).IsDone()) return false;
  for (int zone = 1; zone <= kZones; ++zone) {
    if (!StartZoneWhenReady(layout, std::to_string(zone), kReadiness, host).result.IsDone()) return false;
  }
  return true;
}

// The parts one by one, each timed; their sum in seconds.
double PartsOneByOne(const ServerLayout& layout, WaitingHost& host) {
  double microseconds = 0;
  for (int zone = 1; zone <= kZones; ++zone) {
    microseconds += velkarn::bench::ElapsedMicroseconds([&] { StopZoneProcesses(layout, std::to_string(zone), kDefaultZoneStopSeconds, host); });
  }
  microseconds += velkarn::bench::ElapsedMicroseconds([&] { StopMySql(host); });
  DatabaseBackupOptions options;
  // One stamp for all 20 copies of this round, so they form one backup set.
  options.stamp = CurrentDatabaseBackupStamp();
  for (int zone = 1; zone <= kZones; ++zone) {
    microseconds += velkarn::bench::ElapsedMicroseconds(
        [&] { CopyDatabaseAside(layout, "db" + std::to_string(zone), options, host); });
  }
  microseconds += velkarn::bench::ElapsedMicroseconds([&] { StartMySql(layout, host); });
  for (int zone = 1; zone <= kZones; ++zone) {
    microseconds += velkarn::bench::ElapsedMicroseconds(
        [&] { StartZoneWhenReady(layout, std::to_string(zone), kReadiness, host); });
  }
  return microseconds / 1e6;
}

}  // namespace

int main() {
  const std::string folder = "D:\\velkarn-bench-maintenance";
  const ServerLayout layout{folder + "\\VARazore", folder + "\\MySQL"};
  SilentHost quiet(true);
  if (!Place(layout)) {
    std::fprintf(stderr, "the stand-ins or the scratch folder can't be placed\n");
    return 1;
  }
  WaitingHost host;
  // The zones must already run, because each round begins by stopping them.
  if (!StartEverything(layout, host)) {
    std::fprintf(stderr, "the zones didn't start\n");
    return 1;
  }
  Schedule schedule;
  schedule.id = 1;
  schedule.kind = ScheduleKind::Maintenance;
  // With one backup kept, the scheduled run also deletes older backups, which the parts never do.
  schedule.keptBackups = 1;
  std::vector<double> maintenance, parts;
  bool allDone = true;
  // Within each round, the parts always run before the maintenance.
  for (int round = 0; round < kRounds; ++round) {
    parts.push_back(PartsOneByOne(layout, host));
    // A new second for the next backups' names.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    maintenance.push_back(velkarn::bench::ElapsedMicroseconds([&] {
                            // RunSchedule comes before the &&, so it runs even after an earlier
                            // failure, and allDone stays false once any run fails.
                            allDone = RunSchedule(schedule, {layout, kReadiness, {}, kDefaultZoneStopSeconds}, host).result.IsDone() && allDone;
                          }) /
                          1e6);
  }
  // Cleanup uses the silent host; the loop ends MySQL processes by name until none is found.
  for (int zone = 1; zone <= kZones; ++zone) StopZoneProcesses(layout, std::to_string(zone), kDefaultZoneStopSeconds, quiet);
  while (TerminateOneByName(kMySqlProcessName)) {
  }
  RemoveDirectoryTree(folder);
  std::printf("maintenance of %d zones (%d MB of databases): %.1f s, parts one by one: %.1f s (medians of %d)\n",
              kZones, static_cast<int>(kZones * kTablesPerDatabase * kTableBytes / (1024 * 1024)),
              velkarn::bench::Median(maintenance), velkarn::bench::Median(parts), kRounds);
  // A ratio of medians: with two rounds Median returns values[1], the larger time, so both sides
  // use their slower round.
  std::printf("ratio=%.2f (goal <= 1.05)%s\n", velkarn::bench::Median(maintenance) / velkarn::bench::Median(parts),
              allDone ? "" : "; a maintenance run was not done");
  return 0;
}
