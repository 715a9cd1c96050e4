#pragma once
// A host for programs without a person: every question gets the same answer (no unless
// told otherwise), nothing is shown and pauses don't wait. Benchmarks and stand-ins run
// operations through it.

#include "operations/operation_host.h"

namespace velkarn {

class SilentHost final : public OperationHost {
 public:
  explicit SilentHost(bool agree = false) : agree_(agree) {}

  bool Ask(const Question&) override { return agree_; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int) override {}

 private:
  bool agree_;
};

}  // namespace velkarn
