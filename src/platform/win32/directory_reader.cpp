/*
 * Lists a folder through GetFileInformationByHandleEx on a handle opened for FILE_LIST_DIRECTORY,
 * passing each record to a callback, and builds wide entry and folder paths. The first call
 * restarts the scan, and later calls continue it until the system reports no more files.
 */
#include "platform/win32/directory_reader.h"

#include <vector>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"

namespace velkarn::platform::win32 {

bool VisitFolderEntries(const std::wstring& folder, const std::function<void(const FolderEntry&)>& visit) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
  auto handle = AdoptHandle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) return false;
  // 64 KiB holds several hundred entries; the records need 8-byte alignment.
  std::vector<std::uint64_t> buffer(8192);
  FILE_INFO_BY_HANDLE_CLASS request = FileFullDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(handle.get(), request, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof buffer[0]))) {
    // Only the first call restarts; after it, each call continues where the previous buffer ended.
    request = FileFullDirectoryInfo;
    const auto* record = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(record);
      // FileNameLength is in bytes and the name has no terminator, so it is divided into a
      // character count.
      const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        visit(FolderEntry{name, info->FileAttributes, info->EndOfFile.QuadPart});
      }
      if (info->NextEntryOffset == 0) break;
      record += info->NextEntryOffset;
    }
  }
  // An empty folder without "." and ".." (a drive root) has nothing to restart from.
  const DWORD end = GetLastError();
  // The request still being the restart class means no call ever succeeded, which separates an
  // empty root from a failure partway through.
  return end == ERROR_NO_MORE_FILES || (end == ERROR_FILE_NOT_FOUND && request == FileFullDirectoryRestartInfo);
}

std::wstring EntryPath(const std::wstring& folder, std::wstring_view name) {
  std::wstring path = folder;
  // A separator is added only when missing, e.g. "C:\" + "a" gives "C:\a" and "C:\x" + "a" gives
  // "C:\x\a".
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path += name;
  return path;
}

std::wstring WideFolderPath(const std::string& path) {
  std::wstring wide = ToWideText(path);
  while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  // A bare "D:" names the current folder on D, so it regains its backslash; "D:\\" is trimmed to
  // "D:" and then becomes "D:\".
  if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
  return wide;
}

}  // namespace velkarn::platform::win32
