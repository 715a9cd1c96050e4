#pragma once
// What the zone watch decides from what it sees. A watched zone is armed once all its
// server programs have been seen running; when an armed zone then loses one, the program
// exited without the operator asking, and the zone is restarted, at most `restarts` times
// within `minutes`. One more loss within that window gives the zone up: it is stopped and
// stays "given up" until the operator starts it again or watches it anew. A zone the
// operator stops is disarmed first, so its stop is never taken for a crash.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace velkarn {

enum class ZoneRunState { Stopped, Partial, Running, Restarting, GivenUp };

// The zone list's words: "已停止", "部分运行", "运行中", "正在重启", "已放弃".
std::string ZoneRunStateText(ZoneRunState state);

inline constexpr int kDefaultZoneRestarts = 5;
inline constexpr int kDefaultZoneRestartMinutes = 30;

struct RestartLimit {
  int restarts = kDefaultZoneRestarts;
  int minutes = kDefaultZoneRestartMinutes;
};

// The limit from the settings' texts: each its leading whole number, the default when
// that isn't at least 1.
RestartLimit RestartLimitFrom(const std::string& restartsText, const std::string& minutesText);

// How many of a zone's server programs (the registry's AccServer, MsgServer and
// NpcServer that are set) run now.
struct ZoneObservation {
  std::string section;
  int running = 0;
  int programs = 3;
};

enum class WatchAction { Restart, GiveUp };

struct WatchDecision {
  std::string section;
  WatchAction action = WatchAction::Restart;
  int restartsInWindow = 0;  // with this restart, or the ones that used the window up
  std::uint64_t stops = 0;   // the zone's stop count when it was decided
};

// How often each watched zone has been disarmed for a stop, by section.
using StopCounts = std::map<std::string, std::uint64_t>;

using WatchClock = std::chrono::steady_clock;

class ZoneSupervisor {
 public:
  explicit ZoneSupervisor(RestartLimit limit) : limit_(limit) {}

  const RestartLimit& Limit() const { return limit_; }

  // Watching starts unarmed with an empty restart history; unwatching forgets both.
  void SetWatched(const std::string& section, bool watched);
  bool IsWatched(const std::string& section) const { return watches_.contains(section); }
  std::vector<std::string> WatchedSections() const;

  // The operator is about to stop the zone (or every zone): no restart until it is seen
  // running in full again.
  void Disarm(const std::string& section);
  void DisarmAll();

  // The stop counts now. A look takes them before it reads the process list, so that a
  // stop begun meanwhile makes it pass over that zone.
  StopCounts StopsSoFar() const;

  // One look at every zone; gives what to do for the watched zones that lost a program.
  // A zone given a restart stays "restarting" until RestartEnded. A zone whose stop count
  // differs from `stopsAtLook` (where listed) was stopped during the look: it is neither
  // armed nor acted on.
  std::vector<WatchDecision> Observe(const std::vector<ZoneObservation>& zones, WatchClock::time_point now,
                                     const StopCounts& stopsAtLook = {});
  // Before acting on a decision: whether the zone is still watched and wasn't stopped
  // since. When not, the decision is taken back as if never made.
  bool Confirm(const WatchDecision& decision);
  // Takes a decision back unacted, as if never made.
  void Withdraw(const WatchDecision& decision);
  // The restart is over; `running` when it left all the zone's programs running.
  void RestartEnded(const std::string& section, bool running);

  // The state of a zone at the last look; "stopped" for a zone never seen.
  ZoneRunState StateOf(const std::string& section) const;

 private:
  struct Watch {
    bool armed = false;
    bool restarting = false;
    bool givenUp = false;
    std::uint64_t stops = 0;
    std::deque<WatchClock::time_point> restarts;
  };

  RestartLimit limit_;
  std::map<std::string, Watch> watches_;
  std::map<std::string, ZoneRunState> seen_;
};

// "1,3" ⇄ {"1", "3"}: how the watched zones are kept in the settings.
std::vector<std::string> WatchedZonesFromText(const std::string& text);
std::string WatchedZonesText(const std::vector<std::string>& sections);

}  // namespace velkarn
