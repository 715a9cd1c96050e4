/*
 * Builds and runs the modal dialog that adds or edits one scheduled task. Its fields are laid out
 * in numbered rows, filled from an existing schedule when there is one, and enabled according to
 * the chosen kind and repeat. Saving turns the fields into a schedule line, checks it with
 * ParseScheduleLine, then writes it through a ScheduleBook, keeping the edited line's id when its
 * key is a valid id, and closes the dialog only on success.
 */
#include "gui/schedule_editor.h"

#include <array>

#include "gui/window_operation_host.h"
#include "process/zone_supervision.h"
#include "schedules/schedule_book.h"

namespace velkarn {
namespace {

constexpr char kScheduleTitle[] = "计划任务";
// The weekday boxes, Monday first as operators read a week, with their bits of
// ScheduleTiming::weekdays (bit 0 is Sunday).
constexpr std::array<const char*, 7> kWeekdayCaptions = {"一", "二", "三", "四", "五", "六", "日"};
// Indexed like the captions: Monday maps to bit 1, Saturday to bit 6 and Sunday to bit 0.
constexpr std::array<int, 7> kWeekdayBits = {1, 2, 3, 4, 5, 6, 0};

constexpr int kLabelX = 16;
constexpr int kFieldX = 96;
constexpr int kRowHeight = 32;

// Row 0 sits at y 14 and row 7, the buttons' row, at 14 + 7 × 32 = 238.
int RowY(int row) { return 14 + row * kRowHeight; }

// The label's name is its own text prefixed with "标签_", and it sits 3 pixels lower to line up with
// the field beside it.
void RowLabel(platform::Container& window, const char* text, int row) {
  window.AddLabel({std::string("标签_") + text, text, {kLabelX, RowY(row) + 3, 78, 20}});
}

void Hint(platform::Container& window, const char* name, const char* text, int row, int x) {
  window.AddLabel({name, text, {x, RowY(row) + 3, 430 - x, 20}});
}

// The boxes are 46 pixels apart in kWeekdayCaptions order; pointers are returned so that Fields
// can hold all seven in one array.
std::array<platform::CheckBox*, 7> AddWeekdays(platform::Container& window, int row) {
  std::array<platform::CheckBox*, 7> boxes{};
  for (std::size_t day = 0; day < kWeekdayCaptions.size(); ++day) {
    const std::string caption = kWeekdayCaptions[day];
    boxes[day] = &window.AddCheckBox(
        {{"星期" + caption, caption, {kFieldX + static_cast<int>(day) * 46, RowY(row), 42, 22}}, false});
  }
  return boxes;
}

// All-blank text gives an empty string; otherwise spaces and tabs are cut from the two ends only.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Removes every space and tab, so " 1, 3" becomes "1,3".
std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
  return text;
}

// Hour 4 and minute 5 give "04:05".
std::string ClockText(const ScheduleTiming& timing) {
  const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
  return two(timing.hour) + ":" + two(timing.minute);
}

// The id of a line's key, when it is one a schedule may have.
std::optional<int> IdOfKey(const std::string& key) {
  // The value is a fixed valid line, so only the key decides whether a schedule comes back.
  const ScheduleLine line = ParseScheduleLine(key, "restart daily 00:00");
  if (!line.schedule) return std::nullopt;
  return line.schedule->id;
}

}  // namespace

struct ScheduleEditor::Fields {
  explicit Fields(platform::Window& window);

  platform::RadioButton& restart;
  platform::RadioButton& maintenance;
  platform::RadioButton& daily;
  platform::RadioButton& weekly;
  platform::RadioButton& everyHours;
  platform::TextBox& time;
  std::array<platform::CheckBox*, 7> weekdays;
  platform::TextBox& hours;
  platform::TextBox& zones;
  platform::TextBox& kept;
  platform::Button& save;
  platform::Button& cancel;
};

// Radios of group "类型" choose the kind and of "重复" the repeat; restart and daily start checked,
// and the boxes start at 04:00, 6 hours and the default backup count.
ScheduleEditor::Fields::Fields(platform::Window& window)
    : restart(window.AddRadioButton({{"重启区服", "重启区服", {kFieldX, RowY(0), 100, 22}}, "类型", true})),
      maintenance(window.AddRadioButton(
          {{"维护（备份数据库）", "维护（备份数据库）", {kFieldX + 110, RowY(0), 170, 22}}, "类型", false})),
      daily(window.AddRadioButton({{"每天", "每天", {kFieldX, RowY(1), 70, 22}}, "重复", true})),
      weekly(window.AddRadioButton({{"每周", "每周", {kFieldX + 80, RowY(1), 70, 22}}, "重复", false})),
      everyHours(window.AddRadioButton({{"每隔N小时", "每隔N小时", {kFieldX + 160, RowY(1), 110, 22}}, "重复", false})),
      time(window.AddTextBox({{"编辑框_时间", "04:00", {kFieldX, RowY(2), 70, 22}}})),
      weekdays(AddWeekdays(window, 3)),
      hours(window.AddTextBox({{"编辑框_间隔小时", "6", {kFieldX, RowY(4), 70, 22}}})),
      zones(window.AddTextBox({{"编辑框_区", "", {kFieldX, RowY(5), 130, 22}}})),
      kept(window.AddTextBox({{"编辑框_保留备份", std::to_string(kDefaultScheduleBackupsKept),
                               {kFieldX, RowY(6), 70, 22}}})),
      save(window.AddButton({"按钮_保存", "保  存", {252, RowY(7) + 8, 84, 28}})),
      cancel(window.AddButton({"按钮_取消", "取  消", {344, RowY(7) + 8, 84, 28}})) {
  RowLabel(window, "类型：", 0);
  RowLabel(window, "重复：", 1);
  RowLabel(window, "时间：", 2);
  RowLabel(window, "星期：", 3);
  RowLabel(window, "间隔小时：", 4);
  RowLabel(window, "区：", 5);
  RowLabel(window, "保留备份：", 6);
  Hint(window, "提示_时间", "HH:mm，如 04:00", 2, kFieldX + 80);
  Hint(window, "提示_间隔小时", "1到24，每天从上面的时间起算", 4, kFieldX + 80);
  Hint(window, "提示_区", "如 1,3；不填为全部运行中的区", 5, kFieldX + 140);
  Hint(window, "提示_保留备份", "每个数据库保留本计划的备份份数", 6, kFieldX + 80);
}

// The window is 444 wide and RowY(7) + 46 = 284 high inside its frame, and its caption carries the
// edited key when editing.
ScheduleEditor::ScheduleEditor(ScheduleEditorLinks links, std::optional<EditedSchedule> edited,
                               std::function<void(int id)> saved)
    : links_(std::move(links)),
      edited_(std::move(edited)),
      saved_(std::move(saved)),
      // The area inside the frame: the buttons sit at its bottom edge.
      window_(links_.windows.MakeWindow({"计划任务编辑", edited_ ? "修改计划任务" + edited_->key : "添加计划任务",
                                         444, RowY(7) + 46, false, false, true},
                                        &links_.owner)),
      fields_(std::make_unique<Fields>(*window_)) {
  Fields& f = *fields_;
  // A line that did not parse has no schedule, so the fields keep their defaults.
  if (edited_ && edited_->schedule) Show(*edited_->schedule);
  // Every kind or repeat change re-runs EnableFields, which the body also calls once at the end to
  // set the initial state.
  for (platform::RadioButton* choice : {&f.restart, &f.maintenance, &f.daily, &f.weekly, &f.everyHours}) {
    choice->onClick = [this] { EnableFields(); };
  }
  f.save.onClick = [this] { Save(); };
  f.cancel.onClick = [this] { window_->Close(); };
  EnableFields();
}

ScheduleEditor::~ScheduleEditor() = default;

void ScheduleEditor::Run() { links_.windows.RunModal(*window_); }

// Weekday boxes are ticked only for a weekly timing, and the hours box keeps its text unless the
// timing repeats every N hours.
void ScheduleEditor::Show(const Schedule& schedule) {
  Fields& f = *fields_;
  const bool maintenance = schedule.kind == ScheduleKind::Maintenance;
  f.restart.SetChecked(!maintenance);
  f.maintenance.SetChecked(maintenance);
  const ScheduleTiming& timing = schedule.timing;
  f.daily.SetChecked(timing.repeat == ScheduleRepeat::Daily);
  f.weekly.SetChecked(timing.repeat == ScheduleRepeat::Weekly);
  f.everyHours.SetChecked(timing.repeat == ScheduleRepeat::EveryHours);
  f.time.SetText(ClockText(timing));
  for (std::size_t day = 0; day < kWeekdayBits.size(); ++day) {
    f.weekdays[day]->SetChecked(timing.repeat == ScheduleRepeat::Weekly && (timing.weekdays & (1u << kWeekdayBits[day])));
  }
  if (timing.repeat == ScheduleRepeat::EveryHours) f.hours.SetText(std::to_string(timing.everyHours));
  f.zones.SetText(WatchedZonesText(schedule.zones));
  f.kept.SetText(std::to_string(schedule.keptBackups));
}

// Zones apply only to a restart and the backup count only to maintenance; disabled boxes keep
// their text, but LineValue ignores it.
void ScheduleEditor::EnableFields() {
  Fields& f = *fields_;
  for (platform::CheckBox* day : f.weekdays) day->SetEnabled(f.weekly.Checked());
  f.hours.SetEnabled(f.everyHours.Checked());
  f.zones.SetEnabled(f.restart.Checked());
  f.kept.SetEnabled(f.maintenance.Checked());
}

// A restart every 6 hours from 04:00 for zones " 1, 3" gives "restart every 6h 04:00 zones=1,3",
// and maintenance daily at 04:00 keeping 7 gives "maintenance daily 04:00 keep=7".
std::string ScheduleEditor::LineValue() const {
  const Fields& f = *fields_;
  const std::string time = Trimmed(f.time.Text());
  std::string value = f.maintenance.Checked() ? "maintenance " : "restart ";
  if (f.weekly.Checked()) {
    unsigned days = 0;
    for (std::size_t day = 0; day < kWeekdayBits.size(); ++day) {
      // Each ticked box sets the bit kWeekdayBits gives it, so Monday and Sunday together give
      // 0b11.
      if (f.weekdays[day]->Checked()) days |= 1u << kWeekdayBits[day];
    }
    value += "weekly " + WeekdaysWords(days) + " " + time;
  } else if (f.everyHours.Checked()) {
    value += "every " + Trimmed(f.hours.Text()) + "h " + time;
  } else {
    value += "daily " + time;
  }
  if (f.maintenance.Checked()) return value + " keep=" + Trimmed(f.kept.Text());
  const std::string zones = WithoutBlanks(f.zones.Text());
  // Blank zones leave the "zones=" part out.
  return zones.empty() ? value : value + " zones=" + zones;
}

void ScheduleEditor::Save() {
  WindowOperationHost host(links_.windows, window_.get());
  // The grammar check takes any id; the book gives the line its own.
  const ScheduleLine line = ParseScheduleLine("1", LineValue());
  // On a grammar error the message is shown and the dialog stays open with the fields as typed.
  if (!line.schedule) {
    host.Tell({line.problem, kScheduleTitle, NoticeKind::Error});
    return;
  }
  Schedule schedule = *line.schedule;
  ScheduleBook book(links_.programDirectory);
  const ScheduleMinute now = links_.clock();
  // Only an edited line whose key parses as an id keeps that id through Change; a new schedule, or
  // one replacing a broken line, goes through Add.
  const std::optional<int> keptId = edited_ ? IdOfKey(edited_->key) : std::nullopt;
  OperationResult result;
  if (keptId) {
    schedule.id = *keptId;
    result = book.Change(schedule, now);
  } else {
    result = book.Add(schedule, now);
    // A broken line whose key can't be an id gives way to the new line.
    if (result.IsDone() && edited_) result = book.RemoveLine(edited_->key);
  }
  // When the book's result is not done, the dialog stays open and saved_ is not called.
  if (!Report(host, result, kScheduleTitle).IsDone()) return;
  if (saved_) saved_(schedule.id);
  window_->Close();
}

}  // namespace velkarn
