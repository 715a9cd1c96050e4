#pragma once
// The host of a schedule's run on a worker of the console: nobody is asked (the operator
// agreed when making the schedule or choosing "立即执行"), what would be told becomes a
// line, each line goes to `showLine` (the page's "执行中：…" cell), and pauses end early
// when `wait` says the console is ending.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "operations/operation_host.h"

namespace velkarn {

class ScheduleNoteHost final : public OperationHost {
 public:
  ScheduleNoteHost(std::function<void(std::string line)> showLine, std::function<bool(int milliseconds)> wait)
      : showLine_(std::move(showLine)), wait_(std::move(wait)) {}

  bool Ask(const Question&) override { return true; }
  void Tell(const Notice& notice) override {
    if (!notice.text.empty()) AppendProgressLine(notice.text);
  }
  void AppendProgressLine(std::string_view line) override { showLine_(std::string(line)); }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { wait_(milliseconds); }

 private:
  std::function<void(std::string line)> showLine_;
  std::function<bool(int milliseconds)> wait_;
};

}  // namespace velkarn
