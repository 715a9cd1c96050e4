#pragma once
// The windows' side of an operation: questions and notices become message boxes owned by
// the window the operation was started from, progress lines go to a notes box, the
// progress value to a bar, and pauses keep every window handling its events.

#include "operations/operation_host.h"
#include "platform/window_system.h"

namespace velkarn {

class WindowOperationHost final : public OperationHost {
 public:
  WindowOperationHost(platform::WindowSystem& windows, platform::Window* owner,
                      platform::TextBox* notes = nullptr, platform::ProgressBar* bar = nullptr)
      : windows_(windows), owner_(owner), notes_(notes), bar_(bar) {}

  bool Ask(const Question& question) override;
  void Tell(const Notice& notice) override;
  void AppendProgressLine(std::string_view line) override;
  void SetProgress(int value, int maximum) override;
  void Pause(int milliseconds) override { windows_.Pause(milliseconds); }

 private:
  platform::WindowSystem& windows_;
  platform::Window* owner_;
  platform::TextBox* notes_;
  platform::ProgressBar* bar_;
};

}  // namespace velkarn
