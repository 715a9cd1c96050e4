#pragma once
// The command line and the console window of a console program.

#include <optional>
#include <string>
#include <vector>

namespace velkarn::platform {

// The program's arguments after its name, as GBK; nullopt when one holds a character
// GBK lacks (it would otherwise arrive as "?" and name another file or zone).
std::optional<std::vector<std::string>> ProgramArgumentsAsGbk();

// Output written to a console window is shown as UTF-8; pipes and files get the bytes as
// they are either way.
void UseUtf8ConsoleOutput();

}  // namespace velkarn::platform
