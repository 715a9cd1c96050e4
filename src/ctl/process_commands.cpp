/*
 * Runs the console commands that start and stop zone programs and the shared MySQL and web
 * servers. Each handler writes notices to the error stream through a ConsoleHost, and most of them
 * end through Finish, which hands the result to FinishCommand. For mysql and web, a
 * ServerStateHost is built over that console host so that SharedServerChanged notices from the
 * operation are kept and then turned into the mysql and webServer payload fields. The zone and
 * all-zone start commands take their intervals from Config.ini, overridden by command-line
 * options.
 */
#include <array>

#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "deploy/mysql_reinstall.h"
#include "operations/forwarding_host.h"
#include "process/server_services.h"
#include "process/zone_processes.h"
#include "settings/server_config.h"
#include "zones/zone_listing.h"

namespace velkarn::ctl {
namespace {

// The console's host, keeping the last state an operation told of each shared server.
class ServerStateHost final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  // Only MySql goes to mySql; any other SharedServer value is recorded as webServer. A later
  // notice for the same server overwrites an earlier one, so the last state wins.
  void SharedServerChanged(SharedServer server, bool running) override {
    (server == SharedServer::MySql ? mySql : webServer) = running;
  }

  // Stays empty until an operation reports a change; the mysql and web commands then fill it by
  // querying the server directly.
  std::optional<bool> mySql;
  std::optional<bool> webServer;
};

Json StateJson(const std::optional<bool>& running) {
  // An unknown state becomes JSON null, but Finish only calls this when a state is known.
  if (!running) return nullptr;
  return *running ? "running" : "stopped";
}

int Finish(CtlContext& context, const OperationResult& result, ConsoleHost& host,
           const ServerStateHost* states = nullptr) {
  Json payload = Json::object();
  if (states && states->mySql) payload["mysql"] = StateJson(states->mySql);
  if (states && states->webServer) payload["webServer"] = StateJson(states->webServer);
  return FinishCommand(context.out, result, host, std::move(payload));
}

// The intervals saved in Config.ini, unless given; an empty saved value takes the
// console's default.
StartIntervals IntervalsOf(const CtlContext& context) {
  // Order matters: saved values first, then defaults for empty ones, then options, so an option
  // always wins. Example: an empty saved zoneSeconds with no --zone-seconds gives the default,
  // while --zone-seconds 30 gives "30" whatever is saved.
  StartIntervals saved = ReadStartIntervals(context.Layout());
  const StartIntervals defaults;
  if (saved.programSeconds.empty()) saved.programSeconds = defaults.programSeconds;
  if (saved.zoneSeconds.empty()) saved.zoneSeconds = defaults.zoneSeconds;
  if (auto value = context.commandLine.Option("program-seconds")) saved.programSeconds = *value;
  if (auto value = context.commandLine.Option("zone-seconds")) saved.zoneSeconds = *value;
  return saved;
}

int StartZoneCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  OperationResult refusal;
  // FindZone fills refusal when the zone number matches no zone, and that refusal is what the
  // command reports.
  const auto zone = FindZone(context.Layout(), positionals[0], refusal);
  if (!zone) return Finish(context, refusal, host);
  return Finish(context, StartZoneAccServer(context.Layout(), context.settings.serverRoot, *zone, IntervalsOf(context), host),
                host);
}

// The zone's bot system or mobile account server, started without checks as the console does.
template <OperationResult (*Start)(const ServerLayout&, std::string_view)>
int StartZoneProgramCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  OperationResult refusal;
  const auto zone = FindZone(context.Layout(), positionals[0], refusal);
  if (!zone) return Finish(context, refusal, host);
  // Start is fixed at compile time; the table instantiates this with StartZoneBotSystem and
  // StartZoneMobileServer, passing the zone's directory from its record.
  return Finish(context, Start(context.Layout(), zone->record.dir), host);
}

int StartAllCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  // Without --all this exits with the usage code and starts nothing.
  if (!context.commandLine.Flag("all")) {
    context.err << ShownText("请给出一个区号，或用 --all 启动所有已部署的区") << '\n';
    return kUsageExitCode;
  }
  return Finish(context, StartAllZones(context.Layout(), ListZones(context.Layout()), IntervalsOf(context), host), host);
}

int StopAllCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  if (!context.commandLine.Flag("all")) {
    context.err << ShownText("停止只有 --all：所有区的服务端程序按名字结束") << '\n';
    return kUsageExitCode;
  }
  // The result is always Done; the count of ended programs goes into the payload as ended.
  const int ended = StopAllZones(host);
  return FinishCommand(context.out, OperationResult::Done(), host, {{"ended", ended}});
}

int MySqlCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost console(context.err);
  ServerStateHost host(console);
  const std::string& action = positionals[0];
  // status runs no operation, so it leaves this Done and only the query below fills the state.
  OperationResult result = OperationResult::Done();
  if (action == "start") {
    result = StartMySql(context.Layout(), host);
  } else if (action == "stop") {
    result = StopMySql(host);
  } else if (action == "reinstall") {
    result = ReinstallMySql(context.Layout(), host);
  } else if (action != "status") {
    context.err << ShownText("mysql 的动作只有 start、stop、reinstall、status") << '\n';
    return kUsageExitCode;
  }
  // If the operation told no MySQL state, or no operation ran, the current state is queried, so
  // the reply always carries mysql.
  if (!host.mySql) host.mySql = MySqlRunning();
  return Finish(context, result, console, &host);
}

int WebCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost console(context.err);
  ServerStateHost host(console);
  const std::string& action = positionals[0];
  OperationResult result = OperationResult::Done();
  if (action == "start") {
    // Start gets the manifest address and key, which the web start uses when the program is
    // missing and must be downloaded first.
    const WebServerDownload download{context.settings.manifestAddress, context.settings.manifestPublicKey};
    result = StartWebServer(context.Layout(), download, host);
  } else if (action == "stop") {
    result = StopWebServer(host);
  } else if (action != "status") {
    context.err << ShownText("web 的动作只有 start、stop、status") << '\n';
    return kUsageExitCode;
  }
  // Same fallback as MySQL: a state the operation did not report is queried.
  if (!host.webServer) host.webServer = WebServerRunning();
  return Finish(context, result, console, &host);
}

// Two entries share the word start: one takes a zone number, the other none but needs the all
// flag. The number after each description matches how many positionals its handler reads.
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
