#pragma once
// The command line's side of an operation: what the windows would show in a box or the
// notes box goes to the error stream as UTF-8 lines, and every notice is kept for the
// JSON result. A question is answered yes: naming the command was the operator's answer.
// Pauses are slept, so the steps keep their pace.

#include <ostream>
#include <vector>

#include "operations/operation_host.h"

namespace velkarn::ctl {

class ConsoleHost final : public OperationHost {
 public:
  explicit ConsoleHost(std::ostream& err) : err_(err) {}

  bool Ask(const Question& question) override;
  void Tell(const Notice& notice) override;
  void AppendProgressLine(std::string_view line) override;
  void SetProgress(int value, int maximum) override;
  void Pause(int milliseconds) override;

  const std::vector<Notice>& Notices() const { return notices_; }
  const std::vector<Question>& Questions() const { return questions_; }

 private:
  std::ostream& err_;
  std::vector<Notice> notices_;
  std::vector<Question> questions_;
  int lastPercent_ = -1;
};

}  // namespace velkarn::ctl
