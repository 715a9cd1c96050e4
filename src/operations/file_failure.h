#pragma once
// A failed result for a file or folder step, carrying the system's reason for the failure
// the calling thread saw last.

#include <string>

#include "operations/operation_result.h"

namespace velkarn {

// `what` says what could not be done, e.g. "无法写入文件".
OperationResult FileFailure(std::string what, std::string path);

}  // namespace velkarn
