#pragma once
// The built stand-ins of the server programs, placed where the console expects its
// programs, and the start lines each one appends to "<name>.log" beside itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkarn::testing {

// How long a test waits for a started program to show what it did.
inline constexpr std::uint64_t kStandInPatienceMs = 20000;

// The stand-in's path in the build (build/standins, beside the test programs' bin).
std::string BuiltStandIn(const std::string& name);

// A copy of the stand-in `name` at `path`, with the folders on the way.
void PlaceStandIn(const std::string& name, const std::string& path);

struct StartLine {
  std::string time;
  std::uint32_t processId = 0;
  std::string workingDirectory;
  std::string commandLine;
};

// The lines of a start log so far; none when there is no log.
std::vector<StartLine> ReadStartLines(const std::string& log);

// The lines of a start log once it holds `count` of them (waiting at most
// kStandInPatienceMs); the test fails when it holds another number by then.
std::vector<StartLine> WaitForStartLines(const std::string& log, std::size_t count);

// The start log beside a program: "<folder>\<name without .exe>.log".
std::string StartLogOf(const std::string& program);

}  // namespace velkarn::testing
