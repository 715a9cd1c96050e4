#pragma once
// A front end's step windows for tests without windows: each step an operation asks to run
// in a window of its own is recorded by its caption and runs with a recording host of its
// own, as in that window; everything else passes on to the host below.

#include <functional>
#include <string>
#include <vector>

#include "operations/forwarding_host.h"
#include "support/recording_host.h"

namespace velkarn::testing {

class StepWindowHost final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  bool RunInStepWindow(std::string_view caption, const Step& step) override {
    captions.emplace_back(caption);
    Window window(*this);
    step(window);
    return true;
  }

  std::vector<std::string> captions;
  RecordingHost stepLog;  // what the steps showed, in order
  // Called at each progress value a step shows (a transfer's reports set none here).
  std::function<void()> onStepProgress;

 private:
  class Window final : public ForwardingHost {
   public:
    explicit Window(StepWindowHost& owner) : ForwardingHost(owner.stepLog), owner_(owner) {}
    void SetProgress(int value, int maximum) override {
      if (owner_.onStepProgress) owner_.onStepProgress();
      Inner().SetProgress(value, maximum);
    }
    bool ShowTransfer(const DownloadProgress&) override { return true; }

   private:
    StepWindowHost& owner_;
  };
};

}  // namespace velkarn::testing
