#pragma once
// A host for programs without a person: every question is answered no, nothing is shown
// and pauses don't wait. Benchmarks and stand-ins run operations through it.

#include "operations/operation_host.h"

namespace velkarn {

class SilentHost final : public OperationHost {
 public:
  bool Ask(const Question&) override { return false; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int) override {}
};

}  // namespace velkarn
