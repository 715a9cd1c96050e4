#pragma once
// The action record's lines: one JSON object per line in
// <program folder>\history\velkarn-<yyyy-MM>.log, written by every front end for every
// start, stop, restart, give-up, installation, deployment, backup, restore, patch build
// and update (docs/action-record.md). This file is the format alone: the line of an
// entry, the entries of a file's bytes, the month file's name and the filter. Its texts
// are UTF-8, as the file holds them; operations/action_record_file.h converts and writes.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/operation_result.h"

namespace velkarn {

enum class RecordedActionKind {
  Start, Stop, Restart, GiveUp, Install, Deploy, DeployDatabase, Backup, Restore, PatchBuild, Update,
  MySqlStart, MySqlStop, WebStart, WebStop, ScheduledRestart, Maintenance, Notify,
};

// The fixed English word of the file: "start", "give-up", "deploy-db", "mysql-start", …
std::string_view ActionWord(RecordedActionKind kind);

// "done", "refused" or "failed".
std::string_view OutcomeWord(OperationOutcome outcome);
// The outcome of a due action that didn't run.
inline constexpr char kSkippedOutcomeWord[] = "skipped";

struct ActionEntry {
  std::string time;      // local time, yyyy-MM-ddTHH:mm:ss
  std::string frontEnd;  // "console", "velkarnctl", "service"
  std::string zone;      // the zone's section; empty for an action on no zone
  std::string action;    // ActionWord
  std::string outcome;   // OutcomeWord, or kSkippedOutcomeWord
  std::string reason;    // the result's reason, secrets masked

  bool operator==(const ActionEntry&) const = default;
};

// The time as the record writes it: yyyy-MM-ddTHH:mm:ss.
std::string RecordTime(const std::tm& local);

// "velkarn-yyyy-MM.log": the month file an entry of that time goes to.
std::string ActionRecordFileName(const std::tm& local);

// The reason with every occurrence of each non-empty secret, and the query and user part
// of every address ("scheme://user:pass@host/path?query"), replaced by "***".
std::string MaskSecrets(std::string_view reason, const std::vector<std::string>& secrets);

// The entry as one line of the file, "\n" included; texts must be UTF-8 (bytes that are
// not become U+FFFD). Quotes, backslashes and control characters are escaped, so the
// line holds no line break of its own.
std::string ActionLine(const ActionEntry& entry);

// The entries of a month file's bytes in file order. A line that doesn't parse, lacks a
// field or its line end (a write cut short) is skipped.
std::vector<ActionEntry> ParseActionLines(std::string_view bytes);

// Whether the text is a date yyyy-MM-dd.
bool IsRecordDate(std::string_view text);

struct ActionFilter {
  std::string zone;   // empty: every zone
  std::string since;  // yyyy-MM-dd; empty: from the start
};

// The entries the filter keeps, newest first; entries of one second keep the order of
// their lines, the last written first.
std::vector<ActionEntry> FilterActions(std::vector<ActionEntry> entries, const ActionFilter& filter);

// Whether a month file (by name) can hold entries on or after `since`.
bool MonthFileMayHold(std::string_view fileName, std::string_view since);

}  // namespace velkarn
