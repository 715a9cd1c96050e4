#pragma once
// The commands of velkarnctl, each a function over the context and its positional
// arguments that prints its JSON result and gives the exit code.

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/ctl_context.h"

namespace velkarn::ctl {

using CommandRun = int (*)(CtlContext& context, const std::vector<std::string>& positionals);

struct Command {
  std::vector<std::string_view> words;   // e.g. {"zones", "list"}
  std::string_view arguments;            // as shown in the usage, after the words
  std::string_view summary;              // one line of help
  std::size_t positionals = 0;           // exactly this many arguments after the words
  std::set<std::string, std::less<>> options;  // lower-case names that take a value
  std::set<std::string, std::less<>> flags;    // lower-case names that take none
  CommandRun run = nullptr;
};

std::span<const Command> SettingsCommands();
std::span<const Command> ManifestCommands();
std::span<const Command> ZoneCommands();
std::span<const Command> ServerListCommands();
std::span<const Command> DeployCommands();
std::span<const Command> InstallCommands();
std::span<const Command> ProcessCommands();
std::span<const Command> ZoneProcessCommands();
std::span<const Command> AddressCommands();
std::span<const Command> ConsistencyCommands();
std::span<const Command> UpdateCommands();
std::span<const Command> PatchCommands();
std::span<const Command> ToolCommands();
std::span<const Command> DbCommands();
std::span<const Command> HistoryCommands();
std::span<const Command> ServiceCommands();
std::span<const Command> ScheduleCommands();
std::span<const Command> NotifyCommands();

// "velkarnctl zones add …" with its arguments, for usage messages and help.
std::string UsageLine(const Command& command);

}  // namespace velkarn::ctl
