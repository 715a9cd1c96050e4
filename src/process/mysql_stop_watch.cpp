/*
 * Compares each look with the one before it: a running MySQL refreshes the time it was last seen.
 * The first look that finds it stopped clears that time and searches the action record for a stop
 * since then.
 */
#include "process/mysql_stop_watch.h"

#include <algorithm>
#include <ctime>

#include "operations/action_record_file.h"
#include "process/server_services.h"

namespace velkarn {

bool MySqlStopRecordedSince(const std::vector<ActionEntry>& entries, const std::string& since) {
  return std::any_of(entries.begin(), entries.end(), [&](const ActionEntry& entry) {
    return entry.action == ActionWord(RecordedActionKind::MySqlStop) && entry.time >= since;
  });
}

std::optional<std::string> MySqlStopWatch::Look(const std::string& programFolder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  if (MySqlRunning()) {
    lastSeenRunning_ = RecordTime(local);
    return std::nullopt;
  }
  // Either MySQL was never seen running, or its stop was already handled; clearing the time keeps
  // each stop from being told more than once.
  if (lastSeenRunning_.empty()) return std::nullopt;
  const std::string since = lastSeenRunning_;
  lastSeenRunning_.clear();
  // The first 10 characters are the yyyy-MM-dd date; substr(11) below is the HH:mm:ss time.
  const std::vector<ActionEntry> entries = ReadActionRecord(programFolder, {"", since.substr(0, 10)});
  if (MySqlStopRecordedSince(entries, since)) return std::nullopt;
  return "MySQL已停止，没有任何操作停止它（" + since.substr(11) + "时还在运行）";
}

}  // namespace velkarn
