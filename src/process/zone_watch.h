#pragma once
// The zone watch over the real processes: each look reads the registry and one process
// list and gives every zone's state and what the watch decided: restart a watched zone
// that lost a program, behind the same port gates as a zone start, or stop a zone it gives
// up on. The front end drives it: it shows the states, then for each decision takes the
// process turn and has the watch act with a host of its own for that zone, and shows the
// states and the report again. The windows and velkarnctl look on a worker of their own;
// everything may be called from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "operations/operation_gate.h"
#include "operations/operation_host.h"
#include "process/zone_start_stop.h"
#include "process/zone_supervision.h"
#include "settings/server_layout.h"

namespace velkarn {

// How often the console, velkarnctl and the zone service look.
inline constexpr int kZoneWatchIntervalMs = 3000;

// The named lock of whoever watches for every session of the machine: the zone service
// holds it while it runs, and the console then restarts nothing itself.
inline constexpr char kZoneWatchLockName[] = "Global\\VelkarnZoneWatch";

// The zones' server programs as the registry names them, for one look.
struct WatchedPrograms {
  std::string section;
  std::vector<std::string> paths;  // the zone's AccServer, MsgServer, NpcServer that are set
};

// Reads DirSet.ini once.
std::vector<WatchedPrograms> ReadWatchedPrograms(const ServerLayout& layout);

// Which of those programs run. One process list per look; a process's program file is
// asked for once, the first time its name matches a zone program's.
class ZoneProgramFinder {
 public:
  struct Found {
    ZoneObservation observation;
    std::vector<std::string> missing;  // file names of the programs not running
  };
  // nullopt when the process list can't be taken.
  std::optional<std::vector<Found>> Look(const std::vector<WatchedPrograms>& zones);

 private:
  struct Known {
    std::string name;
    std::string path;
  };
  std::map<std::uint32_t, Known> known_;
};

// What a restart or a giving up did, for the operator.
struct ZoneWatchReport {
  std::string section;
  WatchAction action = WatchAction::Restart;
  int restartsInWindow = 0;
  std::vector<std::string> missing;  // what had exited
  ZoneProcessesReport outcome;       // the zone start, or the zone stop when given up
  std::string text;                  // one paragraph saying all of it
};

using ZoneRunStates = std::vector<std::pair<std::string, ZoneRunState>>;

// One restart or giving up a look decided, with the programs that had exited.
struct ZoneWatchStep {
  WatchDecision decision;
  std::vector<std::string> missing;
};

// What one look saw and decided.
struct ZoneWatchLook {
  ZoneRunStates states;  // every zone's state, in registry order
  std::vector<ZoneWatchStep> steps;
};

class ZoneWatch {
 public:
  // A zone given up is stopped with `stopSeconds` for its programs to close.
  ZoneWatch(RestartLimit limit, ZoneReadiness readiness, int stopSeconds)
      : supervisor_(limit), readiness_(std::move(readiness)), stopSeconds_(stopSeconds) {}

  void SetWatched(const std::string& section, bool watched);
  bool IsWatched(const std::string& section) const;
  std::vector<std::string> WatchedSections() const;
  void Disarm(const std::string& section);
  void DisarmAll();
  ZoneRunState StateOf(const std::string& section) const;
  const RestartLimit& Limit() const { return supervisor_.Limit(); }

  // One look; nullopt when the process list can't be taken. Each of its steps must then be
  // acted on or withdrawn, in order.
  std::optional<ZoneWatchLook> Look(const ServerLayout& layout);
  // Acts on a step with the turn of the process operations held, so that it never
  // interleaves with one the operator started: restarts the zone or stops it. Its lines
  // and pauses go to `host` (a pause that ends early shortens the gates' waits); the
  // watch answers the stop's question itself and puts what would be told into the
  // report's text. nullopt when an operator's stop came first: the step is taken back.
  std::optional<ZoneWatchReport> Act(const ServerLayout& layout, const ZoneWatchStep& step,
                                     const OperationGate::Turn& turn, OperationHost& host);
  // Takes back a step that can't be acted on: the watch is ending and got no turn.
  void Withdraw(const ZoneWatchStep& step);
  // The states now of the zones of `look`.
  ZoneRunStates States(const ZoneWatchLook& look) const;

 private:
  ZoneWatchReport Restart(const ServerLayout& layout, const ZoneWatchStep& step, OperationHost& host);
  ZoneWatchReport GiveUp(const ServerLayout& layout, const ZoneWatchStep& step, OperationHost& host);

  mutable std::mutex mutex_;  // guards the supervisor
  ZoneSupervisor supervisor_;
  ZoneReadiness readiness_;
  int stopSeconds_;
  ZoneProgramFinder finder_;  // used by Look only
};

}  // namespace velkarn
