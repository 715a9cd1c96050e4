#include "deploy/directory_link.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace velkarn::testing {
namespace {

// The mount-point reparse data of a junction (REPARSE_DATA_BUFFER, which MinGW's headers
// leave to the driver kit).
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  bool made = false;
  if (folder != INVALID_HANDLE_VALUE) {
    const std::wstring substitute = L"\\??\\" + target;
    const WORD substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    const WORD printBytes = static_cast<WORD>(target.size() * sizeof(wchar_t));
    const WORD pathBytes = static_cast<WORD>(substituteBytes + printBytes + 2 * sizeof(wchar_t));
    std::vector<unsigned char> data(8 + 8 + pathBytes);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD dataBytes = static_cast<WORD>(8 + pathBytes);
    const WORD offsets[4] = {0, substituteBytes, static_cast<WORD>(substituteBytes + sizeof(wchar_t)), printBytes};
    std::memcpy(&data[0], &tag, 4);
    std::memcpy(&data[4], &dataBytes, 2);
    std::memcpy(&data[8], offsets, sizeof offsets);
    std::memcpy(&data[16], substitute.c_str(), substituteBytes);
    std::memcpy(&data[16 + offsets[2]], target.c_str(), printBytes);
    DWORD returned = 0;
    made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()),
                           nullptr, 0, &returned, nullptr) != 0;
    CloseHandle(folder);
  }
  if (!made) RemoveDirectoryW(link.c_str());
  return made;
}

using UnixFileName = char* (*)(const wchar_t*);

// The host's path of a Windows path under Wine; empty elsewhere.
std::wstring UnixPath(const std::wstring& path) {
  const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixFileName) return {};
  char* unixPath = unixFileName(path.c_str());
  if (!unixPath) return {};
  wchar_t wide[4096];
  const int length = MultiByteToWideChar(CP_UTF8, 0, unixPath, -1, wide, 4096);
  HeapFree(GetProcessHeap(), 0, unixPath);
  return length > 0 ? std::wstring(wide) : std::wstring();
}

// Runs a program of the host through Wine, which starts Unix programs too, and waits
// until `path` exists or not as `exists` says: the process handle of a Unix program
// doesn't wait for it.
bool RunOnHost(const wchar_t* program, std::wstring command, const std::wstring& path, bool exists) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int attempt = 0; attempt < 500; ++attempt) {
    if ((GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == exists) return true;
    Sleep(10);
  }
  return false;
}

bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
  const std::wstring unixLink = UnixPath(link);
  const std::wstring unixTarget = UnixPath(target);
  if (unixLink.empty() || unixTarget.empty()) return false;
  return RunOnHost(L"Z:\\bin\\ln", L"ln -sT \"" + unixTarget + L"\" \"" + unixLink + L"\"", link, true);
}

// Wine removes a Unix link to a folder neither as a folder nor as a file; RemoveDirectoryW
// even removes the folder it points to when that is empty, and leaves the link.
bool RemoveUnixLink(const std::wstring& link) {
  const std::wstring unixLink = UnixPath(link);
  return !unixLink.empty() && RunOnHost(L"Z:\\bin\\rm", L"rm -f \"" + unixLink + L"\"", link, false);
}

}  // namespace

DirectoryLink::DirectoryLink(std::string link, const std::string& target) : link_(std::move(link)) {
  const std::wstring wideLink = platform::ToWideText(link_);
  const std::wstring wideTarget = platform::ToWideText(target);
  if (!MakeJunction(wideLink, wideTarget) && !MakeUnixLink(wideLink, wideTarget)) {
    ADD_FAILURE() << "cannot make a link " << link_;
    return;
  }
  const auto attributes = platform::QueryPathAttributes(link_);
  EXPECT_TRUE(attributes && attributes->directory && attributes->link) << link_ << " is no directory link";
}

DirectoryLink::~DirectoryLink() {
  const std::wstring wide = platform::ToWideText(link_);
  if (!RemoveUnixLink(wide)) RemoveDirectoryW(wide.c_str());
}

}  // namespace velkarn::testing
