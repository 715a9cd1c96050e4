/*
 * Opens the file for reading with share mode 0, so other opens and deletes fail until the
 * destructor closes the handle. A failed open records a test failure, and the destructor then
 * skips the close.
 */
#include "deploy/held_open_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/wide_text.h"

namespace velkarn::testing {

HeldOpenFile::HeldOpenFile(const std::string& path)
    : handle_(CreateFileW(platform::ToWideText(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) ADD_FAILURE() << "cannot hold " << path << " open";
}

HeldOpenFile::~HeldOpenFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

}  // namespace velkarn::testing
