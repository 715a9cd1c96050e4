/*
 * Joins the non-empty parts with CR LF; an empty reason with a path gives just the path.
 */
#include "operations/operation_result.h"

namespace velkarn {

std::string DescribeResult(const OperationResult& result) {
  std::string text = result.reason;
  for (const std::string* line : {&result.path, &result.systemError}) {
    if (line->empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += *line;
  }
  return text;
}

}  // namespace velkarn
