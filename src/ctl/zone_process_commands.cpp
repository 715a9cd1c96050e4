#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "process/zone_start_stop.h"
#include "util/text_rules.h"

namespace velkarn::ctl {
namespace {

int Finish(CtlContext& context, const ZoneProcessesReport& report, const ConsoleHost& host) {
  Json steps = Json::array();
  for (const ZoneProgramStep& step : report.steps) {
    Json item = {{"program", step.program}, {"state", step.state}};
    if (!step.path.empty()) item["path"] = JsonText(step.path);
    if (step.port != 0) item["port"] = step.port;
    if (step.processId != 0) item["processId"] = step.processId;
    steps.push_back(std::move(item));
  }
  return FinishCommand(context.out, report.result, host, {{"steps", std::move(steps)}});
}

int ZoneStartCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  int seconds = ZoneReadySecondsFrom(context.settings.zoneReadySeconds);
  if (const auto given = context.commandLine.Option("timeout")) {
    seconds = TextToNumber(*given);
    if (seconds < 1 || given->find_first_not_of("0123456789") != std::string::npos) {
      context.err << ShownText("--timeout 要给一个至少为 1 的秒数") << '\n';
      return kUsageExitCode;
    }
  }
  const ZoneReadiness readiness{seconds, LoopbackPortProbe()};
  return Finish(context, StartZoneWhenReady(context.Layout(), positionals[0], readiness, host), host);
}

int ZoneStopCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  return Finish(context, StopZoneProcesses(context.Layout(), positionals[0], host), host);
}

const std::array<Command, 2> kCommands = {{
    {{"zone-start"}, "<区号> [--timeout N]",
     "按端口就绪启动该区：MySQL 的 SqlDBPort 通后启动 Acc，AccPort 通后启动 Msg，Msg 端口通后启动 Npc；"
     "每道等待最多 N 秒（默认取 ZoneReadySeconds）",
     1, {"timeout"}, {}, ZoneStartCommand},
    {{"zone-stop"}, "<区号>",
     "按 Npc、Msg、Acc 的顺序结束该区的进程，只结束程序文件在该区目录下的进程", 1, {}, {}, ZoneStopCommand},
}};

}  // namespace

std::span<const Command> ZoneProcessCommands() { return kCommands; }

}  // namespace velkarn::ctl
