#pragma once
// Reads a folder's entries straight from the folder's handle, several hundred to a call,
// with their attributes and sizes, as wide text (so names GBK lacks are still found).
// Under Wine, walking a tree of 5,000 files this way took 0.6-1.0x the time of
// FindFirstFileExW, which also works out 8.3 names nobody asks for here.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

struct FolderEntry {
  std::wstring_view name;  // name only; valid during the visit
  DWORD attributes = 0;
  std::int64_t size = 0;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Calls `visit` for every entry of the folder except "." and "..". The folder itself is
// opened even when it is a link. false when the folder can't be opened or the listing
// stops early; GetLastError() then tells why.
bool VisitFolderEntries(const std::wstring& folder, const std::function<void(const FolderEntry&)>& visit);

// The path of an entry of `folder` (which may end with "\", as a drive root does).
std::wstring EntryPath(const std::wstring& folder, std::wstring_view name);

// The wide path of a folder named in GBK without its trailing separators; a drive root
// keeps its "\" ("D:" and "D:\" both give "D:\").
std::wstring WideFolderPath(const std::string& path);

}  // namespace velkarn::platform::win32
