#pragma once
// The windows' side of an operation: questions and notices become message boxes owned by
// the window the operation was started from, progress lines go to a notes box, the
// progress value to a bar, pauses keep every window handling its events, and a step that
// asks for a window of its own (a download, an extraction) runs in the download window.

#include <functional>

#include "operations/operation_host.h"
#include "platform/window_system.h"

namespace velkarn {

class WindowOperationHost final : public OperationHost {
 public:
  WindowOperationHost(platform::WindowSystem& windows, platform::Window* owner,
                      platform::TextBox* notes = nullptr, platform::ProgressBar* bar = nullptr);

  bool Ask(const Question& question) override;
  void Tell(const Notice& notice) override;
  void AppendProgressLine(std::string_view line) override;
  void SetProgress(int value, int maximum) override;
  void Pause(int milliseconds) override { windows_.Pause(milliseconds); }
  void ReplaceProgressText(std::string_view text) override;
  bool RunInStepWindow(std::string_view caption, const Step& step) override;

  // Ends the whole program at once when a step ends with StepEnd::EndProgram (the operator
  // chose to download a file by hand).
  std::function<void()> endProgram;

 private:
  platform::WindowSystem& windows_;
  platform::Window* owner_;
  platform::TextBox* notes_;
  platform::ProgressBar* bar_;
};

}  // namespace velkarn
