/*
 * Handles the schedule list, add, remove and run commands over a ScheduleBook kept in the settings
 * file's folder. Ids typed by the operator go through ScheduleId, and an invalid one turns into 0
 * before reaching the book or the keeper. ScheduleJson gives each schedule the same reply shape in
 * list and add, while run executes the schedule in this process through a ScheduleKeeper with its
 * own OperationGate.
 */
#include <array>
#include <charconv>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "schedules/schedule_keeper.h"
#include "util/path_text.h"

namespace velkarn::ctl {
namespace {

constexpr char kScheduleTitle[] = "计划任务";

// The folder of the settings file: the schedules are its [Schedules] lines, their runs'
// state is kept below it.
std::string ProgramFolderOf(const CtlContext& context) {
  // The text up to the last separator loses its final character; a path with no separator leaves
  // an empty folder, which becomes the current folder ".".
  std::string folder = TextUpToLastSeparator(context.namedSettingsPath);
  if (!folder.empty()) folder.pop_back();
  return folder.empty() ? "." : folder;
}

std::optional<int> ScheduleId(std::string_view text) {
  int id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Accepts only a whole decimal number of at least 1: "3" gives 3, while "", "3a", "0" and "-2"
  // give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
  return id;
}

Json ScheduleJson(const ScheduleLine& line, const ScheduleBook& book, ScheduleMinute now) {
  Json item = {{"id", JsonText(line.key)}};
  // A line that failed to parse is shown with its key and problem only.
  if (!line.schedule) {
    item["problem"] = JsonText(line.problem);
    return item;
  }
  const Schedule& schedule = *line.schedule;
  // Run state is looked up by the parsed schedule's id, not by the line key.
  const ScheduleRunState state = book.State(schedule.id);
  item["line"] = JsonText(ScheduleValue(schedule));
  item["kind"] = JsonText(ScheduleKindText(schedule.kind));
  item["timing"] = JsonText(ScheduleTimingText(schedule.timing));
  item["zones"] = JsonText(ScheduleZonesText(schedule));
  // keep is present only for maintenance schedules.
  if (schedule.kind == ScheduleKind::Maintenance) item["keep"] = schedule.keptBackups;
  // Every item's nextRun is computed from the same minute, taken once by the caller, so one list
  // is consistent.
  item["nextRun"] = JsonText(ScheduleMinuteText(NextScheduleRun(schedule, now)));
  item["lastRun"] = JsonText(state.lastRun);
  item["lastOutcome"] = JsonText(state.outcome);
  item["lastText"] = JsonText(state.text);
  return item;
}

int ListCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const ScheduleBook book(ProgramFolderOf(context));
  const ScheduleMinute now = CurrentScheduleMinute();
  Json items = Json::array();
  for (const ScheduleLine& line : book.Lines()) items.push_back(ScheduleJson(line, book, now));
  return FinishCommand(context.out, OperationResult::Done(), host, {{"schedules", std::move(items)}});
}

int AddCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  ScheduleBook book(ProgramFolderOf(context));
  // The key "1" is given only for parsing; the line text is checked before the book is touched,
  // and a bad line is refused without writing anything.
  const ScheduleLine line = ParseScheduleLine("1", positionals[0]);
  if (!line.schedule) {
    const OperationResult refused = OperationResult::Refused("计划任务写法有误：" + line.problem);
    host.Tell({refused.reason, kScheduleTitle, NoticeKind::Error});
    return FinishCommand(context.out, refused, host);
  }
  Schedule schedule = *line.schedule;
  const ScheduleMinute now = CurrentScheduleMinute();
  const OperationResult added = Report(host, book.Add(schedule, now), kScheduleTitle);
  Json payload = Json::object();
  if (added.IsDone()) {
    // The reply keys the saved entry by schedule.id as it stands after book.Add, and looks up its
    // run state the same way.
    ScheduleLine saved{std::to_string(schedule.id), schedule, {}};
    payload["schedule"] = ScheduleJson(saved, book, now);
  }
  return FinishCommand(context.out, added, host, std::move(payload));
}

int RemoveCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  ScheduleBook book(ProgramFolderOf(context));
  // An id that ScheduleId rejects reaches Remove as 0.
  return FinishCommand(context.out, Report(host, book.Remove(ScheduleId(positionals[0]).value_or(0)), kScheduleTitle),
                       host);
}

// Runs a schedule at once in this process, whatever its times; its lines go to the error
// stream, its summary into the result.
int RunCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  OperationGate gate;
  const std::string settingsPath = context.namedSettingsPath;
  const NamedSettings settings = context.settings;
  // The keeper gets a gate of its own and a run-links callback built from a copy of the settings,
  // with an empty link where the service's keeper passes a callback for zones a run stops.
  ScheduleKeeper keeper({ProgramFolderOf(context), CurrentScheduleMinute, [&gate] { return gate.TryTake(); },
                         [&settings] {
                           return ScheduleRunLinks{settings.Layout(),
                                                   {ZoneReadySecondsFrom(settings.zoneReadySeconds), LoopbackPortProbe()},
                                                   {},
                                                   ZoneStopSecondsFrom(settings.zoneStopSeconds)};
                         }});
  // An invalid id is passed as 0; an empty outcome means no such schedule and is refused.
  const std::optional<ScheduleOutcome> outcome = keeper.RunNow(ScheduleId(positionals[0]).value_or(0), host);
  if (!outcome) {
    const OperationResult refused = OperationResult::Refused("没有这个计划任务：" + positionals[0]);
    host.Tell({refused.reason, kScheduleTitle, NoticeKind::Error});
    return FinishCommand(context.out, refused, host);
  }
  // Only the outcome "done" counts as success; any other outcome fails with the run's text as the
  // reason.
  const OperationResult result = outcome->outcome == "done" ? OperationResult::Done()
                                                             : OperationResult::Failed(outcome->text, "", "");
  Json leftStopped = Json::array();
  // zonesLeftStopped lists the sections the run left stopped, in the order the keeper gave them.
  for (const std::string& section : outcome->zonesLeftStopped) leftStopped.push_back(JsonText(section));
  return FinishCommand(context.out, result, host,
                       {{"summary", JsonText(outcome->text)}, {"zonesLeftStopped", std::move(leftStopped)}});
}

const std::array<Command, 4> kCommands = {{
    {{"schedule", "list"}, "", "计划任务：每个计划的类型、执行时间、区、下次执行和上次结果", 0, {}, {}, ListCommand},
    {{"schedule", "add"}, "\"<计划>\"",
     "添加计划任务，写法同设置文件[Schedules]一行的值，如 \"restart daily 04:00 zones=1,3\"、"
     "\"maintenance weekly mon,thu 05:30 keep=7\"、\"restart every 6h 00:00\"",
     1, {}, {}, AddCommand},
    {{"schedule", "remove"}, "<编号>", "删除计划任务", 1, {}, {}, RemoveCommand},
    {{"schedule", "run"}, "<编号>", "立即执行计划任务一次（不改变它的下次执行时间）", 1, {}, {}, RunCommand},
}};

}  // namespace

std::span<const Command> ScheduleCommands() { return kCommands; }

}  // namespace velkarn::ctl
