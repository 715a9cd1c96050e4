// Stands in for the new version of the console in the self-update tests: it notes that
// it was started by writing its own path (GBK) into "started.txt" beside itself, and ends.

#include <string>

#include "platform/win32/win32_headers.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring log(path, length);
  log.resize(log.find_last_of(L"\\/") + 1);
  log += L"started.txt";
  char gbk[4 * MAX_PATH] = {};
  const int bytes = WideCharToMultiByte(936, 0, path, static_cast<int>(length), gbk, sizeof gbk, nullptr, nullptr);
  const HANDLE file = CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, gbk, static_cast<DWORD>(bytes), &written, nullptr);
  CloseHandle(file);
  return 0;
}
