#include "platform/update_files.h"

#include <string>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform {
namespace {

constexpr wchar_t kShellFoldersKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The "Cookies" value of the user's shell folders; empty when there is none. A value
// with environment strings is read expanded.
std::wstring CookieFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD bytes = sizeof(folder) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, kShellFoldersKey, L"Cookies", RRF_RT_REG_SZ,
                   nullptr, folder, &bytes) != ERROR_SUCCESS) {
    return {};
  }
  return folder;
}

// True for a name whose extension is ".txt" in any case. The search pattern "*.txt"
// also matches longer extensions such as ".txt1" through their short names.
bool EndsWithTxt(const std::wstring& name) {
  return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".txt") == 0;
}

}  // namespace

std::optional<MovedAwayFile> MoveFileAwayUntilRestart(const std::string& path, std::string_view prefix) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  wchar_t temporary[MAX_PATH];
  if (GetTempFileNameW(folder, ToWideText(prefix).c_str(), 0, temporary) == 0) return std::nullopt;
  if (!MoveFileExW(ToWideText(path).c_str(), temporary, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    const DWORD cause = GetLastError();
    DeleteFileW(temporary);
    SetLastError(cause);
    return std::nullopt;
  }
  MovedAwayFile moved;
  moved.path = FromWideText(temporary);
  moved.deletedAtRestart = MoveFileExW(temporary, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
  return moved;
}

void ClearBrowserCookies() {
  InternetSetOptionW(nullptr, INTERNET_OPTION_END_BROWSER_SESSION, nullptr, 0);
  std::wstring folder = CookieFolder();
  if (folder.empty()) return;
  if (folder.back() != L'\\') folder += L'\\';
  WIN32_FIND_DATAW found;
  const HANDLE first = FindFirstFileW((folder + L"*.txt").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return;
  const win32::UniqueFindHandle search(first);
  do {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    if (!EndsWithTxt(name)) continue;
    const std::wstring file = folder + name;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetFileAttributesW(file.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    DeleteFileW(file.c_str());
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace velkarn::platform
