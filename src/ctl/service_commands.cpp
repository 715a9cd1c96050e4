#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "net/notifier.h"
#include "operations/action_record_file.h"
#include "platform/machine.h"
#include "platform/named_lock.h"
#include "platform/processes.h"
#include "platform/windows_service.h"
#include "process/mysql_stop_watch.h"
#include "process/zone_service.h"
#include "schedules/schedule_keeper.h"
#include "util/path_text.h"

namespace velkarn::ctl {
namespace {

constexpr char kServiceTitle[] = "区服守护服务";
constexpr char kDisplayName[] = "Velkarn 区服守护";
constexpr char kDescription[] =
    "开机后按设置启动MySQL和区服（AutoStartMySql、AutoStartZones），并在没有打开控制台时监控WatchedZones中的区。";
// How long start and stop wait for the service's state: the service reports running at
// once and stops within the manager's wait hint.
constexpr int kStateWaitMs = platform::kServiceStopWaitHintMs + 10000;

const char* StateName(platform::ServiceState state) {
  switch (state) {
    case platform::ServiceState::NotInstalled: return "not-installed";
    case platform::ServiceState::Stopped: return "stopped";
    case platform::ServiceState::StartPending: return "start-pending";
    case platform::ServiceState::StopPending: return "stop-pending";
    case platform::ServiceState::Running: return "running";
    case platform::ServiceState::Other: break;
  }
  return "other";
}

// The manager's answer as the operator reads it; `action` names what was asked.
OperationResult ResultOf(const platform::ServiceCall& call, const std::string& action) {
  using platform::ServiceOutcome;
  switch (call.outcome) {
    case ServiceOutcome::Done: return OperationResult::Done();
    case ServiceOutcome::AccessDenied:
      return OperationResult::Refused(action + "服务被系统拒绝：安装和卸载服务需要管理员权限，"
                                      "请在“以管理员身份运行”的命令提示符中执行");
    case ServiceOutcome::NotInstalled:
      return OperationResult::Refused(std::string("服务") + kZoneServiceName + "未安装，请先执行 velkarnctl service install");
    case ServiceOutcome::AlreadyInstalled:
      return OperationResult::Refused(std::string("服务") + kZoneServiceName + "已经安装");
    case ServiceOutcome::AlreadyRunning: return OperationResult::Refused("服务已在运行");
    case ServiceOutcome::NotRunning: return OperationResult::Refused("服务没有在运行");
    case ServiceOutcome::StillRunning:
      return OperationResult::Refused("服务正在运行，不能卸载：请先执行 velkarnctl service stop");
    case ServiceOutcome::TimedOut: return OperationResult::Failed(action + "服务超时：服务管理器没有报告预期的状态", "", "");
    case ServiceOutcome::Failed: break;
  }
  return OperationResult::Failed(action + "服务未成功", "", call.error);
}

Json NotesJson(const std::vector<ServiceNote>& notes) {
  Json items = Json::array();
  for (const ServiceNote& note : notes) {
    items.push_back({{"section", JsonText(note.section)}, {"text", JsonText(note.text)}, {"problem", note.problem}});
  }
  return items;
}

// A service start this soon after the machine's counts as the start after a boot, which
// the operator hears of.
constexpr std::uint64_t kAfterBootMs = 10 * 60 * 1000;

// "系统启动后，区服守护服务已启动：<what the boot did>".
std::string BootText(const std::vector<ServiceNote>& notes) {
  std::string text = "系统启动后，区服守护服务已启动";
  for (std::size_t i = 0; i < notes.size(); ++i) text += (i == 0 ? "：" : "；") + notes[i].text;
  return text;
}

// The schedules as the service runs them: from the settings file's folder, with the
// settings read again for each run, the service's own turn and host, and its watch
// leaving the zones a run stops alone.
ScheduleKeeperLinks ServiceScheduleLinks(const std::string& settingsPath, ZoneService& service) {
  std::string folder = TextUpToLastSeparator(settingsPath);
  if (!folder.empty()) folder.pop_back();
  return {folder, CurrentScheduleMinute, [&service] { return service.ProcessGate().TryTake(); },
          [settingsPath, &service] {
            const NamedSettings settings = ReadNamedSettingsFile(settingsPath);
            return ScheduleRunLinks{settings.Layout(),
                                    {ZoneReadySecondsFrom(settings.zoneReadySeconds), LoopbackPortProbe()},
                                    [&service](const std::string& section) { service.Disarm(section); },
                                    ZoneStopSecondsFrom(settings.zoneStopSeconds)};
          }};
}

// What the manager starts: the boot's work, then at every interval a look of the watch and
// one of the schedules, until the manager asks the service to stop. The zones keep running
// after it. The schedules run here once the service holds their lock, which a console
// gives up when it sees the service.
std::vector<ServiceNote> RunService(const std::string& settingsPath, platform::ServiceControl& control) {
  ZoneService service(settingsPath, control);
  // The record names this front end for every line the service's work writes.
  ConfigureActionRecord(ActionRecordProgramFolder(), "service");
  ScheduleKeeper schedules(ServiceScheduleLinks(settingsPath, service));
  std::unique_ptr<platform::NamedLock> scheduleLock;
  MySqlStopWatch mySql;
  std::vector<ServiceNote> kept = service.Boot();
  if (platform::MillisecondsSinceBoot() < kAfterBootMs) Notify({"service-started", "", BootText(kept)});
  while (!control.WaitForStop(kZoneWatchIntervalMs)) {
    std::vector<ServiceNote> notes = service.Look();
    if (const std::optional<std::string> stopped = mySql.Look(ActionRecordProgramFolder())) {
      Notify({"mysql-stopped", "", *stopped});
      notes.push_back({"", *stopped, true});
    }
    if (!scheduleLock) scheduleLock = platform::TakeNamedLock(kScheduleLockName);
    if (scheduleLock && !control.StopRequested()) {
      for (const ScheduleOutcome& outcome : schedules.Look(service.Host())) {
        notes.push_back({"", outcome.text, outcome.outcome != "done"});
      }
    }
    kept.insert(kept.end(), notes.begin(), notes.end());
  }
  return kept;
}

int ServiceCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const std::string& action = positionals[0];
  if (action == "install") {
    const platform::ServiceDefinition definition{
        kZoneServiceName, kDisplayName, kDescription, "\"" + platform::CurrentProgramPath() + "\" service run"};
    return FinishCommand(context.out, Report(host, ResultOf(platform::InstallService(definition), "安装"), kServiceTitle),
                         host, {{"commandLine", JsonText(definition.commandLine)}});
  }
  if (action == "uninstall") {
    return FinishCommand(context.out,
                         Report(host, ResultOf(platform::UninstallService(kZoneServiceName), "卸载"), kServiceTitle), host);
  }
  if (action == "start") {
    return FinishCommand(context.out,
                         Report(host, ResultOf(platform::StartServiceByName(kZoneServiceName, kStateWaitMs), "启动"), kServiceTitle),
                         host);
  }
  if (action == "stop") {
    return FinishCommand(context.out,
                         Report(host, ResultOf(platform::StopServiceByName(kZoneServiceName, kStateWaitMs), "停止"), kServiceTitle),
                         host);
  }
  if (action == "status") {
    const auto status = platform::QueryService(kZoneServiceName);
    if (!status) {
      return FinishCommand(context.out,
                           Report(host, OperationResult::Failed("无法向服务管理器查询服务状态", "", ""), kServiceTitle), host);
    }
    Json payload = {{"service", StateName(status->state)}, {"watchLock", platform::NamedLockHeld(kZoneWatchLockName)}};
    if (status->state != platform::ServiceState::NotInstalled) {
      payload["commandLine"] = JsonText(status->commandLine);
      payload["startsWithSystem"] = status->startsWithSystem;
    }
    if (status->processId != 0) payload["processId"] = status->processId;
    return FinishCommand(context.out, OperationResult::Done(), host, std::move(payload));
  }
  if (action == "run") {
    std::vector<ServiceNote> notes;
    const bool ran = platform::RunAsService(kZoneServiceName, [&](platform::ServiceControl& control) {
      notes = RunService(context.namedSettingsPath, control);
    });
    if (!ran) {
      return FinishCommand(context.out,
                           Report(host, OperationResult::Refused("service run 只由服务管理器启动：请用 velkarnctl service start"),
                                  kServiceTitle),
                           host);
    }
    return FinishCommand(context.out, OperationResult::Done(), host, {{"notes", NotesJson(notes)}});
  }
  context.err << ShownText("velkarnctl: service 后面要写 install、uninstall、start、stop、status 或 run") << '\n';
  return kUsageExitCode;
}

const std::array<Command, 1> kCommands = {{
    {{"service"}, "<install|uninstall|start|stop|status|run>",
     "Windows 服务 VelkarnZones（Velkarn 区服守护，自动启动）：安装、卸载（需管理员权限）、启动、停止、查看状态；"
     "run 由服务管理器调用：开机按 AutoStartMySql、AutoStartZones 启动，再监控 WatchedZones",
     1, {}, {}, ServiceCommand},
}};

}  // namespace

std::span<const Command> ServiceCommands() { return kCommands; }

}  // namespace velkarn::ctl
