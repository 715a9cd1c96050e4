#pragma once
// The stand-in tools as the tool tests place them and see them start. Each start of a
// stand-in appends "<time> TAB <process id> TAB <working directory> TAB <command line>"
// and CR LF to "<name>.log" beside the program; the test reads that line and ends the
// process again.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "support/scratch_directory.h"
#include "util/path_text.h"
#include "util/process_utils.h"
#include "util/text_rules.h"

namespace velkarn::testing {

// The build puts the stand-ins into build/standins, beside the test programs' bin.
inline std::string BuiltStandIn(const std::string& name) {
  return TextUpToLastSeparator(platform::CurrentProgramPath()) + "..\\standins\\" + name;
}

// Puts the stand-in at `path`, making its folder and the folder above that.
inline void PlaceStandIn(const std::string& name, const std::string& path) {
  const auto parentOf = [](const std::string& child) {
    std::string parent = TextUpToLastSeparator(child);
    parent.pop_back();
    return parent;
  };
  const std::string folder = parentOf(path);
  MakeFixtureDirectory(parentOf(folder));
  MakeFixtureDirectory(folder);
  WriteFixtureFile(path, ReadFixtureFile(BuiltStandIn(name)));
}

// The first start recorded in a stand-in's log: its process id and command line.
struct ToolStart {
  std::uint32_t processId = 0;
  std::string commandLine;
};

// The start recorded beside `program`, waiting up to 20 s for the stand-in to write it.
// The started process is ended once it was seen.
inline std::optional<ToolStart> AwaitToolStart(const std::string& program) {
  const std::string log = program.substr(0, program.size() - 4) + ".log";
  for (int attempt = 0; attempt < 400; ++attempt) {
    const std::string text = platform::ReadFileBytes(log).value_or("");
    const std::size_t end = text.find("\r\n");
    if (end != std::string::npos) {
      const std::string line = text.substr(0, end);
      const std::size_t id = line.find('\t') + 1;
      const std::size_t command = line.find('\t', line.find('\t', id) + 1) + 1;
      const ToolStart start{static_cast<std::uint32_t>(TextToNumber(line.substr(id))), line.substr(command)};
      platform::TerminateProcessById(start.processId, 0);
      return start;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

// Whether a process of this executable name runs now. A program the shell has started is
// in the process list by the time the start returns.
inline bool ToolRuns(const std::string& executableName) {
  return !ProcessIdsByName(executableName).ids.empty();
}

}  // namespace velkarn::testing
