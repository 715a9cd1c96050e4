#include "support/standin_programs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "util/path_text.h"
#include "util/text_rules.h"

namespace velkarn::testing {

std::string BuiltStandIn(const std::string& name) {
  return TextUpToLastSeparator(platform::CurrentProgramPath()) + "..\\standins\\" + name;
}

void PlaceStandIn(const std::string& name, const std::string& path) {
  CreateDirectoryPath(TextUpToLastSeparator(path));
  WriteFixtureFile(path, ReadFixtureFile(BuiltStandIn(name)));
}

std::vector<StartLine> ReadStartLines(const std::string& log) {
  std::vector<StartLine> lines;
  const std::string text = platform::ReadFileBytes(log).value_or("");
  // Only lines ended by CRLF are counted, so a line that is still being written is left for a
  // later read.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    const std::size_t tab3 = line.find('\t', tab2 + 1);
    // A line with fewer than three tabs stops the parse, and the lines before it are kept.
    if (tab3 == std::string::npos) break;
    // Fields are time, process id, working directory, and everything after the third tab as the
    // command line, which may itself hold tabs.
    lines.push_back({line.substr(0, tab1), static_cast<std::uint32_t>(TextToNumber(line.substr(tab1 + 1))),
                     line.substr(tab2 + 1, tab3 - tab2 - 1), line.substr(tab3 + 1)});
  }
  return lines;
}

std::vector<StartLine> WaitForStartLines(const std::string& log, std::size_t count) {
  const auto deadline = platform::MonotonicMilliseconds() + kStandInPatienceMs;
  std::vector<StartLine> lines = ReadStartLines(log);
  while (lines.size() < count && platform::MonotonicMilliseconds() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lines = ReadStartLines(log);
  }
  // The check is exact, so more lines than count also fail the test.
  EXPECT_EQ(lines.size(), count) << log;
  return lines;
}

std::string StartLogOf(const std::string& program) {
  const std::size_t dot = program.rfind('.');
  // Example: C:\x\MsgServer.exe gives C:\x\MsgServer.log.
  return (dot == std::string::npos ? program : program.substr(0, dot)) + ".log";
}

}  // namespace velkarn::testing
