/*
 * Wraps Win32 process, window and message calls for the platform layer: listing processes,
 * starting programs, reading image paths, ending processes, testing whether one runs, listing
 * top-level windows and pumping the thread's messages. StartProgram and RunProgramToEnd share
 * CreateProgramProcess; the first closes both returned handles at once, while the second keeps the
 * process handle and waits on it, calling HandlePendingWindowEvents so the caller's own windows
 * keep answering. Process handles are held through AdoptHandle, so every early return closes them.
 * SnapshotProcesses keeps its query buffer per thread between calls.
 */
#include "platform/processes.h"

#include "platform/wide_text.h"
#include "platform/win32/control_core.h"
#include "platform/win32/scoped_handles.h"

#include <shellapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>

namespace velkarn::platform {
namespace {

using win32::AdoptHandle;

// STATUS_INFO_LENGTH_MISMATCH: the buffer is too small for the list.
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

// Wraps the text in double quotes as it stands, so a path such as C:\Program Files\a.exe stays one
// argument.
std::wstring QuoteArgument(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

// One query of the system's process list. Wine answers it in one call to its server,
// several times faster than a Toolhelp snapshot, which walks the same list again.
std::optional<std::vector<ProcessEntry>> SnapshotProcesses() {
  // Kept per thread and between calls, so it only grows; it starts at 256 KiB, and threads never
  // share one.
  thread_local std::vector<std::byte> buffer(256 * 1024);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(),
                                                     static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      // Doubles the larger of the reported need and the current size, leaving room for processes
      // started before the retry; a need of 300 000 bytes with 262 144 held gives 600 000.
      buffer.resize(std::max<std::size_t>(needed, buffer.size()) * 2);
      continue;
    }
    // Negative NTSTATUS values are errors; success and informational codes are zero or above.
    if (status < 0) return std::nullopt;
    break;
  }
  std::vector<ProcessEntry> processes;
  for (std::size_t offset = 0;;) {
    // Entries are chained inside the buffer by NextEntryOffset, starting at offset 0.
    const auto& process = *reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    // The length is in bytes, hence the division; an entry without a name buffer gets an empty
    // name.
    const std::wstring_view name(process.ImageName.Buffer ? process.ImageName.Buffer : L"",
                                 process.ImageName.Length / sizeof(wchar_t));
    // The id comes as a pointer-sized HANDLE value and is narrowed to 32 bits.
    processes.push_back({static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(process.UniqueProcessId)),
                         FromWideText(name)});
    // A zero offset marks the last entry, so the list always holds at least the first one.
    if (process.NextEntryOffset == 0) return processes;
    offset += process.NextEntryOffset;
  }
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

// Returns an empty string when the process can't be opened or its name can't be read; the limited
// query right is enough for the name.
std::string ProcessImagePath(std::uint32_t processId) {
  const auto process = AdoptHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(path.size());
    // On success `size` holds the characters written, without the terminator, so the resize trims
    // the unused tail.
    if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
      path.resize(size);
      return FromWideText(path);
    }
    // Only a too-small buffer is retried, doubling from MAX_PATH until 32768 characters; any other
    // error gives an empty string.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// GetModuleFileNameW returns the full buffer size when it truncates, so only a count below the
// size means the path fit; a 260-character buffer returning 260 retries with 520.
std::string CurrentProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return FromWideText(path);
    }
    path.resize(path.size() * 2);
  }
}

namespace {

// Creates the process; the caller closes both handles.
std::optional<PROCESS_INFORMATION> CreateProgramProcess(const std::string& programPath, const std::string& arguments,
                                                        const std::string& workingDirectory, ProgramWindow window) {
  const std::wstring program = ToWideText(programPath);
  // The command line repeats the program quoted, as programs expect in argv[0].
  std::wstring commandLine = QuoteArgument(program);
  // The arguments follow verbatim after one space; the caller quotes any that hold spaces.
  if (!arguments.empty()) commandLine += L" " + ToWideText(arguments);
  const std::wstring directory = ToWideText(workingDirectory);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Only Hidden sets a show flag; otherwise the started program chooses how its window first
  // appears.
  if (window == ProgramWindow::Hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  PROCESS_INFORMATION info{};
  // No handles are inherited, no creation flags are given and the caller's environment is used; an
  // empty directory leaves the caller's current folder.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
    return std::nullopt;
  }
  return info;
}

}  // namespace

// Returns only the id; no handle is kept, so the process isn't held open after this returns.
std::optional<std::uint32_t> StartProgram(const std::string& programPath,
                                          const std::string& arguments,
                                          const std::string& workingDirectory, ProgramWindow window) {
  const auto info = CreateProgramProcess(programPath, arguments, workingDirectory, window);
  if (!info) return std::nullopt;
  CloseHandle(info->hThread);
  CloseHandle(info->hProcess);
  return info->dwProcessId;
}

std::optional<std::uint32_t> RunProgramToEnd(const std::string& programPath, const std::string& arguments,
                                             const std::string& workingDirectory, ProgramWindow window) {
  const auto info = CreateProgramProcess(programPath, arguments, workingDirectory, window);
  if (!info) return std::nullopt;
  CloseHandle(info->hThread);
  const auto process = AdoptHandle(info->hProcess);
  HANDLE waited = process.get();
  // WAIT_OBJECT_0 + 1 means input is queued for this thread; the process ending, or any other
  // result, leaves the loop.
  while (MsgWaitForMultipleObjects(1, &waited, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    HandlePendingWindowEvents();
  }
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.get(), &exitCode)) return std::nullopt;
  return exitCode;
}

bool ShellStart(const std::string& file, const std::string& workingDirectory, const std::string& verb) {
  const std::wstring wideFile = ToWideText(file);
  const std::wstring wideDirectory = ToWideText(workingDirectory);
  const std::wstring wideVerb = ToWideText(verb);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = wideVerb.empty() ? nullptr : wideVerb.c_str();
  info.lpFile = wideFile.c_str();
  info.lpDirectory = wideDirectory.empty() ? nullptr : wideDirectory.c_str();
  info.nShow = SW_SHOWNORMAL;
  return !wideFile.empty() && ShellExecuteExW(&info);
}

bool OpenWithShell(const std::string& target) {
  const std::wstring wide = ToWideText(target);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  info.nShow = SW_SHOWNORMAL;
  return !wide.empty() && ShellExecuteExW(&info);
}

// Ends the process at once; the call never returns.
void EndThisProgramNow(std::uint32_t exitCode) { ExitProcess(exitCode); }

// Returns true once termination is requested, even when the process hasn't ended within the
// 5-second wait.
bool TerminateProcessById(std::uint32_t processId, std::uint32_t exitCode) {
  auto process = AdoptHandle(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  if (!process) return false;
  if (!TerminateProcess(process.get(), exitCode)) return false;
  WaitForSingleObject(process.get(), 5000);
  return true;
}

bool ProcessIdRunning(std::uint32_t processId) {
  auto process = AdoptHandle(OpenProcess(SYNCHRONIZE, FALSE, processId));
  // A denied open means the process exists but can't be opened, so it counts as running; any other
  // failure, such as an unknown id, counts as not running.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  // A zero timeout only tests the state: the handle is signalled once the process has ended.
  return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

namespace {
// `list` is the vector passed by TopLevelWindowsInOrder; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<WindowId>*>(list)->push_back(reinterpret_cast<WindowId>(window));
  return TRUE;
}
}  // namespace

// EnumWindows visits top-level windows in Z order, topmost first.
std::vector<WindowId> TopLevelWindowsInOrder() {
  std::vector<WindowId> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Posts WM_CLOSE without waiting for any window to close and counts only the posts that succeed; a
// process with no top-level windows gives 0.
int PostCloseToWindowsOf(std::uint32_t processId) {
  int posted = 0;
  for (const WindowId window : TopLevelWindowsInOrder()) {
    HWND hwnd = reinterpret_cast<HWND>(window);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == processId && PostMessageW(hwnd, WM_CLOSE, 0, 0)) ++posted;
  }
  return posted;
}

std::optional<TopLevelWindowState> QueryTopLevelWindow(WindowId window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (!IsWindow(hwnd)) return std::nullopt;
  TopLevelWindowState state;
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  state.processId = processId;
  state.visible = IsWindowVisible(hwnd) != 0;
  // True when the window's parent isn't the desktop or it has an owner window.
  state.hasParentOrOwner = GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow() ||
                           GetWindow(hwnd, GW_OWNER) != nullptr;
  return state;
}

std::string ReadWindowCaption(WindowId window) {
  return win32::WindowText(reinterpret_cast<HWND>(window));
}

// Handles every message already queued for this thread and returns without blocking.
void HandlePendingWindowEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Leave the quit request for the event loop that owns it.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::uint64_t MonotonicMilliseconds() { return GetTickCount64(); }

}  // namespace velkarn::platform
