/*
 * Runs one velkarnctl call. It parses the arguments against every flag any command declares and
 * handles help. It then picks the command whose words begin the call and checks its positional
 * count, options and flags. Last, it builds a context from the settings file and the overrides,
 * and calls the handler. AllCommands gathers every group's table, and FindCommand, AllFlagNames
 * and help each walk it. Every rejection before the handler goes through Usage, which writes only
 * to the error stream and returns the usage exit code. Notifications are configured before the
 * handler and flushed, with a time limit, after it.
 */
#include "ctl/velkarnctl.h"

#include <array>

#include "ctl/commands.h"
#include "net/notifier.h"
#include "ctl/json_output.h"
#include "settings/network_settings.h"
#include "util/path_text.h"

namespace velkarn::ctl {
namespace {

// How long a command waits at its end for its notifications to go out.
constexpr std::chrono::seconds kNotifyFlushLimit{10};

// Options every command takes: which settings and server installation it works on.
const std::set<std::string, std::less<>> kGlobalOptions = {"settings", "server-root", "mysql-dir"};

// Help lists commands in this order, and FindCommand keeps the first one seen when two match
// equally.
std::vector<const Command*> AllCommands() {
  std::vector<const Command*> all;
  for (const auto group : {SettingsCommands(), ZoneCommands(), ServerListCommands(), DeployCommands(),
                           InstallCommands(), ProcessCommands(), ZoneProcessCommands(), AddressCommands(),
                           ManifestCommands(), ConsistencyCommands(), UpdateCommands(), PatchCommands(),
                           DbCommands(), ToolCommands(), HistoryCommands(),
                           ServiceCommands(), ScheduleCommands(), NotifyCommands()}) {
    // The pointers stay valid after `all` is returned because each group's span views storage that
    // outlives the call, as the namespace-scope kCommands arrays do.
    for (const Command& command : group) all.push_back(&command);
  }
  return all;
}

// ParseCommandLine gets the union of all commands' flags, so one command's flag passes parsing on
// any call and is caught only by the per-command flag check in RunVelkarnCtl.
std::set<std::string, std::less<>> AllFlagNames() {
  std::set<std::string, std::less<>> names;
  for (const Command* command : AllCommands()) names.insert(command->flags.begin(), command->flags.end());
  return names;
}

// The command whose words begin the call: the longest match; among commands of the same
// words (one form per number of arguments), the one that takes as many as were given.
const Command* FindCommand(const std::vector<std::string>& words) {
  const Command* best = nullptr;
  // True when the command's words plus its positional count use up every word of the call exactly.
  const auto takesTheRest = [&](const Command* command) {
    return command->words.size() + command->positionals == words.size();
  };
  for (const Command* command : AllCommands()) {
    if (command->words.size() > words.size()) continue;
    bool matches = true;
    for (std::size_t i = 0; i < command->words.size(); ++i) matches = matches && words[i] == command->words[i];
    if (!matches) continue;
    // Example: for the call "zones show 3", a match on {"zones"} gives way to {"zones","show"}
    // because it has more words. Between two {"zones","show"} forms taking 0 and 1 positionals,
    // the one taking 1 wins, since 2+1 equals the 3 words. Otherwise the first match found stays.
    if (!best || command->words.size() > best->words.size() ||
        (command->words.size() == best->words.size() && takesTheRest(command) && !takesTheRest(best))) {
      best = command;
    }
  }
  // Null only when no command's words begin the call. A match whose positional count is wrong is
  // still returned, and the caller rejects it.
  return best;
}

void WriteText(std::ostream& stream, std::string_view gbk) { stream << ShownText(gbk); }

// With a command it shows that command's usage line; without one it points to help.
int Usage(std::ostream& err, std::string_view problem, const Command* command) {
  WriteText(err, "velkarnctl: " + std::string(problem) + "\n");
  if (command) {
    WriteText(err, "用法：" + UsageLine(*command) + "\n");
  } else {
    WriteText(err, "所有命令见 velkarnctl help\n");
  }
  return kUsageExitCode;
}

void WriteHelp(std::ostream& out) {
  std::string text =
      "velkarnctl：在命令行上做控制台的操作，结果以 JSON 写到标准输出。\n"
      "退出码：0 完成，1 被拒绝，2 失败，64 命令行有误（此时什么也不写）。\n\n"
      "命令：\n"
      "  velkarnctl help\n      列出所有命令\n";
  for (const Command* command : AllCommands()) {
    text += "  " + UsageLine(*command) + "\n      " + std::string(command->summary) + "\n";
  }
  text +=
      "\n每个命令都可以加：\n"
      "  --settings <文件>     读这个设置文件（默认是程序旁边的 VelkarnSettings.ini），Velkarn.ini 在它旁边\n"
      "  --server-root <目录>  服务端根目录，代替设置里的 ServerRoot\n"
      "  --mysql-dir <目录>    MySQL 目录，代替设置里的 MySqlDir\n"
      "文字以 UTF-8 输出；控制台的文件仍是 GBK。\n";
  WriteText(out, text);
}

}  // namespace

std::string UsageLine(const Command& command) {
  std::string line = "velkarnctl";
  for (std::string_view word : command.words) line += " " + std::string(word);
  if (!command.arguments.empty()) line += " " + std::string(command.arguments);
  return line;
}

int RunVelkarnCtl(const std::vector<std::string>& arguments, const std::string& programDirectory,
                  std::istream& in, std::ostream& out, std::ostream& err) {
  ParsedCommandLine parsed = ParseCommandLine(arguments, AllFlagNames());
  if (!parsed.commandLine) return Usage(err, parsed.problem, nullptr);
  CommandLine& line = *parsed.commandLine;
  if (line.words.empty()) return Usage(err, "缺少命令", nullptr);
  // Help is handled before FindCommand, so it needs no table entry. The only word may be "help" or
  // "--help". Any option or flag given with it is a usage error.
  if (line.words.size() == 1 && (line.words[0] == "help" || line.words[0] == "--help")) {
    if (!line.options.empty() || !line.flags.empty()) return Usage(err, "help 不带选项", nullptr);
    WriteHelp(out);
    return 0;
  }
  const Command* command = FindCommand(line.words);
  if (!command) {
    std::string called;
    for (const std::string& word : line.words) called += (called.empty() ? "" : " ") + word;
    return Usage(err, "不认识的命令：" + called, nullptr);
  }
  // The positionals are the words after the matched command's words. Example: "zones show" with no
  // section gives 0 where 1 is needed, which is a usage error.
  const std::vector<std::string> positionals(line.words.begin() + static_cast<std::ptrdiff_t>(command->words.size()),
                                             line.words.end());
  if (positionals.size() != command->positionals) return Usage(err, "参数个数不对", command);
  // Options may come from the command's own set or the global set. Flags have no global set, so
  // only the command's own flags pass.
  for (const auto& [name, value] : line.options) {
    if (!command->options.contains(name) && !kGlobalOptions.contains(name)) {
      return Usage(err, "这个命令没有选项 --" + name, command);
    }
  }
  for (const std::string& name : line.flags) {
    if (!command->flags.contains(name)) return Usage(err, "这个命令没有选项 --" + name, command);
  }

  // Without --settings, the file is looked for in programDirectory, joined with a backslash. The
  // network file then takes the directory part of whichever path was chosen.
  const std::string settingsPath = line.Option("settings").value_or(programDirectory + "\\" + kNamedSettingsFileName);
  // Velkarn.ini lies beside the settings file, as both lie beside the console.
  const std::string networkSettingsPath = TextUpToLastSeparator(settingsPath) + kConsoleSettingsFileName;
  // The overrides are applied after the file is read, so --server-root and --mysql-dir win over
  // it, and the handler sees them in context.settings.
  CtlContext context{line, settingsPath, networkSettingsPath, ReadNamedSettingsFile(settingsPath), in, out, err};
  if (auto root = line.Option("server-root")) context.settings.serverRoot = *root;
  if (auto mySql = line.Option("mysql-dir")) context.settings.mySqlDir = *mySql;
  // Configured from the settings after the overrides and before the handler, so anything the
  // handler queues uses this address and format.
  ConfigureNotifications(context.settings.notifyUrl, NotifyFormatFrom(context.settings.notifyFormat));
  const int exitCode = command->run(context, positionals);
  // What the command queued (a zone given up by zone-watch) goes out before the program
  // ends, unless the service doesn't answer soon.
  FlushNotifications(kNotifyFlushLimit);
  // The handler's exit code is returned even when the flush runs out of time.
  return exitCode;
}

}  // namespace velkarn::ctl
