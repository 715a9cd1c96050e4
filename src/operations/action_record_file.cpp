/*
 * Appends one line for each finished outermost action to a month file under the configured program
 * folder, and reads those files back. ConfigureActionRecord stores the folder and front-end name
 * in one process-wide place, whose mutex also makes each write happen one at a time; an empty
 * folder turns writing off. RecordedAction counts the actions open on each thread, so only the
 * outermost one's Finish calls WriteLine, which converts the GBK inputs to UTF-8 and masks the
 * texts kept out. ReadActionRecord parses the month files, filters them with the zone converted to
 * UTF-8, and turns every field back into GBK.
 */
#include "operations/action_record_file.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "platform/file_append.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace velkarn {
namespace {

struct RecordPlace {
  std::mutex mutex;  // one line at a time from this process, and the place itself
  std::string programFolder;
  std::string frontEnd;
};

// A function-local static, built once on first call and the same object for every thread, so
// configuring, writing and reading the folder all share it.
RecordPlace& Place() {
  static RecordPlace place;
  return place;
}

// Recorded actions open on this thread: only the outermost one writes its line.
thread_local int openActions = 0;

std::string HistoryFolder(const std::string& programFolder) {
  return programFolder + "\\" + kActionRecordFolderName;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

void WriteLine(RecordedActionKind kind, const std::string& zone, std::string_view outcome, const std::string& reason,
               const std::vector<std::string>& secrets) {
  RecordPlace& place = Place();
  std::lock_guard lock(place.mutex);
  // While the record is off (never configured, or stopped), nothing is written, not even the
  // folder.
  if (place.programFolder.empty()) return;
  // The kept-out texts are converted like the reason, so MaskSecrets compares texts in the same
  // encoding.
  std::vector<std::string> utf8Secrets;
  for (const std::string& secret : secrets) utf8Secrets.push_back(platform::GbkToUtf8Lossy(secret));
  // One time serves both the line's stamp and the month file's name, so a line written as the
  // month turns lands in the file its stamp names.
  const std::tm local = LocalTimeNow();
  const ActionEntry entry{RecordTime(local),
                          place.frontEnd,
                          platform::GbkToUtf8Lossy(zone),
                          std::string(ActionWord(kind)),
                          std::string(outcome),
                          MaskSecrets(platform::GbkToUtf8Lossy(reason), utf8Secrets)};
  const std::string folder = HistoryFolder(place.programFolder);
  // A record that can't be written doesn't stop the operation it records.
  platform::CreateOneDirectory(folder);
  platform::AppendWholeBytes(folder + "\\" + ActionRecordFileName(local), ActionLine(entry));
}

// Length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char lead) {
  // UTF-8 lead bytes: 0xF0 to 0xF4 start four bytes, 0xE0 to 0xEF three, and 0xC2 to 0xDF two;
  // continuation bytes, 0xC0, 0xC1 and 0xF5 upward count as one.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The text as GBK, each character GBK lacks (and each stray byte) as "?".
std::string GbkOfRecordText(std::string_view utf8) {
  // The whole text is converted first; only when that fails is it converted one sequence at a
  // time, so "a" followed by a character GBK lacks gives "a?".
  if (auto whole = platform::Utf8ToGbk(utf8)) return *whole;
  std::string gbk;
  while (!utf8.empty()) {
    // The min stops a sequence cut off at the end of the text from reaching past it.
    const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[0])), utf8.size());
    gbk += platform::Utf8ToGbk(utf8.substr(0, length)).value_or("?");
    utf8.remove_prefix(length);
  }
  return gbk;
}

}  // namespace

void ConfigureActionRecord(const std::string& programFolder, const std::string& frontEnd) {
  RecordPlace& place = Place();
  std::lock_guard lock(place.mutex);
  // Taken under the mutex, so a write in progress finishes with the old place and the next write
  // sees the new place whole.
  place.programFolder = programFolder;
  place.frontEnd = frontEnd;
}

void StopActionRecord() { ConfigureActionRecord("", ""); }

std::string ActionRecordProgramFolder() {
  RecordPlace& place = Place();
  std::lock_guard lock(place.mutex);
  return place.programFolder;
}

RecordedAction::RecordedAction(RecordedActionKind kind, std::string zone)
    : kind_(kind), zone_(std::move(zone)), outermost_(openActions == 0) {
  ++openActions;
}

// The count falls even when Finish was never called, so an abandoned action doesn't silence later
// ones on this thread.
RecordedAction::~RecordedAction() { --openActions; }

void RecordedAction::KeepOut(std::string secret) { secrets_.push_back(std::move(secret)); }

OperationResult RecordedAction::Finish(OperationResult result) {
  if (outermost_) WriteLine(kind_, zone_, OutcomeWord(result.outcome), DescribeResult(result), secrets_);
  return result;
}

void RecordAction(RecordedActionKind kind, const std::string& zone, const OperationResult& result) {
  // A temporary action, outermost when nothing else is open on this thread; its destructor lowers
  // the count again right after Finish.
  RecordedAction(kind, zone).Finish(result);
}

void RecordSkippedAction(RecordedActionKind kind, const std::string& zone, const std::string& reason) {
  // Inside an open recorded action on this thread, nothing is written.
  if (openActions == 0) WriteLine(kind, zone, kSkippedOutcomeWord, reason, {});
}

std::vector<ActionEntry> ReadActionRecord(const std::string& programFolder, const ActionFilter& filter) {
  const std::string folder = HistoryFolder(programFolder);
  std::vector<std::string> names;
  for (const platform::DirectoryEntry& file :
       platform::ListMatchingEntries(folder + "\\velkarn-*.log").value_or(std::vector<platform::DirectoryEntry>{})) {
    // Folders are skipped, and MonthFileMayHold may leave out a file by its name and the filter's
    // since.
    if (!file.attributes.directory && MonthFileMayHold(file.name, filter.since)) names.push_back(file.name);
  }
  // Sorted by name, which for yyyy-MM names puts the months in order.
  std::sort(names.begin(), names.end());
  std::vector<ActionEntry> entries;
  for (const std::string& name : names) {
    const auto bytes = platform::ReadFileBytes(folder + "\\" + name);
    // An unreadable month file is skipped; the others still count.
    if (!bytes) continue;
    for (ActionEntry& entry : ParseActionLines(*bytes)) entries.push_back(std::move(entry));
  }
  // The parsed entries hold UTF-8 text, so the GBK zone is converted before the filter compares
  // them.
  entries = FilterActions(std::move(entries), {platform::GbkToUtf8Lossy(filter.zone), filter.since});
  for (ActionEntry& entry : entries) {
    for (std::string* text :
         {&entry.time, &entry.frontEnd, &entry.zone, &entry.action, &entry.outcome, &entry.reason}) {
      *text = GbkOfRecordText(*text);
    }
  }
  return entries;
}

}  // namespace velkarn
