#include <array>

#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "deploy/download_job.h"
#include "process/server_services.h"
#include "process/zone_processes.h"
#include "settings/server_config.h"
#include "zones/zone_listing.h"

namespace velkarn::ctl {
namespace {

// The command line's status display: the last state seen of each server.
class RecordedPanel final : public ServicePanel {
 public:
  void ShowMySqlStatus(bool running) override { mySql = running; }
  void ShowWebServerStatus(bool running) override { webServer = running; }
  void ShowNotes(bool) override {}
  void EnableMySqlReinstall(bool) override {}

  std::optional<bool> mySql;
  std::optional<bool> webServer;
};

Json StateJson(const std::optional<bool>& running) {
  if (!running) return nullptr;
  return *running ? "running" : "stopped";
}

int Finish(CtlContext& context, const OperationResult& result, ConsoleHost& host, const RecordedPanel& panel) {
  Json payload = Json::object();
  if (panel.mySql) payload["mysql"] = StateJson(panel.mySql);
  if (panel.webServer) payload["webServer"] = StateJson(panel.webServer);
  return FinishCommand(context.out, result, host, std::move(payload));
}

// The intervals saved in Config.ini, unless given; an empty saved value takes the
// console's default.
StartIntervals IntervalsOf(const CtlContext& context) {
  StartIntervals saved = ReadStartIntervals(context.Layout());
  const StartIntervals defaults;
  if (saved.programSeconds.empty()) saved.programSeconds = defaults.programSeconds;
  if (saved.zoneSeconds.empty()) saved.zoneSeconds = defaults.zoneSeconds;
  if (auto value = context.commandLine.Option("program-seconds")) saved.programSeconds = *value;
  if (auto value = context.commandLine.Option("zone-seconds")) saved.zoneSeconds = *value;
  return saved;
}

std::vector<ZoneProcessRow> ListedZones(const CtlContext& context) {
  std::vector<ZoneProcessRow> rows;
  for (const ZoneRow& row : ListZones(context.Layout())) rows.push_back({row.section, row.record.dir, row.programState});
  return rows;
}

int StartZoneCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  RecordedPanel panel;
  for (const ZoneProcessRow& row : ListedZones(context)) {
    if (row.section != positionals[0]) continue;
    const OperationResult result =
        StartZoneAccServer(context.Layout(), context.settings.serverRoot, row, IntervalsOf(context), host);
    return Finish(context, result, host, panel);
  }
  return Finish(context, OperationResult::Refused("没有这个区：" + positionals[0]), host, panel);
}

// The zone's bot system or mobile account server, started without checks as the console does.
template <OperationResult (*Start)(const ServerLayout&, std::string_view)>
int StartZoneProgramCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  RecordedPanel panel;
  for (const ZoneProcessRow& row : ListedZones(context)) {
    if (row.section == positionals[0]) return Finish(context, Start(context.Layout(), row.dir), host, panel);
  }
  return Finish(context, OperationResult::Refused("没有这个区：" + positionals[0]), host, panel);
}

int StartAllCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  RecordedPanel panel;
  if (!context.commandLine.Flag("all")) {
    context.err << ShownText("请给出一个区号，或用 --all 启动所有已部署的区") << '\n';
    return kUsageExitCode;
  }
  return Finish(context, StartAllZones(context.Layout(), ListedZones(context), IntervalsOf(context), host), host,
                panel);
}

int StopAllCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  if (!context.commandLine.Flag("all")) {
    context.err << ShownText("停止只有 --all：所有区的服务端程序按名字结束") << '\n';
    return kUsageExitCode;
  }
  const int ended = StopAllZones(host);
  return FinishCommand(context.out, OperationResult::Done(), host, {{"ended", ended}});
}

int MySqlCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  RecordedPanel panel;
  const std::string& action = positionals[0];
  OperationResult result = OperationResult::Done();
  if (action == "start") {
    result = StartMySql(context.Layout(), host, panel);
  } else if (action == "stop") {
    result = StopMySql(host, panel);
  } else if (action == "reinstall") {
    result = ReinstallMySql(context.Layout(), host, panel);
  } else if (action == "status") {
    RefreshMySqlStatus(panel);
  } else {
    context.err << ShownText("mysql 的动作只有 start、stop、reinstall、status") << '\n';
    return kUsageExitCode;
  }
  if (!panel.mySql) RefreshMySqlStatus(panel);
  return Finish(context, result, host, panel);
}

int WebCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  RecordedPanel panel;
  const std::string& action = positionals[0];
  OperationResult result = OperationResult::Done();
  if (action == "start") {
    const WebServerDownload download{context.settings.manifestAddress, context.settings.manifestPublicKey,
                                     [&host](const DownloadJob& job) { return DownloadOnConsole(job, host); }};
    result = StartWebServer(context.Layout(), download, host, panel);
  } else if (action == "stop") {
    result = StopWebServer(host, panel);
  } else if (action == "status") {
    RefreshWebServerStatus(panel);
  } else {
    context.err << ShownText("web 的动作只有 start、stop、status") << '\n';
    return kUsageExitCode;
  }
  if (!panel.webServer) RefreshWebServerStatus(panel);
  return Finish(context, result, host, panel);
}

const std::array<Command, 7> kCommands = {{
    {{"start"}, "<区号> [--program-seconds N]",
     "启动该区的 Acc 服务端（先查部署、程序、目录和 MySQL），再停程序启动间隔", 1, {"program-seconds", "zone-seconds"},
     {}, StartZoneCommand},
    {{"start"}, "--all [--program-seconds N] [--zone-seconds N]",
     "按列表顺序启动每个已部署区的 Acc、Msg、Npc，间隔取 Config.ini 或选项", 0, {"program-seconds", "zone-seconds"},
     {"all"}, StartAllCommand},
    {{"start-bots"}, "<区号>", "启动该区假人系统 ACCServer\\NEWMSGOffLine.exe（在当前目录启动，不做检查）", 1, {}, {},
     StartZoneProgramCommand<StartZoneBotSystem>},
    {{"start-mobile"}, "<区号>", "启动该区手游服务端 MobileAccountServerV13.exe（在当前目录启动，不做检查）", 1, {}, {},
     StartZoneProgramCommand<StartZoneMobileServer>},
    {{"stop"}, "--all", "结束所有区的 AccountServer、MsgServer、Npcserver（按程序名，各最多 100 个）", 0, {}, {"all"},
     StopAllCommand},
    {{"mysql"}, "<start|stop|reinstall|status>", "MySQL：启动、停止、用 MYSQL.dat 重装、查看状态", 1, {}, {},
     MySqlCommand},
    {{"web"}, "<start|stop|status>", "网站程序 ZeRovOduder：启动（缺时先下载）、停止、查看状态", 1, {}, {}, WebCommand},
}};

}  // namespace

std::span<const Command> ProcessCommands() { return kCommands; }

}  // namespace velkarn::ctl
