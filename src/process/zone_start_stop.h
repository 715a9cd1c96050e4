#pragma once
// Starting one zone's three server programs with readiness gates instead of fixed pauses,
// and stopping them again without touching other zones. The start waits until MySQL
// accepts connections on the zone's SqlDBPort, starts the account server, waits for its
// AccPort, starts the message server, waits for the port inside its program file, then
// starts the NPC server. The stop touches only processes whose program file lies in the
// zone's own folder, NPC server first, so zones whose programs share the names keep
// running; it asks them to close and ends only those that don't within its limit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "process/graceful_stop.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr int kDefaultZoneReadySeconds = 60;
// The readiness gates probe, then pause this long, until the time limit is used up.
inline constexpr int kZoneReadyStepMs = 250;

// Whether something accepts TCP connections on 127.0.0.1 at the port.
using PortProbe = std::function<bool(int port)>;

// The probe over the platform's loopback connect.
PortProbe LoopbackPortProbe();

// The time limit of each gate from the settings text: its leading number of seconds,
// kDefaultZoneReadySeconds when that isn't at least 1.
int ZoneReadySecondsFrom(const std::string& settingText);

struct ZoneReadiness {
  int limitSeconds = kDefaultZoneReadySeconds;
  PortProbe probe;
};

// What happened to one item of a zone start or stop, in the order it happened.
struct ZoneProgramStep {
  std::string program;  // "MySQL", "AccServer", "MsgServer" or "NpcServer"
  std::string path;     // the program file; empty for MySQL
  int port = 0;         // the port its gate waited for; 0 for none
  std::uint32_t processId = 0;
  // Starts: "ready", "started", "running", "timed-out", "port-taken", "exited". Stops:
  // "closed" (ended on its own once asked to close), "ended" (ended by the stop after the
  // wait, or at once without a window to ask), "not-ended".
  std::string state;
};

struct ZoneProcessesReport {
  OperationResult result;
  std::vector<ZoneProgramStep> steps;
};

// One line per step for the final box: "<program> <state>[，端口<port>][（进程号<id>）][：<path>]".
std::string DescribeZoneSteps(const std::vector<ZoneProgramStep>& steps);

// Starts zone `section` of the registry behind its gates, each step a progress line.
// Refused, before anything starts, when the zone, its folder, a port or a program file is
// missing or unusable. A gate not met within the limit stops the sequence with a failure
// naming the program and the port; programs already started keep running. A program of
// the zone that already runs is not started again; a port already taken by another
// program before its own starts stops the sequence. Refusals and failures are told.
ZoneProcessesReport StartZoneWhenReady(const ServerLayout& layout, const std::string& section,
                                       const ZoneReadiness& readiness, OperationHost& host);

// Stops the zone's NpcServer, MsgServer and AccServer processes, found by the file names of
// the registry's programs and kept only when their program file lies under
// <ServerRoot>\GameServer\<Dir>\. Asks first, listing them; then asks each to close its
// windows, waits up to `stopSeconds` (callers pass ZoneStopSecondsFrom of the setting
// ZoneStopSeconds) in the host's pauses, and ends what still runs (StopGracefully). Each
// step is a progress line. Done with no steps when none runs (and told so); refused when
// declined; failed when a process could not be ended.
ZoneProcessesReport StopZoneProcesses(const ServerLayout& layout, const std::string& section, int stopSeconds,
                                      OperationHost& host);

}  // namespace velkarn
