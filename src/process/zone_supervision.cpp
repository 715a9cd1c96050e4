/*
 * Keeps the zone watch's decisions in plain data, away from real processes. Observe stores every
 * zone's seen state, arms a watched zone once it is seen fully running, and for an armed zone that
 * then lost a program either records a restart inside a sliding time window or gives the zone up.
 * Each Disarm raises the zone's stop count, and Observe, Confirm and Withdraw compare stop counts
 * to drop decisions made before an operator's stop. RestartEnded must follow every restart
 * decision, because Observe skips a zone while it is restarting.
 */
#include "process/zone_supervision.h"

#include "util/gbk_text.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

// No running program is Stopped even when the zone has none set; all set programs running is
// Running. For example, 2 of 3 gives Partial.
ZoneRunState SeenState(const ZoneObservation& zone) {
  if (zone.running <= 0) return ZoneRunState::Stopped;
  return zone.running >= zone.programs ? ZoneRunState::Running : ZoneRunState::Partial;
}

// A value below 1 gives the fallback, so a limit of zero restarts or zero minutes can't be set.
int AtLeastOne(const std::string& text, int fallback) {
  const int value = TextToNumber(text);
  return value >= 1 ? value : fallback;
}

}  // namespace

std::string ZoneRunStateText(ZoneRunState state) {
  switch (state) {
    case ZoneRunState::Stopped: return "已停止";
    case ZoneRunState::Partial: return "部分运行";
    case ZoneRunState::Running: return "运行中";
    case ZoneRunState::Restarting: return "正在重启";
    case ZoneRunState::GivenUp: return "已放弃";
  }
  // Only reached for a value outside the listed states.
  return "";
}

RestartLimit RestartLimitFrom(const std::string& restartsText, const std::string& minutesText) {
  return {AtLeastOne(restartsText, kDefaultZoneRestarts), AtLeastOne(minutesText, kDefaultZoneRestartMinutes)};
}

// Watching a section that is already watched replaces its Watch, so it becomes unarmed again and
// its restart history and stop count start over at zero.
void ZoneSupervisor::SetWatched(const std::string& section, bool watched) {
  if (watched) {
    watches_[section] = Watch{};
  } else {
    watches_.erase(section);
  }
}

std::vector<std::string> ZoneSupervisor::WatchedSections() const {
  std::vector<std::string> sections;
  for (const auto& [section, watch] : watches_) sections.push_back(section);
  return sections;
}

// A section that isn't watched is ignored. Raising the stop count makes any earlier decision, and
// any look whose counts were taken before, mismatch this zone.
void ZoneSupervisor::Disarm(const std::string& section) {
  if (const auto watch = watches_.find(section); watch != watches_.end()) {
    watch->second.armed = false;
    ++watch->second.stops;
  }
}

void ZoneSupervisor::DisarmAll() {
  for (auto& [section, watch] : watches_) {
    watch.armed = false;
    ++watch.stops;
  }
}

StopCounts ZoneSupervisor::StopsSoFar() const {
  StopCounts counts;
  for (const auto& [section, watch] : watches_) counts[section] = watch.stops;
  return counts;
}

std::vector<WatchDecision> ZoneSupervisor::Observe(const std::vector<ZoneObservation>& zones,
                                                   WatchClock::time_point now, const StopCounts& stopsAtLook) {
  std::vector<WatchDecision> decisions;
  // Every zone's seen state is kept, watched or not, so StateOf can answer for all of them.
  for (const ZoneObservation& zone : zones) {
    const ZoneRunState seen = SeenState(zone);
    seen_[zone.section] = seen;
    const auto found = watches_.find(zone.section);
    // A zone with a restart in progress gets no second decision until RestartEnded.
    if (found == watches_.end() || found->second.restarting) continue;
    Watch& watch = found->second;
    // The process list may predate the operator's stop, so the zone is neither armed nor acted on
    // in this look.
    if (const auto atLook = stopsAtLook.find(zone.section); atLook != stopsAtLook.end() && atLook->second != watch.stops) {
      continue;
    }
    if (seen == ZoneRunState::Running) {
      // Seen whole again. After giving up that is the operator's own start, which begins
      // a new count of restarts.
      if (watch.givenUp) watch.restarts.clear();
      watch.armed = true;
      watch.givenUp = false;
      continue;
    }
    // Not yet seen whole since watching, or disarmed by a stop or by giving up: losing a program
    // means nothing here.
    if (!watch.armed) continue;
    // Restarts at or before now minus the window are dropped. With 5 restarts per 30 minutes at
    // minutes 0, 5, 10, 15 and 20, a loss at minute 31 drops the one at 0, finds 4, and restarts
    // as the 5th.
    const auto windowStart = now - std::chrono::minutes(limit_.minutes);
    while (!watch.restarts.empty() && watch.restarts.front() <= windowStart) watch.restarts.pop_front();
    if (static_cast<int>(watch.restarts.size()) < limit_.restarts) {
      watch.restarts.push_back(now);
      watch.restarting = true;
      decisions.push_back({zone.section, WatchAction::Restart, static_cast<int>(watch.restarts.size()), watch.stops});
    } else {
      // The restart history is kept, so restartsInWindow reports the restarts that used the window
      // up; only a fully running zone re-arms it.
      watch.armed = false;
      watch.givenUp = true;
      decisions.push_back({zone.section, WatchAction::GiveUp, static_cast<int>(watch.restarts.size()), watch.stops});
    }
  }
  return decisions;
}

// A section no longer watched has nothing left to undo, so it returns false without withdrawing.
bool ZoneSupervisor::Confirm(const WatchDecision& decision) {
  const auto found = watches_.find(decision.section);
  if (found == watches_.end()) return false;
  if (found->second.stops == decision.stops) return true;
  Withdraw(decision);
  return false;
}

// Undoes what Observe did for the decision: a restart pops the time it pushed last and clears
// restarting.
void ZoneSupervisor::Withdraw(const WatchDecision& decision) {
  const auto found = watches_.find(decision.section);
  if (found == watches_.end()) return;
  Watch& watch = found->second;
  if (decision.action == WatchAction::Restart) {
    watch.restarting = false;
    if (!watch.restarts.empty()) watch.restarts.pop_back();
  } else {
    watch.givenUp = false;
    // The give-up is re-armed only when no stop came since, so a later look can decide again;
    // after a stop the zone stays disarmed.
    watch.armed = watch.stops == decision.stops;
  }
}

void ZoneSupervisor::RestartEnded(const std::string& section, bool running) {
  if (const auto watch = watches_.find(section); watch != watches_.end()) watch->second.restarting = false;
  // A successful restart shows as running at once instead of waiting for the next look; a failed
  // one keeps the state the last look saw.
  if (running) seen_[section] = ZoneRunState::Running;
}

// Restarting takes precedence over given up, and both over the seen state.
ZoneRunState ZoneSupervisor::StateOf(const std::string& section) const {
  if (const auto watch = watches_.find(section); watch != watches_.end()) {
    if (watch->second.restarting) return ZoneRunState::Restarting;
    if (watch->second.givenUp) return ZoneRunState::GivenUp;
  }
  const auto seen = seen_.find(section);
  return seen == seen_.end() ? ZoneRunState::Stopped : seen->second;
}

// Splits on commas, trims each item and drops empty ones: "1, ,3" gives {"1", "3"}, empty text
// gives none. The loop condition lets the item after the last comma be read; a substr length of
// npos minus start is clamped to the text's end.
std::vector<std::string> WatchedZonesFromText(const std::string& text) {
  std::vector<std::string> sections;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = TrimBlanks(std::string_view(text).substr(start, comma - start));
    if (!item.empty()) sections.emplace_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return sections;
}

std::string WatchedZonesText(const std::vector<std::string>& sections) { return JoinTexts(sections, ","); }

}  // namespace velkarn
