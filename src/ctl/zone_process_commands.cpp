/*
 * Drives zone processes from the command line: starting a zone with port-readiness waits, stopping
 * it within a timeout, and watching a set of zones to restart programs that exit. Start and stop
 * take their timeout from --timeout or else the named settings, and pass a ConsoleHost that writes
 * progress to the error stream. Finish turns their step report into JSON. The watch command loops
 * on ZoneWatch's Look and Act, printing state changes, until every watched zone is given up or its
 * time runs out. Each restart or give-up is reported as an event.
 */
#include <array>
#include <chrono>
#include <map>
#include <thread>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "platform/named_lock.h"
#include "process/zone_start_stop.h"
#include "process/zone_watch.h"
#include "util/text_rules.h"
#include "zones/zone_registry.h"

namespace velkarn::ctl {
namespace {

// Each step always carries its program and state. Path, port and process id are added only when
// non-empty or non-zero.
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

// A whole number option of at least `least`; `fallback` when absent, nullopt (after the
// usage message) when given otherwise.
std::optional<int> NumberOption(CtlContext& context, const char* name, int least, int fallback) {
  // Example: "--timeout 5" with least 1 gives 5. "--timeout 0" fails the lower bound. "5s", "-3"
  // and an empty value fail the digit check, whatever TextToNumber made of them.
  const auto given = context.commandLine.Option(name);
  if (!given) return fallback;
  const int value = TextToNumber(*given);
  if (value < least || given->empty() || given->find_first_not_of("0123456789") != std::string::npos) {
    context.err << "--" << name << ShownText(" 要给一个至少为 " + std::to_string(least) + " 的整数") << '\n';
    return std::nullopt;
  }
  return value;
}

int ZoneStartCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const auto seconds = NumberOption(context, "timeout", 1, ZoneReadySecondsFrom(context.settings.zoneReadySeconds));
  // NumberOption has already written the message, and no start is attempted.
  if (!seconds) return kUsageExitCode;
  // Every readiness wait may last up to this many seconds, and ports are tested with the loopback
  // probe.
  const ZoneReadiness readiness{*seconds, LoopbackPortProbe()};
  return Finish(context, StartZoneWhenReady(context.Layout(), positionals[0], readiness, host), host);
}

int ZoneStopCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const auto seconds = NumberOption(context, "timeout", 1, ZoneStopSecondsFrom(context.settings.zoneStopSeconds));
  if (!seconds) return kUsageExitCode;
  return Finish(context, StopZoneProcesses(context.Layout(), positionals[0], *seconds, host), host);
}

Json WatchReportJson(const ZoneWatchReport& report) {
  Json missing = Json::array();
  for (const std::string& name : report.missing) missing.push_back(JsonText(name));
  return {{"section", JsonText(report.section)},
          {"action", report.action == WatchAction::Restart ? "restart" : "give-up"},
          {"restartsInWindow", report.restartsInWindow},
          {"exited", std::move(missing)},
          {"outcome", report.outcome.result.IsDone() ? "done" : "failed"},
          {"text", JsonText(report.text)}};
}

// Watches the zones until the time is up or every one of them was given up: the states as
// they change and each restart's lines on the error stream, what was done in the result.
int ZoneWatchCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  // --seconds may be 0, which the end check below treats as no time limit. --interval-ms sets at
  // least 100 ms between looks.
  const auto seconds = NumberOption(context, "seconds", 0, 0);
  const auto intervalMs = NumberOption(context, "interval-ms", 100, kZoneWatchIntervalMs);
  const std::vector<std::string> sections = WatchedZonesFromText(positionals[0]);
  // A bad number, or section text that yields no zone, is a usage error found before the registry
  // is read.
  if (!seconds || !intervalMs || sections.empty()) return kUsageExitCode;
  const std::vector<std::string> known = ZoneRegistry(context.Layout()).ListZoneSections();
  for (const std::string& section : sections) {
    // Every named section must be in the registry. Otherwise the command is refused before any
    // watching starts, and no zone is touched.
    if (std::find(known.begin(), known.end(), section) == known.end()) {
      return FinishCommand(context.out, Report(host, OperationResult::Refused("没有这个区：" + section), "区服监控"),
                           host);
    }
  }

  const NamedSettings& settings = context.settings;
  // The restart limit, readiness seconds and stop seconds all come from the settings; this command
  // takes no --timeout.
  ZoneWatch watch(RestartLimitFrom(settings.zoneRestarts, settings.zoneRestartMinutes),
                  {ZoneReadySecondsFrom(settings.zoneReadySeconds), LoopbackPortProbe()},
                  ZoneStopSecondsFrom(settings.zoneStopSeconds));
  for (const std::string& section : sections) watch.SetWatched(section, true);
  std::map<std::string, ZoneRunState> shown;
  // Prints only watched sections whose state differs from the last one printed, so a steady zone
  // is printed once.
  const auto showStates = [&](const ZoneRunStates& states) {
    for (const auto& [section, state] : states) {
      if (!watch.IsWatched(section) || (shown.contains(section) && shown[section] == state)) continue;
      shown[section] = state;
      host.AppendProgressLine(section + "区：" + ZoneRunStateText(state));
    }
  };
  Json reports = Json::array();
  // Nothing else of this process starts or stops zones: the watch's turn is always free,
  // and taken as in the console.
  OperationGate processGate;
  bool toldServiceWatches = false;

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(*seconds);
  const auto allGivenUp = [&] {
    return std::all_of(sections.begin(), sections.end(),
                       [&](const std::string& section) { return watch.StateOf(section) == ZoneRunState::GivenUp; });
  };
  for (;;) {
    if (const std::optional<ZoneWatchLook> look = watch.Look(context.Layout())) {
      showStates(look->states);
      for (const ZoneWatchStep& step : look->steps) {
        // While the zone service watches, it alone restarts zones.
        if (platform::NamedLockHeld(kZoneWatchLockName)) {
          if (!toldServiceWatches) host.Tell({"区服守护服务正在监控，本命令不重启也不停止任何区", "区服监控"});
          toldServiceWatches = true;
          // The step is withdrawn rather than acted on, and the notice is given at most once per
          // run, however many steps are skipped.
          watch.Withdraw(step);
          continue;
        }
        const std::optional<OperationGate::Turn> turn = processGate.TryTake();
        // The restart's lines go to the error stream, its pauses are slept.
        const std::optional<ZoneWatchReport> report = watch.Act(context.Layout(), step, *turn, host);
        // States are shown again after each act, since a restart changes them between looks.
        showStates(watch.States(*look));
        // No report means the act left nothing to record; only reports become events.
        if (!report) continue;
        // A restart that didn't bring the zone up is told at once, with its reason.
        if (report->action == WatchAction::GiveUp || !report->outcome.result.IsDone()) {
          host.Tell({report->text, "区服监控", NoticeKind::Error});
        }
        reports.push_back(WatchReportJson(*report));
      }
    }
    // The end is checked only after a look. With seconds 0 the loop runs until every watched zone
    // is given up. Otherwise it also stops once the deadline has passed, so a run may overrun by
    // up to one look and act.
    if (allGivenUp() || (*seconds > 0 && std::chrono::steady_clock::now() >= end)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(*intervalMs));
  }

  Json zones = Json::array();
  // Example: with 3 zones watched and 1 given up, the result fails with a text counting 1. A
  // timeout with none given up is done.
  int givenUp = 0;
  for (const std::string& section : sections) {
    const ZoneRunState state = watch.StateOf(section);
    givenUp += state == ZoneRunState::GivenUp ? 1 : 0;
    zones.push_back({{"section", JsonText(section)}, {"state", JsonText(ZoneRunStateText(state))}});
  }
  const OperationResult result =
      givenUp == 0 ? OperationResult::Done() : OperationResult::Failed("有" + std::to_string(givenUp) + "个区已放弃监控并停止", "", "");
  return FinishCommand(context.out, result, host, {{"zones", std::move(zones)}, {"events", std::move(reports)}});
}

// Start and stop accept only --timeout, and watch accepts --seconds and --interval-ms. Each takes
// one positional and no flags.
const std::array<Command, 3> kCommands = {{
    {{"zone-start"}, "<区号> [--timeout N]",
     "按端口就绪启动该区：MySQL 的 SqlDBPort 通后启动 Acc，AccPort 通后启动 Msg，Msg 端口通后启动 Npc；"
     "每道等待最多 N 秒（默认取 ZoneReadySeconds）",
     1, {"timeout"}, {}, ZoneStartCommand},
    {{"zone-stop"}, "<区号> [--timeout N]",
     "按 Npc、Msg、Acc 的顺序请该区的进程关闭窗口，N 秒内（默认取 ZoneStopSeconds）未退出的结束掉；"
     "只动程序文件在该区目录下的进程",
     1, {"timeout"}, {}, ZoneStopCommand},
    {{"zone-watch"}, "<区号[,区号…]> [--seconds N] [--interval-ms N]",
     "监控这些区：程序全部运行后，意外退出的程序按端口就绪重启，ZoneRestartMinutes 分钟内超过 ZoneRestarts 次"
     "则停止该区；N 秒后结束（0 或不给：直到全部放弃）",
     1, {"seconds", "interval-ms"}, {}, ZoneWatchCommand},
}};

}  // namespace

std::span<const Command> ZoneProcessCommands() { return kCommands; }

}  // namespace velkarn::ctl
