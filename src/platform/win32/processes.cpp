#include "platform/processes.h"

#include "platform/wide_text.h"
#include "platform/win32/control_core.h"
#include "platform/win32/scoped_handles.h"

#include <shellapi.h>
#include <tlhelp32.h>

namespace velkarn::platform {
namespace {

using win32::AdoptHandle;

std::wstring QuoteArgument(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

std::optional<std::vector<ProcessEntry>> SnapshotProcesses() {
  auto snapshot = AdoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  PROCESSENTRY32W entry;
  entry.dwSize = sizeof entry;
  std::vector<ProcessEntry> processes;
  if (!Process32FirstW(snapshot.get(), &entry)) return processes;
  do {
    processes.push_back({entry.th32ProcessID, FromWideText(entry.szExeFile)});
  } while (Process32NextW(snapshot.get(), &entry));
  return processes;
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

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
  if (!arguments.empty()) commandLine += L" " + ToWideText(arguments);
  const std::wstring directory = ToWideText(workingDirectory);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (window == ProgramWindow::Hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
    return std::nullopt;
  }
  return info;
}

}  // namespace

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

void EndThisProgramNow(std::uint32_t exitCode) { ExitProcess(exitCode); }

bool TerminateProcessById(std::uint32_t processId, std::uint32_t exitCode) {
  auto process = AdoptHandle(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  if (!process) return false;
  if (!TerminateProcess(process.get(), exitCode)) return false;
  WaitForSingleObject(process.get(), 5000);
  return true;
}

namespace {
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<WindowId>*>(list)->push_back(reinterpret_cast<WindowId>(window));
  return TRUE;
}
}  // namespace

std::vector<WindowId> TopLevelWindowsInOrder() {
  std::vector<WindowId> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::optional<TopLevelWindowState> QueryTopLevelWindow(WindowId window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (!IsWindow(hwnd)) return std::nullopt;
  TopLevelWindowState state;
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  state.processId = processId;
  state.visible = IsWindowVisible(hwnd) != 0;
  state.hasParentOrOwner = GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow() ||
                           GetWindow(hwnd, GW_OWNER) != nullptr;
  return state;
}

std::string ReadWindowCaption(WindowId window) {
  return win32::WindowText(reinterpret_cast<HWND>(window));
}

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
