#include "platform/file_append.h"

#include <limits>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {

bool AppendWholeBytes(const std::string& path, std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<DWORD>::max()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the file as
  // it is at that moment, whoever else appends.
  win32::UniqueHandle file(CreateFileW(ToWideText(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return false;
  if (written != bytes.size()) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

}  // namespace velkarn::platform
