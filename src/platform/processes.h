#pragma once
// Processes and the top-level windows of processes. Executable names and captions are
// GBK text. No function throws.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkarn::platform {

struct ProcessEntry {
  std::uint32_t id = 0;
  std::string executableName;  // file name as the system lists it, e.g. "AccountServer.exe"
};

// The running processes in snapshot order; nullopt when no snapshot could be taken.
std::optional<std::vector<ProcessEntry>> SnapshotProcesses();

std::uint32_t CurrentProcessId();

// Full path of a running process's program file; empty when the process can't be opened.
std::string ProcessImagePath(std::uint32_t processId);

// Full path of the running program file, e.g. "D:\Velkarn\Velkarn.exe".
std::string CurrentProgramPath();

enum class ProgramWindow { Shown, Hidden };

// Starts a program as a separate process. The program path is passed apart from the
// arguments, so a path with blanks can't be read as another program. Gives the new
// process id, or nullopt when it could not be started. No handle is kept.
std::optional<std::uint32_t> StartProgram(const std::string& programPath,
                                          const std::string& arguments,
                                          const std::string& workingDirectory,
                                          ProgramWindow window = ProgramWindow::Shown);

// Starts a program as StartProgram does and waits for it to end, handling the calling
// thread's window events meanwhile. Gives its exit code, or nullopt when it could not be
// started.
std::optional<std::uint32_t> RunProgramToEnd(const std::string& programPath, const std::string& arguments,
                                             const std::string& workingDirectory,
                                             ProgramWindow window = ProgramWindow::Shown);

// Starts a program through the shell with no parameters in a normal window, as an operator's
// double click would; `workingDirectory` empty leaves it unset, `verb` empty takes the
// shell's default action. Returns at once; false when the shell refused.
bool ShellStart(const std::string& file, const std::string& workingDirectory, const std::string& verb);

// Asks the shell to open a folder, document or web address with its usual program.
// false when the shell refused.
bool OpenWithShell(const std::string& target);

// Ends this program at once with the given exit code: no window asks, nothing is saved.
[[noreturn]] void EndThisProgramNow(std::uint32_t exitCode);

// Ends a process by id with the given exit code; false when it can't be opened or ended.
bool TerminateProcessById(std::uint32_t processId, std::uint32_t exitCode);

// Whether the process of that id still runs: false once it has ended, even while a handle
// keeps it listed. A process that may not be opened counts as running.
bool ProcessIdRunning(std::uint32_t processId);

// Posts WM_CLOSE to each top-level window of the process and returns at once: a program
// that hangs, or shows a question, can't hold the caller. The number of windows posted to.
int PostCloseToWindowsOf(std::uint32_t processId);

// A top-level window of any process; 0 stands for none.
using WindowId = std::uintptr_t;

struct TopLevelWindowState {
  std::uint32_t processId = 0;
  bool visible = false;
  bool hasParentOrOwner = false;
};

// The top-level windows from the top of the window order down.
std::vector<WindowId> TopLevelWindowsInOrder();

// The state of a window; nullopt when the window no longer exists.
std::optional<TopLevelWindowState> QueryTopLevelWindow(WindowId window);

// The window's caption; empty when it has none or is gone.
std::string ReadWindowCaption(WindowId window);

// Handles the window events waiting for the calling thread, then returns.
void HandlePendingWindowEvents();

// Milliseconds of a clock that never goes backwards.
std::uint64_t MonotonicMilliseconds();

}  // namespace velkarn::platform
