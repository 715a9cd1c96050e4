/*
 * Splits command-line arguments into words, flags and options with values. Option names are
 * lowercased, so lookups and duplicate checks ignore ASCII case.
 */
#include "ctl/command_line.h"

namespace velkarn::ctl {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only A to Z are changed; bytes at or above 0x80 stay as they are, so GBK or UTF-8 text
    // passes through.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::string> CommandLine::Option(std::string_view name) const {
  const auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                                   const std::set<std::string, std::less<>>& flagNames) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!argument.starts_with("--") || argument.size() == 2) {
      line.words.push_back(argument);
      continue;
    }
    const std::string name = LowerAscii(std::string_view(argument).substr(2));
    if (line.options.contains(name) || line.flags.contains(name)) {
      return {std::nullopt, "选项 " + argument + " 给了两次"};
    }
    // flagNames is matched against the lowercased name, so an entry with capitals never matches.
    if (flagNames.contains(name)) {
      line.flags.insert(name);
      continue;
    }
    if (i + 1 >= arguments.size()) return {std::nullopt, "选项 " + argument + " 缺少它的值"};
    // The next argument is taken as the value even when it starts with "--"; e.g. "--Port --x"
    // stores "--x" under "port".
    line.options.emplace(name, arguments[++i]);
  }
  return {std::move(line), {}};
}

}  // namespace velkarn::ctl
