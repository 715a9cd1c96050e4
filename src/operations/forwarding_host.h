#pragma once
// An operation host that passes everything on to another one, for adapters that change
// one part of what an operation shows (its progress, say) and leave the rest alone.

#include "operations/operation_host.h"

namespace velkarn {

class ForwardingHost : public OperationHost {
 public:
  explicit ForwardingHost(OperationHost& host) : host_(host) {}

  bool Ask(const Question& question) override { return host_.Ask(question); }
  void Tell(const Notice& notice) override { host_.Tell(notice); }
  void AppendProgressLine(std::string_view line) override { host_.AppendProgressLine(line); }
  void SetProgress(int value, int maximum) override { host_.SetProgress(value, maximum); }
  void Pause(int milliseconds) override { host_.Pause(milliseconds); }
  void ShowNotes(bool visible) override { host_.ShowNotes(visible); }
  void SharedServerChanged(SharedServer server, bool running) override { host_.SharedServerChanged(server, running); }
  void ReplaceProgressText(std::string_view text) override { host_.ReplaceProgressText(text); }
  bool RunInStepWindow(std::string_view caption, const Step& step) override {
    return host_.RunInStepWindow(caption, step);
  }
  bool ShowTransfer(const DownloadProgress& report) override { return host_.ShowTransfer(report); }

 protected:
  OperationHost& Inner() { return host_; }

 private:
  OperationHost& host_;
};

// Passes everything on but progress values: for steps shown without a bar.
class WithoutProgress final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  void SetProgress(int, int) override {}
};

}  // namespace velkarn
