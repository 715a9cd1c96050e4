#include "platform/folder_copy.h"

#include "platform/wide_text.h"
#include "platform/win32/directory_reader.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {
namespace {

using win32::EntryPath;
using win32::FolderEntry;
using win32::VisitFolderEntries;
using win32::WideFolderPath;

// Adds the sizes of the files below the folder to `total`; false when the folder itself
// can't be listed. Subfolders that can't be listed add what was read of them.
bool AddFileSizes(const std::wstring& folder, std::int64_t& total) {
  return VisitFolderEntries(folder, [&](const FolderEntry& entry) {
    if (entry.IsLink()) return;
    if (entry.IsFolder()) {
      AddFileSizes(EntryPath(folder, entry.name), total);
    } else {
      total += entry.size;
    }
  });
}

class FolderCopier {
 public:
  FolderCopyResult Copy(const std::wstring& source, const std::wstring& destination) {
    const DWORD sourceBits = GetFileAttributesW(source.c_str());
    if (sourceBits == INVALID_FILE_ATTRIBUTES || !(sourceBits & FILE_ATTRIBUTE_DIRECTORY)) {
      if (sourceBits != INVALID_FILE_ATTRIBUTES) SetLastError(ERROR_DIRECTORY);
      Fail(source);
    } else if (LiesWithin(destination, source)) {
      SetLastError(ERROR_INVALID_PARAMETER);  // the copy would copy its own output again
      Fail(destination);
    } else if (CreateFolderPath(destination)) {
      CopyEntries(source, destination);
    } else {
      Fail(destination);
    }
    return std::move(result_);
  }

 private:
  void CopyEntries(const std::wstring& source, const std::wstring& destination) {
    const bool listed = VisitFolderEntries(source, [&](const FolderEntry& entry) {
      if (entry.IsLink()) return;
      const std::wstring from = EntryPath(source, entry.name);
      const std::wstring to = EntryPath(destination, entry.name);
      if (!entry.IsFolder()) {
        if (!CopyOneFile(from, to)) Fail(to);
      } else if (CreateOneFolder(to) && !IsLink(to)) {
        CopyEntries(from, to);
      } else {
        Fail(to);
      }
    });
    if (!listed) Fail(source);
  }

  // A link already in the destination is not written through: the copy would land in
  // the folder or file it points to. Sets the error that tells so.
  static bool IsLink(const std::wstring& path) {
    const DWORD bits = GetFileAttributesW(path.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES || !(bits & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return true;
  }

  // Copies over an existing file; one that is read-only, hidden or system (which Windows
  // won't overwrite) loses those attributes first.
  static bool CopyOneFile(const std::wstring& from, const std::wstring& to) {
    if (IsLink(to)) return false;
    if (CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0)) return true;
    const DWORD cause = GetLastError();
    constexpr DWORD kProtecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD bits = GetFileAttributesW(to.c_str());
    if (cause == ERROR_ACCESS_DENIED && bits != INVALID_FILE_ATTRIBUTES &&
        !(bits & FILE_ATTRIBUTE_DIRECTORY) && (bits & kProtecting) &&
        SetFileAttributesW(to.c_str(), bits & ~kProtecting)) {
      return CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0) != 0;
    }
    SetLastError(cause);
    return false;
  }

  static bool CreateOneFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    const DWORD cause = GetLastError();
    const DWORD bits = GetFileAttributesW(path.c_str());
    if (bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY)) return true;
    SetLastError(cause);
    return false;
  }

  // Creates the folder and its missing parents.
  static bool CreateFolderPath(const std::wstring& path) {
    if (CreateOneFolder(path)) return true;
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator == 0) return false;
    const std::wstring parent = path.substr(0, separator);
    if (parent.size() == 2 && parent[1] == L':') return false;  // the drive itself is missing
    return CreateFolderPath(parent) && CreateOneFolder(path);
  }

  // Whether `path` is `folder` or lies inside it, compared as full paths without regard
  // to case.
  static bool LiesWithin(const std::wstring& path, const std::wstring& folder) {
    const std::wstring fullPath = FullPath(path);
    std::wstring fullFolder = FullPath(folder);
    if (fullPath.empty() || fullFolder.empty()) return false;
    if (fullFolder.back() != L'\\') fullFolder += L'\\';
    const std::wstring withSeparator = fullPath.back() == L'\\' ? fullPath : fullPath + L'\\';
    return withSeparator.size() >= fullFolder.size() &&
           CompareStringOrdinal(withSeparator.c_str(), static_cast<int>(fullFolder.size()),
                                fullFolder.c_str(), static_cast<int>(fullFolder.size()), TRUE) == CSTR_EQUAL;
  }

  static std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    return full;
  }

  void Fail(const std::wstring& path) {
    if (result_.ok) {
      result_.ok = false;
      result_.failedPath = FromWideText(path);
      result_.error = LastSystemError();
    }
    ++result_.failures;
  }

  FolderCopyResult result_;
};

}  // namespace

std::int64_t FolderSize(const std::string& path) {
  std::int64_t total = 0;
  if (path.empty() || !AddFileSizes(WideFolderPath(path), total)) return -1;
  return total;
}

FolderCopyResult CopyFolder(const std::string& source, const std::string& destination) {
  return FolderCopier().Copy(WideFolderPath(source), WideFolderPath(destination));
}

}  // namespace velkarn::platform
