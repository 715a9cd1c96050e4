#include "process/zone_supervision.h"

#include "util/text_rules.h"

namespace velkarn {
namespace {

ZoneRunState SeenState(const ZoneObservation& zone) {
  if (zone.running <= 0) return ZoneRunState::Stopped;
  return zone.running >= zone.programs ? ZoneRunState::Running : ZoneRunState::Partial;
}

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
  return "";
}

RestartLimit RestartLimitFrom(const std::string& restartsText, const std::string& minutesText) {
  return {AtLeastOne(restartsText, kDefaultZoneRestarts), AtLeastOne(minutesText, kDefaultZoneRestartMinutes)};
}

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

void ZoneSupervisor::Disarm(const std::string& section) {
  if (const auto watch = watches_.find(section); watch != watches_.end()) watch->second.armed = false;
}

void ZoneSupervisor::DisarmAll() {
  for (auto& [section, watch] : watches_) watch.armed = false;
}

std::vector<WatchDecision> ZoneSupervisor::Observe(const std::vector<ZoneObservation>& zones,
                                                   WatchClock::time_point now) {
  std::vector<WatchDecision> decisions;
  for (const ZoneObservation& zone : zones) {
    const ZoneRunState seen = SeenState(zone);
    seen_[zone.section] = seen;
    const auto found = watches_.find(zone.section);
    if (found == watches_.end() || found->second.restarting) continue;
    Watch& watch = found->second;
    if (seen == ZoneRunState::Running) {
      // Seen whole again. After giving up that is the operator's own start, which begins
      // a new count of restarts.
      if (watch.givenUp) watch.restarts.clear();
      watch.armed = true;
      watch.givenUp = false;
      continue;
    }
    if (!watch.armed) continue;
    const auto windowStart = now - std::chrono::minutes(limit_.minutes);
    while (!watch.restarts.empty() && watch.restarts.front() <= windowStart) watch.restarts.pop_front();
    if (static_cast<int>(watch.restarts.size()) < limit_.restarts) {
      watch.restarts.push_back(now);
      watch.restarting = true;
      decisions.push_back({zone.section, WatchAction::Restart, static_cast<int>(watch.restarts.size())});
    } else {
      watch.armed = false;
      watch.givenUp = true;
      decisions.push_back({zone.section, WatchAction::GiveUp, static_cast<int>(watch.restarts.size())});
    }
  }
  return decisions;
}

void ZoneSupervisor::RestartEnded(const std::string& section) {
  if (const auto watch = watches_.find(section); watch != watches_.end()) watch->second.restarting = false;
}

ZoneRunState ZoneSupervisor::StateOf(const std::string& section) const {
  if (const auto watch = watches_.find(section); watch != watches_.end()) {
    if (watch->second.restarting) return ZoneRunState::Restarting;
    if (watch->second.givenUp) return ZoneRunState::GivenUp;
  }
  const auto seen = seen_.find(section);
  return seen == seen_.end() ? ZoneRunState::Stopped : seen->second;
}

}  // namespace velkarn
