/*
 * Shows a refused or failed result as an error notice, then returns it unchanged.
 */
#include "operations/operation_host.h"
#include "operations/operation_result.h"

namespace velkarn {

OperationResult Report(OperationHost& host, OperationResult result, std::string_view title) {
  if (!result.IsDone()) host.Tell({DescribeResult(result), std::string(title), NoticeKind::Error});
  return result;
}

}  // namespace velkarn
