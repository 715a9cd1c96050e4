/*
 * The history command reads the action record kept beside the program, filtered by zone and start
 * day, and prints each entry as JSON. A malformed --since is a usage error with exit 64 before
 * anything is read. The command is refused when no record folder is set in this process.
 */
#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "operations/action_record_file.h"

namespace velkarn::ctl {
namespace {

// The action record's entries, newest first, of one zone or all, from a day on. Refused
// when no record is written in this process (velkarnctl configures it beside itself).
int HistoryCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  // Absent options become empty strings; an empty since skips the date check below.
  ActionFilter filter{context.commandLine.Option("zone").value_or(""),
                      context.commandLine.Option("since").value_or("")};
  // Only the date's form is checked here; a refusal would give exit 1, but a usage error gives 64
  // and prints no JSON.
  if (!filter.since.empty() && !IsRecordDate(filter.since)) {
    context.err << ShownText("--since 要给一个日期 yyyy-MM-dd：" + filter.since) << '\n';
    return kUsageExitCode;
  }
  const std::string programFolder = ActionRecordProgramFolder();
  if (programFolder.empty()) {
    const OperationResult refused = OperationResult::Refused("没有启用操作记录");
    host.Tell({refused.reason, "操作记录", NoticeKind::Error});
    return FinishCommand(context.out, refused, host);
  }
  Json entries = Json::array();
  for (const ActionEntry& entry : ReadActionRecord(programFolder, filter)) {
    entries.push_back({{"time", JsonText(entry.time)},
                       {"frontEnd", JsonText(entry.frontEnd)},
                       {"zone", JsonText(entry.zone)},
                       {"action", JsonText(entry.action)},
                       {"outcome", JsonText(entry.outcome)},
                       {"reason", JsonText(entry.reason)}});
  }
  // Reading always ends as done, even when no entry matches and the list is empty.
  return FinishCommand(context.out, OperationResult::Done(), host, {{"entries", std::move(entries)}});
}

const std::array<Command, 1> kCommands = {{
    {{"history"}, "[--zone <区号>] [--since yyyy-MM-dd]",
     "操作记录：各前端做过的启动、停止、部署、备份、恢复等，新的在前；可只看一个区、某天以后的", 0,
     {"zone", "since"}, {}, HistoryCommand},
}};

}  // namespace

std::span<const Command> HistoryCommands() { return kCommands; }

}  // namespace velkarn::ctl
