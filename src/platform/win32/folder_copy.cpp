#include "platform/folder_copy.h"

#include <vector>

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {
namespace {

std::wstring WithoutTrailingSeparators(std::wstring path) {
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

bool IsLink(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool IsDots(const WIN32_FIND_DATAW& data) {
  return wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0;
}

// Calls `visit` for each entry of `folder` but "." and ".."; false when it can't be listed.
template <typename Visit>
bool ForEachEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if (!IsDots(data)) visit(data);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return true;
}

std::int64_t SizeBelow(const std::wstring& folder, bool top) {
  std::int64_t total = 0;
  const bool listed = ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
    if (IsLink(data)) return;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      total += SizeBelow(folder + L"\\" + data.cFileName, false);
    } else {
      total += (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
  });
  if (!listed && top) return -1;
  return total;
}

class Copier {
 public:
  FolderCopyResult result;

  void Fail(const std::wstring& path) {
    const SystemError error = LastSystemError();
    if (result.ok) {
      result.ok = false;
      result.failedPath = FromWideText(path);
      result.error = error;
    }
    ++result.failures;
  }

  void Copy(const std::wstring& source, const std::wstring& destination) {
    if (!MakeFolder(destination)) {
      Fail(destination);
      return;
    }
    const bool listed = ForEachEntry(source, [&](const WIN32_FIND_DATAW& data) {
      if (IsLink(data)) return;
      const std::wstring from = source + L"\\" + data.cFileName;
      const std::wstring to = destination + L"\\" + data.cFileName;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        Copy(from, to);
        return;
      }
      // A read-only or hidden file of the same name would refuse to be replaced.
      const DWORD existing = GetFileAttributesW(to.c_str());
      if (existing != INVALID_FILE_ATTRIBUTES &&
          (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
        SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
      }
      if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) Fail(to);
    });
    if (!listed) Fail(source);
  }

 private:
  static bool MakeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    SetLastError(error);
    if (error != ERROR_PATH_NOT_FOUND) return false;
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator < 3) return false;
    return MakeFolder(path.substr(0, separator)) && CreateDirectoryW(path.c_str(), nullptr);
  }
};

}  // namespace

std::int64_t FolderSize(const std::string& path) {
  return SizeBelow(WithoutTrailingSeparators(ToWideText(path)), true);
}

FolderCopyResult CopyFolder(const std::string& source, const std::string& destination) {
  Copier copier;
  copier.Copy(WithoutTrailingSeparators(ToWideText(source)), WithoutTrailingSeparators(ToWideText(destination)));
  return copier.result;
}

}  // namespace velkarn::platform
