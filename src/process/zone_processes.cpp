/*
 * Starts and stops the zones' server programs for the console. One zone's account server starts
 * only after checks whose refusals are told through the host. The all-zone start reads each
 * deployed zone's three program paths from the registry file and launches them without checks,
 * pausing through the host between them. Stopping ends processes by file name, whichever zone they
 * belong to. Starts and stops are written to the action record, through a RecordedAction that
 * wraps one result or through RecordAction with a done result.
 */
#include "process/zone_processes.h"

#include "operations/action_record_file.h"
#include "platform/processes.h"
#include "process/process_names.h"
#include "process/server_services.h"
#include "util/file_utils.h"
#include "util/profile_file.h"
#include "zones/zone_directory.h"
#include "zones/zone_rules.h"

namespace velkarn {
namespace {

constexpr char kErrorTitle[] = "错误提示";
// Tries per program name; the loop keeps trying all of them even after a try ends nothing.
constexpr int kStopAttempts = 100;

// Starts a program through the shell in its own folder; a failure is not reported.
void StartInItsFolder(const std::string& program) {
  if (program.empty()) return;
  platform::ShellStart(program, ContainingDirectory(program), "");
}

// The notice is built from text before text is moved into the result, so the box and the refusal
// reason carry the same words.
OperationResult Refuse(OperationHost& host, std::string text, const char* title) {
  host.Tell({text, title, NoticeKind::Error});
  return OperationResult::Refused(std::move(text));
}

// Starts "<zone folder><relative>" as a command line of its own, in the current folder.
OperationResult StartZoneProgram(const ServerLayout& layout, std::string_view dir, const char* relative) {
  const auto folder = ZoneDirectoryPath(layout.serverRoot, dir);
  // A Dir that doesn't give a folder of the zone's own refuses before any start is tried.
  if (!folder) return OperationResult::Refused(kUnsafeDirMessage);
  const std::string program = *folder + relative;
  if (!platform::StartProgram(program, "", "")) {
    return OperationResult::Failed("无法启动程序", program, "");
  }
  return OperationResult::Done();
}

// Checks run in order and the first that fails is the one told; the checks look under installBase,
// but the program started is whatever path the registry holds as AccServer.
OperationResult StartCheckedAccServer(const ServerLayout& layout, const std::string& installBase,
                                      const ZoneRow& zone, const StartIntervals& intervals, OperationHost& host) {
  if (!zone.programDeployed) {
    return Refuse(host, "该区尚未部署，无法启动，请部署完成后再试", "启动服务器");
  }
  const std::string folder = installBase + "\\GameServer\\" + zone.record.dir;
  if (!FileExists(folder + "\\ACCServer\\AccountServer.exe")) return Refuse(host, "系统找不到指定文件", kErrorTitle);
  if (!DirectoryExists(folder + "\\ACCServer") || !DirectoryExists(folder + "\\Gameserver")) {
    return Refuse(host, "该区未部署", kErrorTitle);
  }
  if (!MySqlRunning()) return Refuse(host, "MySQL数据库未能成功连接！", kErrorTitle);
  StartInItsFolder(ProfileFile(layout.RegistryPath()).Read(zone.section, "AccServer"));
  // The pause follows even when the registry path was empty or failed to start.
  host.Pause(IntervalPauseMs(intervals.programSeconds));
  return OperationResult::Done();
}

}  // namespace

OperationResult StartZoneAccServer(const ServerLayout& layout, const std::string& installBase,
                                   const ZoneRow& zone, const StartIntervals& intervals,
                                   OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::Start, zone.section);
  // The zone's database password goes to KeepOut before Finish records the checked start's result.
  recorded.KeepOut(zone.record.sqlDbPass);
  return recorded.Finish(StartCheckedAccServer(layout, installBase, zone, intervals, host));
}

OperationResult StartAllZones(const ServerLayout& layout, const std::vector<ZoneRow>& zones,
                              const StartIntervals& intervals, OperationHost& host) {
  const ProfileFile registry(layout.RegistryPath());
  for (const ZoneRow& row : zones) {
    // An undeployed zone gets no start, no pause and no record.
    if (!row.programDeployed) continue;
    StartInItsFolder(registry.Read(row.section, "AccServer"));
    host.Pause(IntervalPauseMs(intervals.programSeconds));
    StartInItsFolder(registry.Read(row.section, "MsgServer"));
    host.Pause(IntervalPauseMs(intervals.programSeconds));
    StartInItsFolder(registry.Read(row.section, "NpcServer"));
    // Programs that don't start are not reported here, so each zone's start counts as done.
    RecordAction(RecordedActionKind::Start, row.section, OperationResult::Done());
    host.Pause(IntervalPauseMs(intervals.zoneSeconds));
  }
  return OperationResult::Done();
}

int StopAllZones(OperationHost& host) {
  host.Pause(2000);
  int ended = 0;
  for (const char* name : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe"}) {
    // ended counts only the tries that returned true, so it grows only as far as those tries
    // report ending a process.
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) ended += TerminateOneByName(name) ? 1 : 0;
  }
  RecordAction(RecordedActionKind::Stop, "", OperationResult::Done());
  return ended;
}

OperationResult StartZoneBotSystem(const ServerLayout& layout, std::string_view dir) {
  return StartZoneProgram(layout, dir, "\\ACCServer\\NEWMSGOffLine.exe");
}

OperationResult StartZoneMobileServer(const ServerLayout& layout, std::string_view dir) {
  return StartZoneProgram(layout, dir, "\\MobileAccountServerV13.exe");
}

}  // namespace velkarn
