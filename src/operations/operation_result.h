#pragma once
// What an operation gives its caller: it was done, it was refused (a check failed or the
// operator declined, nothing was changed by the refused step), or it failed (the system
// would not do a step: which file or folder, and the system's own words).

#include <string>

namespace velkarn {

enum class OperationOutcome { Done, Refused, Failed };

struct OperationResult {
  OperationOutcome outcome = OperationOutcome::Done;
  std::string reason;       // refused or failed: what the operator reads
  std::string path;         // failed: the file or folder the system refused
  std::string systemError;  // failed: the system's words and code, when it gave any

  static OperationResult Done() { return {}; }
  static OperationResult Refused(std::string reason) {
    return {OperationOutcome::Refused, std::move(reason), {}, {}};
  }
  static OperationResult Failed(std::string reason, std::string path, std::string systemError) {
    return {OperationOutcome::Failed, std::move(reason), std::move(path), std::move(systemError)};
  }

  bool IsDone() const { return outcome == OperationOutcome::Done; }
};

// One text for a message box: the reason, then the path and the system's words on lines
// of their own.
std::string DescribeResult(const OperationResult& result);

}  // namespace velkarn
