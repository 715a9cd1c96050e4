#pragma once
// The words and options of one velkarnctl call. Options are "--name value" or flags
// ("--name" alone, for the names a command declares as flags); their names compare
// without regard to ASCII case and may stand anywhere after the program name.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn::ctl {

struct CommandLine {
  std::vector<std::string> words;  // command words and positional arguments, in order
  std::map<std::string, std::string, std::less<>> options;  // lower-case name -> value
  std::set<std::string, std::less<>> flags;                 // lower-case names

  std::optional<std::string> Option(std::string_view name) const;
  bool Flag(std::string_view name) const { return flags.contains(name); }
};

struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  std::string problem;  // why the arguments were refused, when commandLine is empty
};

// `flagNames` (lower case) take no value; every other option takes the next argument.
// An option given twice, or one without its value, is refused.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                                   const std::set<std::string, std::less<>>& flagNames);

std::string LowerAscii(std::string_view text);

}  // namespace velkarn::ctl
