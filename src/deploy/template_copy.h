#pragma once
// Copying a template folder (the package's program template, the database template) as a
// deployment step reports it: done, or failed with the first file or folder that could not
// be copied and the system's words.

#include <string>

#include "operations/operation_result.h"

namespace velkarn {

// platform::CopyFolder from `source` into `destination` (created when missing). Failed:
// "复制“<source>”时有N个文件或文件夹未能复制，第一个是：", that path and the system's
// reason.
OperationResult CopyTemplateFolder(const std::string& source, const std::string& destination);

}  // namespace velkarn
