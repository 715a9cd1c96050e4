#pragma once
// The zone watch over the real processes: each look reads the registry and one process
// list, tells every zone's state, restarts a watched zone that lost a program behind the
// same port gates as a zone start, and stops a zone it gives up on. The windows and
// velkarnctl call Look on a worker of their own; everything else may be called from any
// thread.

#include <cstdint>
#include <functional>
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

// How often the console and velkarnctl look.
inline constexpr int kZoneWatchIntervalMs = 3000;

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

struct ZoneWatchEvents {
  // Every zone's state after each look, restart and giving up, in registry order.
  std::function<void(const std::vector<std::pair<std::string, ZoneRunState>>&)> states;
  // Each restart and giving up once it is done.
  std::function<void(const ZoneWatchReport&)> report;
  // The progress lines of a restart or a giving up, with the zone's section.
  std::function<void(const std::string& section, std::string_view line)> progress;
  // The gates' pauses; ends early when the watch is being stopped.
  std::function<void(int milliseconds)> pause;
  // The turn of the process operations, held while a restart or a stop runs, so that it
  // never interleaves with one the operator started; nullopt when the watch is being
  // stopped. Unset: no other process operation can run.
  std::function<std::optional<OperationGate::Turn>()> takeTurn;
};

class ZoneWatch {
 public:
  ZoneWatch(RestartLimit limit, ZoneReadiness readiness) : supervisor_(limit), readiness_(std::move(readiness)) {}

  void SetWatched(const std::string& section, bool watched);
  bool IsWatched(const std::string& section) const;
  std::vector<std::string> WatchedSections() const;
  void Disarm(const std::string& section);
  void DisarmAll();
  ZoneRunState StateOf(const std::string& section) const;
  const RestartLimit& Limit() const { return supervisor_.Limit(); }

  // One look, with the restarts and givings up it decides done before it returns.
  void Look(const ServerLayout& layout, const ZoneWatchEvents& events);

 private:
  std::vector<std::pair<std::string, ZoneRunState>> States(const std::vector<WatchedPrograms>& zones) const;
  ZoneWatchReport Restart(const ServerLayout& layout, const WatchDecision& decision,
                          const std::vector<std::string>& missing, const ZoneWatchEvents& events);
  ZoneWatchReport GiveUp(const ServerLayout& layout, const WatchDecision& decision,
                         const std::vector<std::string>& missing, const ZoneWatchEvents& events);

  mutable std::mutex mutex_;  // guards the supervisor
  ZoneSupervisor supervisor_;
  ZoneReadiness readiness_;
  ZoneProgramFinder finder_;  // used by Look only
};

}  // namespace velkarn
