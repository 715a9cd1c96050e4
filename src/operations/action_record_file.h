#pragma once
// The process's action record: each front end configures it once at start with its
// program folder and its name ("console", "velkarnctl", "service"); from then on every
// operation that finishes a recorded action appends one line to
// <program folder>\history\velkarn-<yyyy-MM>.log (operations/action_record.h). Until it is
// configured, nothing is written. An action recorded inside another one on the same
// thread (the watch's restart starts the zone) leaves only the outer action's line.

#include <string>
#include <vector>

#include "operations/action_record.h"
#include "operations/operation_result.h"

namespace velkarn {

inline constexpr char kActionRecordFolderName[] = "history";

// Where the record goes from now on, for this whole process; `programFolder` without a
// trailing "\" (GBK).
void ConfigureActionRecord(const std::string& programFolder, const std::string& frontEnd);

// Nothing is written any more (tests that configured a scratch folder).
void StopActionRecord();

// The configured program folder; empty while the record is off.
std::string ActionRecordProgramFolder();

// One action from its start to its outcome. Finish appends its line (when the record is
// on and no enclosing action on this thread records instead) and hands the result back.
class RecordedAction {
 public:
  RecordedAction(RecordedActionKind kind, std::string zone);
  ~RecordedAction();
  RecordedAction(const RecordedAction&) = delete;
  RecordedAction& operator=(const RecordedAction&) = delete;

  // A text that must never reach the record, such as the zone's database password.
  void KeepOut(std::string secret);
  OperationResult Finish(OperationResult result);

 private:
  RecordedActionKind kind_;
  std::string zone_;
  std::vector<std::string> secrets_;
  bool outermost_;
};

// One action whose outcome is known at once (each zone of "start every zone").
void RecordAction(RecordedActionKind kind, const std::string& zone, const OperationResult& result);

// An action that was due but didn't run at all (a schedule's run found too late): its line
// has the outcome "skipped".
void RecordSkippedAction(RecordedActionKind kind, const std::string& zone, const std::string& reason);

// The entries of every month file of the record under `programFolder` that the filter
// keeps, newest first, their texts as GBK (characters GBK lacks become "?"). The filter's
// zone is GBK too.
std::vector<ActionEntry> ReadActionRecord(const std::string& programFolder, const ActionFilter& filter);

}  // namespace velkarn
