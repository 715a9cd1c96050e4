#include "platform/writer_temporaries.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"
#include "platform/win32/writer_temporaries.h"

namespace velkarn::platform {
namespace {

constexpr std::string_view kMarker = ".~";
constexpr std::string_view kSuffixes[] = {".part", ".tmp"};

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id in a temporary file's name.
std::optional<std::uint32_t> WriterProcessId(std::string_view name) {
  std::string_view rest;
  for (std::string_view suffix : kSuffixes) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) rest = name.substr(0, name.size() - suffix.size());
  }
  const std::size_t marker = rest.rfind(kMarker);
  // The target's own name comes first: a temporary file is never a bare marker.
  if (rest.empty() || marker == std::string_view::npos || marker == 0) return std::nullopt;
  const std::string_view numbers = rest.substr(marker + kMarker.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) || !AllDigits(numbers.substr(dash + 1))) {
    return std::nullopt;
  }
  const std::uint64_t id = std::stoull(std::string(numbers.substr(0, dash)));
  if (id > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

// False only when no process of that id exists: one that can't be opened for lack of
// rights still runs.
bool ProcessRuns(std::uint32_t id) {
  const auto process = win32::AdoptHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return !GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

// Deletes the leftovers of writers that no longer run. A file still open in another
// program (a writer whose process id came back) fails to delete and stays.
void RemoveLeftoversIn(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const std::wstring pattern = folder + L"\\*.~*";
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  const DWORD self = GetCurrentProcessId();
  do {
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const auto writer = WriterProcessId(FromWideText(data.cFileName));
    if (!writer || *writer == self || ProcessRuns(*writer)) continue;
    DeleteFileW((folder + L"\\" + data.cFileName).c_str());
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// Each folder is cleaned once per run: later writes there pay nothing.
void RemoveLeftoversOnce(const std::wstring& folder) {
  static std::mutex mutex;
  static std::set<std::wstring> cleaned;
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(folder).second) return;
  }
  RemoveLeftoversIn(folder);
}

}  // namespace

bool IsWriterTemporaryName(std::string_view fileName) { return WriterProcessId(fileName).has_value(); }

namespace win32 {

std::wstring NewTemporaryNameBeside(const std::wstring& target, std::wstring_view suffix) {
  const std::size_t slash = target.find_last_of(L"\\/");
  if (slash != std::wstring::npos) RemoveLeftoversOnce(target.substr(0, slash));
  static LONG counter = 0;
  return target + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(InterlockedIncrement(&counter)) + std::wstring(suffix);
}

}  // namespace win32
}  // namespace velkarn::platform
