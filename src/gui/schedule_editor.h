#pragma once
// The schedule editor "添加计划任务" / "修改计划任务": a modal dialog whose boxes make one line
// of the [Schedules] section. The boxes are turned into the line's text and read back by
// ParseScheduleLine, so the dialog and a hand-written line share one grammar and its
// problem texts; a line that doesn't parse is refused in a box naming what is wrong.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_system.h"
#include "schedules/schedule.h"
#include "schedules/schedule_times.h"

namespace velkarn {

struct ScheduleEditorLinks {
  platform::WindowSystem& windows;
  platform::Window& owner;
  std::string programDirectory;  // where the settings file keeps the schedules
  std::function<ScheduleMinute()> clock;
};

// The schedule the editor changes: its id, and the schedule itself when its line was
// usable (a broken line's boxes start from the defaults).
struct EditedSchedule {
  std::string key;
  std::optional<Schedule> schedule;
};

class ScheduleEditor {
 public:
  // Without `edited` the editor adds a schedule under the next free id. `saved` is called
  // with the saved schedule's id once its line is written.
  ScheduleEditor(ScheduleEditorLinks links, std::optional<EditedSchedule> edited,
                 std::function<void(int id)> saved);
  ~ScheduleEditor();

  // Shows the editor and returns when it is closed.
  void Run();

 private:
  struct Fields;

  void Show(const Schedule& schedule);
  void EnableFields();
  // The line's value as the boxes spell it.
  std::string LineValue() const;
  void Save();

  ScheduleEditorLinks links_;
  std::optional<EditedSchedule> edited_;
  std::function<void(int id)> saved_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<Fields> fields_;
};

}  // namespace velkarn
