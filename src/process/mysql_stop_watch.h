#pragma once
// Whether MySQL stopped by itself: between two looks it ran and then didn't, and no front
// end recorded a "mysql-stop" since it was last seen running (the operator's stops, the
// reinstallation and a maintenance record theirs). Whoever watches (the zone service, or
// the console while no service does) looks at every interval and tells the operator.

#include <optional>
#include <string>
#include <vector>

#include "operations/action_record.h"

namespace velkarn {

// Whether the record's entries (any order) hold a "mysql-stop" at or after `since`
// (yyyy-MM-ddTHH:mm:ss).
bool MySqlStopRecordedSince(const std::vector<ActionEntry>& entries, const std::string& since);

class MySqlStopWatch {
 public:
  // `programFolder`: where the record lies. The text to tell when MySQL, seen running at
  // the last look, no longer runs and nobody recorded stopping it; nullopt otherwise.
  std::optional<std::string> Look(const std::string& programFolder);

 private:
  std::string lastSeenRunning_;  // record time of the last look that saw it running
};

}  // namespace velkarn
