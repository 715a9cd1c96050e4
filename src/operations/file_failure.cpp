/*
 * Builds a Failed result from the calling thread's last system error, so it must be called right
 * after the failing step.
 */
#include "operations/file_failure.h"

#include "platform/system_error.h"

namespace velkarn {

OperationResult FileFailure(std::string what, std::string path) {
  return OperationResult::Failed(std::move(what), std::move(path),
                                 platform::DescribeSystemError(platform::LastSystemError()));
}

}  // namespace velkarn
