/*
 * Starts one zone's three server programs behind port gates and stops its running programs after
 * asking the operator, each through a RecordedAction given the zone's SqlDBPass. Both first look
 * the section up in the registry and resolve its folder. A start checks the ports and program
 * files, reads MsgServer's port from the program's own bytes, waits for MySQL on SqlDBPort, then
 * brings AccServer, MsgServer and NpcServer up in that order through ZoneStart, halting at the
 * first that fails. A stop lists the zone's processes under its folder, asks, and hands them to
 * StopGracefully. Each program's progress is a ZoneProgramStep whose state DescribeZoneSteps turns
 * into a line.
 */
#include "process/zone_start_stop.h"

#include <algorithm>

#include <optional>
#include <set>

#include "operations/action_record_file.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/system_error.h"
#include "platform/tcp_probe.h"
#include "util/file_utils.h"
#include "util/gbk_text.h"
#include "util/path_text.h"
#include "util/process_utils.h"
#include "util/text_rules.h"
#include "zoneconfig/msg_port_patch.h"
#include "zones/zone_directory.h"
#include "zones/zone_registry.h"
#include "zones/zone_rules.h"

namespace velkarn {
namespace {

constexpr char kStartTitle[] = "启动该区";
constexpr char kStopTitle[] = "停止该区";
// How long one probe waits for the connection to be accepted.
constexpr int kProbeWaitMs = 200;

// A server program of the zone: its registry key, program file and the port it listens on
// (0: none waited for).
struct ZoneProgram {
  const char* key;
  std::string path;
  int port = 0;
};

// A port as the registry or a program file holds it; nullopt unless it is 1-65535.
std::optional<int> UsablePort(std::string_view text) {
  // Only blanks around digits are allowed: " 8080 " gives 8080, while "+80", "80a" and "70000"
  // give nullopt.
  const std::string_view digits = TrimBlanks(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const int port = TextToNumber(digits);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::string PortText(int port) { return std::to_string(port); }

// The zone's section and folder, or the refusal that stops before anything is done.
struct ZoneLookup {
  ZoneRecord record;
  std::string folder;
  std::optional<OperationResult> refusal;
};

ZoneLookup LookUpZone(const ServerLayout& layout, const std::string& section) {
  const ZoneRegistry registry(layout);
  ZoneLookup lookup;
  bool listed = false;
  // The section must match a listed name exactly, case included.
  for (const std::string& name : registry.ListZoneSections()) listed = listed || name == section;
  if (!listed) {
    lookup.refusal = OperationResult::Refused("没有这个区：" + section);
    return lookup;
  }
  lookup.record = RecordFromSnapshot(registry.Snapshot(), section);
  const auto folder = ZoneDirectoryPath(layout.serverRoot, lookup.record.dir);
  if (!folder) {
    lookup.refusal = OperationResult::Refused(kUnsafeDirMessage);
    return lookup;
  }
  lookup.folder = *folder;
  return lookup;
}

// Whether `path` lies inside `folder` (ASCII letters compared without case).
bool LiesUnder(const std::string& path, const std::string& folder) {
  // The added backslash keeps a folder ending in Zone1 from matching programs under Zone10.
  const std::string prefix = FoldAsciiCase(folder + "\\");
  return FoldAsciiCase(path).starts_with(prefix);
}

struct RunningProcess {
  std::uint32_t id = 0;
  std::string path;
};

// The running processes named `fileName` (ignoring ASCII case) whose program file
// satisfies `keep`.
template <typename Keep>
std::optional<std::vector<RunningProcess>> RunningProcesses(const std::string& fileName, Keep keep) {
  const ProcessIdList named = ProcessIdsByName(fileName);
  // A negative count means the list couldn't be taken; that gives nullopt, unlike an empty vector,
  // which means none run.
  if (named.count < 0) return std::nullopt;
  std::vector<RunningProcess> found;
  for (const std::uint32_t id : named.ids) {
    std::string path = platform::ProcessImagePath(id);
    // A process whose program path comes back empty is left out.
    if (!path.empty() && keep(path)) found.push_back({id, std::move(path)});
  }
  return found;
}

// Whether the process is still in the system's list; a list that can't be taken counts
// as alive, so the wait goes on to its limit.
bool ProcessAlive(std::uint32_t processId) {
  const auto processes = platform::SnapshotProcesses();
  return !processes || std::any_of(processes->begin(), processes->end(), [&](const platform::ProcessEntry& entry) {
           return entry.id == processId;
         });
}

class ZoneStart {
 public:
  ZoneStart(const ZoneReadiness& readiness, OperationHost& host) : readiness_(readiness), host_(host) {}

  enum class Wait { Ready, TimedOut, Exited };

  // Probes until the port accepts or the limit has passed in pauses. A program this start
  // launched (`startedId`) that ends meanwhile will never listen: the wait ends there.
  Wait WaitUntilListening(const std::string& name, int port, std::uint32_t startedId = 0) {
    host_.AppendProgressLine("等待" + name + "在端口" + PortText(port) + "就绪...");
    const long long pauses = static_cast<long long>(readiness_.limitSeconds) * 1000 / kZoneReadyStepMs;
    // Each round probes, then checks the launched process, then the count, and only then pauses,
    // so a count of N allows N pauses and N+1 probes.
    for (long long pause = 0;; ++pause) {
      if (readiness_.probe(port)) {
        host_.AppendProgressLine(name + " 端口" + PortText(port) + "已就绪");
        return Wait::Ready;
      }
      // Only a program this start launched is watched for exiting; one found already running
      // passes 0 and can only time out.
      if (startedId != 0 && !ProcessAlive(startedId)) return Wait::Exited;
      if (pause >= pauses) return Wait::TimedOut;
      host_.Pause(kZoneReadyStepMs);
    }
  }

  OperationResult TimedOut(const std::string& name, int port, const std::string& path) {
    return OperationResult::Failed("等待" + name + "在端口" + PortText(port) + "就绪超过" +
                                       std::to_string(readiness_.limitSeconds) + "秒，已停止启动该区",
                                   path, "");
  }

  // Starts the program unless it runs already, then waits for its port.
  std::optional<OperationResult> Bring(const ZoneProgram& program, std::vector<ZoneProgramStep>& steps) {
    const std::string name = FileNamePart(program.path);
    ZoneProgramStep step{program.key, program.path, program.port, 0, ""};
    // A running copy must have exactly this program path, ASCII case aside; a process list that
    // can't be taken counts as none running, so a start is tried.
    const auto running = RunningProcesses(
        name, [&](const std::string& path) { return EqualsIgnoringAsciiCase(path, program.path); });
    if (running && !running->empty()) {
      // With several copies, the first found supplies the process id.
      step.processId = running->front().id;
      step.state = "running";
      host_.AppendProgressLine(name + "已在运行（进程号" + std::to_string(step.processId) + "）：" + program.path);
    } else {
      // A port that already accepts while this program isn't running belongs to something else, so
      // the zone's start stops there.
      if (program.port != 0 && readiness_.probe(program.port)) {
        step.state = "port-taken";
        steps.push_back(step);
        return OperationResult::Refused("端口" + PortText(program.port) + "已被其他程序占用，" + name +
                                        "无法启动，已停止启动该区");
      }
      // The program runs with its own folder as the current folder.
      const auto id = platform::StartProgram(program.path, "", ContainingDirectory(program.path));
      if (!id) {
        // The error text is taken right after the failed start, and no step is added for this
        // program.
        const std::string error = platform::DescribeSystemError(platform::LastSystemError());
        return OperationResult::Failed("无法启动程序", program.path, error);
      }
      step.processId = *id;
      step.state = "started";
      host_.AppendProgressLine("已启动" + name + "（进程号" + std::to_string(*id) + "）：" + program.path);
    }
    if (program.port != 0) {
      const Wait wait = WaitUntilListening(name, program.port, step.state == "started" ? step.processId : 0);
      if (wait == Wait::Exited) {
        step.state = "exited";
        steps.push_back(step);
        return OperationResult::Failed(name + "启动后已退出（进程号" + std::to_string(step.processId) +
                                           "），未在端口" + PortText(program.port) + "就绪，已停止启动该区",
                                       program.path, "");
      }
      if (wait == Wait::TimedOut) {
        step.state = "timed-out";
        steps.push_back(step);
        return TimedOut(name, program.port, program.path);
      }
      // Only a launched program becomes ready; one found running keeps the state running.
      if (step.state == "started") step.state = "ready";
    }
    steps.push_back(step);
    // nullopt tells the caller to go on to the next program.
    return std::nullopt;
  }

 private:
  const ZoneReadiness& readiness_;
  OperationHost& host_;
};

// The system's processes for the zone stop.
class SystemProcesses final : public ClosableProcesses {
 public:
  int AskToClose(std::uint32_t processId) override { return platform::PostCloseToWindowsOf(processId); }
  bool Running(std::uint32_t processId) override { return platform::ProcessIdRunning(processId); }
  bool End(std::uint32_t processId) override { return platform::TerminateProcessById(processId, 0); }
};

// The words here are the states DescribeZoneSteps knows for a stop.
const char* StepState(StopOutcome outcome) {
  switch (outcome) {
    case StopOutcome::Closed: return "closed";
    case StopOutcome::Ended: return "ended";
    case StopOutcome::NotEnded: break;
  }
  return "not-ended";
}

ZoneProcessesReport Told(OperationHost& host, ZoneProcessesReport report, const char* title) {
  // The result goes through Report with the box title; the steps are kept as they were.
  report.result = Report(host, std::move(report.result), title);
  return report;
}

}  // namespace

std::string DescribeZoneSteps(const std::vector<ZoneProgramStep>& steps) {
  static const std::pair<std::string_view, const char*> kStateWords[] = {
      {"ready", "已就绪"},           {"started", "已启动"},        {"running", "已在运行"},
      {"closed", "已关闭"},          {"ended", "已结束"},          {"not-ended", "未能结束"},
      {"timed-out", "等待就绪超时"}, {"port-taken", "端口已被占用"}, {"exited", "启动后已退出"}};
  std::string text;
  for (const ZoneProgramStep& step : steps) {
    // A state missing from the table shows as its own text.
    std::string words = step.state;
    for (const auto& [state, word] : kStateWords) {
      if (state == step.state) words = word;
    }
    if (!text.empty()) text += "\r\n";
    // Then the port, process id and path parts follow, each only when set; a MySQL wait step shows
    // its port but no id or path.
    text += step.program + " " + words;
    if (step.port != 0) text += "，端口" + PortText(step.port);
    if (step.processId != 0) text += "（进程号" + std::to_string(step.processId) + "）";
    if (!step.path.empty()) text += "：" + step.path;
  }
  return text;
}

PortProbe LoopbackPortProbe() {
  // Each probe tries a loopback connection to the port and waits at most kProbeWaitMs for it to be
  // accepted.
  return [](int port) { return platform::AcceptsTcpOnLoopback(port, kProbeWaitMs); };
}

int ZoneReadySecondsFrom(const std::string& settingText) {
  const int seconds = TextToNumber(settingText);
  // Text with no number, 0 or a negative value falls back to kDefaultZoneReadySeconds.
  return seconds >= 1 ? seconds : kDefaultZoneReadySeconds;
}

namespace {

ZoneProcessesReport StartZoneBehindGates(const ServerLayout& layout, const std::string& section,
                                         const ZoneReadiness& readiness, OperationHost& host) {
  ZoneProcessesReport report;
  const ZoneLookup zone = LookUpZone(layout, section);
  if (zone.refusal) return Told(host, {*zone.refusal, {}}, kStartTitle);
  const ZoneRecord& record = zone.record;
  const auto refuse = [&](std::string reason) {
    return Told(host, {OperationResult::Refused(std::move(reason)), {}}, kStartTitle);
  };

  // Both ports are checked before anything is started or waited for.
  const auto sqlPort = UsablePort(record.sqlDbPort);
  if (!sqlPort) return refuse("该区的SqlDBPort不是有效端口：" + record.sqlDbPort);
  const auto accPort = UsablePort(record.accPort);
  if (!accPort) return refuse("该区的AccPort不是有效端口：" + record.accPort);
  for (const std::string* path : {&record.accServer, &record.msgServer, &record.npcServer}) {
    // An empty path gives the same refusal as a missing file, with an empty name.
    if (path->empty() || !FileExists(*path)) return refuse("找不到程序：" + *path);
  }
  const auto msgBytes = platform::ReadFileBytes(record.msgServer);
  const auto msgPort = msgBytes ? ReadMsgPortBytes(*msgBytes) : std::nullopt;
  // The MsgServer port comes from the program file's bytes, not the registry; an unreadable file
  // or a port outside 1-65535 refuses.
  if (!msgPort || *msgPort < 1 || *msgPort > 65535) return refuse("读不出MsgServer的端口：" + record.msgServer);

  ZoneStart start(readiness, host);
  // No process id is passed, so the MySQL wait can't end as Exited; any other ending is a timeout.
  if (start.WaitUntilListening("MySQL", *sqlPort) != ZoneStart::Wait::Ready) {
    report.steps.push_back({"MySQL", "", *sqlPort, 0, "timed-out"});
    report.result = start.TimedOut("MySQL", *sqlPort, "");
    return Told(host, std::move(report), kStartTitle);
  }
  report.steps.push_back({"MySQL", "", *sqlPort, 0, "ready"});
  // NpcServer gets port 0, so it is started but never waited for.
  const ZoneProgram programs[] = {{"AccServer", record.accServer, *accPort},
                                  {"MsgServer", record.msgServer, static_cast<int>(*msgPort)},
                                  {"NpcServer", record.npcServer, 0}};
  for (const ZoneProgram& program : programs) {
    // The first program that fails ends the start; programs already brought up are left running.
    if (auto stopped = start.Bring(program, report.steps)) {
      report.result = std::move(*stopped);
      return Told(host, std::move(report), kStartTitle);
    }
  }
  // Success tells nothing; the steps carry what happened.
  return report;
}

ZoneProcessesReport EndZoneProcesses(const ServerLayout& layout, const std::string& section, int stopSeconds,
                                     OperationHost& host) {
  ZoneProcessesReport report;
  const ZoneLookup zone = LookUpZone(layout, section);
  if (zone.refusal) return Told(host, {*zone.refusal, {}}, kStopTitle);
  const ZoneRecord& record = zone.record;

  // Stopping goes in the opposite order to starting; a key the registry leaves empty falls back to
  // the usual file name.
  const std::pair<const char*, std::string> programs[] = {
      {"NpcServer", record.npcServer.empty() ? "Npcserver.exe" : FileNamePart(record.npcServer)},
      {"MsgServer", record.msgServer.empty() ? "MsgServer.exe" : FileNamePart(record.msgServer)},
      {"AccServer", record.accServer.empty() ? "AccountServer.exe" : FileNamePart(record.accServer)}};
  // listed keeps a process matched under two keys, as when two keys name the same file, from being
  // stopped twice.
  std::set<std::uint32_t> listed;
  std::string listing;
  for (const auto& [key, fileName] : programs) {
    const auto running =
        RunningProcesses(fileName, [&](const std::string& path) { return LiesUnder(path, zone.folder); });
    // A list that can't be taken ends the stop before the operator is asked.
    if (!running) return Told(host, {OperationResult::Failed("无法读取进程列表", "", ""), {}}, kStopTitle);
    for (const RunningProcess& process : *running) {
      if (!listed.insert(process.id).second) continue;
      report.steps.push_back({key, process.path, 0, process.id, ""});
      listing += "\r\n" + fileName + "（进程号" + std::to_string(process.id) + "）：" + process.path;
    }
  }
  // With nothing running the operator is told and nothing is stopped.
  if (report.steps.empty()) {
    host.Tell({"该区没有正在运行的服务器程序：" + zone.folder, kStopTitle, NoticeKind::Information});
    return report;
  }
  // Under the service host Ask always agrees, so the service stops without a question.
  if (!host.Ask({"将结束该区的以下进程：" + listing + "\r\n\r\n是否继续？", kStopTitle, QuestionKind::YesNo})) {
    // A cancelled stop leaves no steps in the report.
    report.steps.clear();
    report.result = OperationResult::Refused("已取消停止该区");
    return report;
  }
  std::vector<ProcessToStop> stopping;
  for (const ZoneProgramStep& step : report.steps) {
    stopping.push_back(
        {step.processId, FileNamePart(step.path) + "（进程号" + std::to_string(step.processId) + "）：" + step.path});
  }
  SystemProcesses system;
  // outcomes lines up with stopping, which lines up with report.steps, so index i maps an outcome
  // back to its step.
  const std::vector<StopOutcome> outcomes = StopGracefully(stopping, stopSeconds, system, host);
  int notEnded = 0;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    report.steps[i].state = StepState(outcomes[i]);
    if (outcomes[i] == StopOutcome::NotEnded) ++notEnded;
  }
  if (notEnded > 0) {
    // Any process left running makes the stop a failure naming how many.
    report.result = OperationResult::Failed("有" + std::to_string(notEnded) + "个进程未能结束", "", "");
    return Told(host, std::move(report), kStopTitle);
  }
  return report;
}

}  // namespace

ZoneProcessesReport StartZoneWhenReady(const ServerLayout& layout, const std::string& section,
                                       const ZoneReadiness& readiness, OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::Start, section);
  // The password is read from the registry even for a section the lookup will refuse.
  recorded.KeepOut(ZoneRegistry(layout).ReadZoneKey(section, "SqlDBPass"));
  ZoneProcessesReport report = StartZoneBehindGates(layout, section, readiness, host);
  report.result = recorded.Finish(std::move(report.result));
  return report;
}

ZoneProcessesReport StopZoneProcesses(const ServerLayout& layout, const std::string& section, int stopSeconds,
                                      OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::Stop, section);
  recorded.KeepOut(ZoneRegistry(layout).ReadZoneKey(section, "SqlDBPass"));
  ZoneProcessesReport report = EndZoneProcesses(layout, section, stopSeconds, host);
  report.result = recorded.Finish(std::move(report.result));
  return report;
}

}  // namespace velkarn
