/*
 * Keeps each schedule's line in the settings file's [Schedules] section and its run state in a
 * separate runs file, both through ProfileFile, which each call opens anew. Lines parses every
 * entry, Schedules keeps the usable ones sorted by id, and Find searches those. Add picks the next
 * id and hands over to Change, which writes the line and then resets the schedule's handled
 * minute. State and SaveState use one section per schedule, while Present and SavePresent keep the
 * runner's minute under [Runner].
 */
#include "schedules/schedule_book.h"

#include <algorithm>
#include <array>
#include <utility>

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "settings/named_settings.h"
#include "util/profile_file.h"

namespace velkarn {
namespace {

// The [Runner] section holds only the Present minute; the other four keys live in each schedule's
// own section.
constexpr char kRunnerSection[] = "Runner";
constexpr char kPresentKey[] = "Present";
constexpr char kHandledKey[] = "Handled";
constexpr char kLastRunKey[] = "LastRun";
constexpr char kOutcomeKey[] = "Outcome";
constexpr char kTextKey[] = "Text";

// Id 3 gives "Schedule3", and State and SaveState both rely on this one naming.
std::string StateSection(int id) { return "Schedule" + std::to_string(id); }

// One line of the state file: line breaks become "；".
std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') {
      // A CRLF pair is consumed as one break, so "a\r\nb\nc" becomes "a；b；c" rather than getting
      // two marks for the pair.
      if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') ++at;
      line += "；";
    } else {
      line += text[at];
    }
  }
  return line;
}

}  // namespace

std::string ScheduleOutcomeText(const std::string& outcome) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTexts = {{
      {"done", "完成"}, {"failed", "失败"}, {"refused", "拒绝"}, {"skipped", "跳过"},
      {kScheduleRunning, "执行中"}, {kScheduleInterrupted, "中断"},
  }};
  for (const auto& [word, text] : kTexts) {
    if (outcome == word) return std::string(text);
  }
  // Any word outside the table is shown as it was written.
  return outcome;
}

ScheduleBook::ScheduleBook(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::string ScheduleBook::SettingsPath() const { return programFolder_ + "\\" + kNamedSettingsFileName; }

std::string ScheduleBook::RunsPath() const { return programFolder_ + "\\history\\" + kScheduleRunsFileName; }

std::vector<ScheduleLine> ScheduleBook::Lines() const {
  std::vector<ScheduleLine> lines;
  // Keys are kept as read, so a hand-written key such as "abc" still yields a line carrying its
  // problem, which RemoveLine can then find.
  for (const auto& [key, value] : ProfileFile(SettingsPath()).SectionEntries(kSchedulesSection)) {
    lines.push_back(ParseScheduleLine(key, value));
  }
  return lines;
}

std::vector<Schedule> ScheduleBook::Schedules() const {
  std::vector<Schedule> schedules;
  for (const ScheduleLine& line : Lines()) {
    if (line.schedule) schedules.push_back(*line.schedule);
  }
  // File order is not id order, so the usable schedules are sorted here.
  std::sort(schedules.begin(), schedules.end(), [](const Schedule& a, const Schedule& b) { return a.id < b.id; });
  return schedules;
}

std::optional<Schedule> ScheduleBook::Find(int id) const {
  for (const Schedule& schedule : Schedules()) {
    if (schedule.id == id) return schedule;
  }
  return std::nullopt;
}

OperationResult ScheduleBook::Add(Schedule& schedule, ScheduleMinute now) {
  // The id is computed from every line read, not only the usable ones.
  schedule.id = NextScheduleId(Lines());
  return Change(schedule, now);
}

OperationResult ScheduleBook::Change(const Schedule& schedule, ScheduleMinute now) {
  // Writing under the same id key replaces that schedule's existing line.
  if (!ProfileFile(SettingsPath()).Write(kSchedulesSection, std::to_string(schedule.id), ScheduleValue(schedule))) {
    return FileFailure("无法写入设置文件", SettingsPath());
  }
  ScheduleRunState state = State(schedule.id);
  // Moving handled to now makes DecideDueRun count only runs after now, so a new or changed timing
  // doesn't turn earlier times into missed runs; lastRun, outcome and text are kept.
  state.handled = now;
  // When this write fails, the settings line has already been changed.
  if (!SaveState(schedule.id, state)) return FileFailure("无法写入计划任务的执行记录", RunsPath());
  return OperationResult::Done();
}

OperationResult ScheduleBook::Remove(int id) { return RemoveLine(std::to_string(id)); }

OperationResult ScheduleBook::RemoveLine(const std::string& key) {
  const std::vector<ScheduleLine> lines = Lines();
  const bool listed =
      std::any_of(lines.begin(), lines.end(), [&key](const ScheduleLine& line) { return line.key == key; });
  // An unknown key is refused here rather than passed to RemoveKey.
  if (!listed) return OperationResult::Refused("没有这个计划任务：" + key);
  if (!ProfileFile(SettingsPath()).RemoveKey(kSchedulesSection, key)) {
    return FileFailure("无法写入设置文件", SettingsPath());
  }
  return OperationResult::Done();
}

ScheduleRunState ScheduleBook::State(int id) const {
  const ProfileFile runs(RunsPath());
  const std::string section = StateSection(id);
  ScheduleRunState state;
  // The keeper takes an absent handled minute to mean a line written by hand.
  state.handled = ParseScheduleMinute(runs.Read(section, kHandledKey));
  state.lastRun = runs.Read(section, kLastRunKey);
  state.outcome = runs.Read(section, kOutcomeKey);
  state.text = runs.Read(section, kTextKey);
  return state;
}

bool ScheduleBook::SaveState(int id, const ScheduleRunState& state) const {
  // The runs file lives in the history folder, so that folder is created before each write; only
  // the WriteKeys result is returned.
  platform::CreateOneDirectory(programFolder_ + "\\history");
  // An absent handled minute is written as empty text.
  const std::string handled = state.handled ? ScheduleMinuteText(*state.handled) : std::string();
  const std::string text = OneLine(state.text);
  const std::pair<std::string_view, std::string_view> keys[] = {
      {kHandledKey, handled}, {kLastRunKey, state.lastRun}, {kOutcomeKey, state.outcome}, {kTextKey, text}};
  // All four keys of the section go out in one write.
  return ProfileFile(RunsPath()).WriteKeys(StateSection(id), keys);
}

std::optional<ScheduleMinute> ScheduleBook::Present() const {
  return ParseScheduleMinute(ProfileFile(RunsPath()).Read(kRunnerSection, kPresentKey));
}

bool ScheduleBook::SavePresent(ScheduleMinute minute) const {
  platform::CreateOneDirectory(programFolder_ + "\\history");
  return ProfileFile(RunsPath()).Write(kRunnerSection, kPresentKey, ScheduleMinuteText(minute));
}

}  // namespace velkarn
