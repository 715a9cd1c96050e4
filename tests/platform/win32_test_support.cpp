/*
 * Reads real Win32 state for the tests (window text and class names, what a message box shows,
 * screen pixels, drawn glyphs) and starts and ends other programs. WhenWindowAppears and the
 * LookForWindow timer callback share one thread_local Watch. The constructor fills the Watch and
 * starts a 50 ms thread timer, each tick gives the next action to a newly found window of the
 * class, and the destructor kills the timer. Thread timer ticks come through whatever message loop
 * runs, so they reach the modal loop that a test is blocked in.
 */
#include "win32_test_support.h"

#include <deque>
#include <set>
#include <vector>

#include "platform/win32/control_core.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_impl.h"

namespace velkarn::platform::win32::testing {
namespace {

struct Watch {
  std::wstring className;
  std::deque<std::function<void(HWND)>> acts;  // one for each window in turn
  std::function<bool(HWND)> ready;
  UINT_PTR timer = 0;
  // Set once the queue empties; later ticks then return at once.
  bool acted = false;
  HWND last = nullptr;  // the window acted on before, until it is gone
};

thread_local std::unique_ptr<Watch> activeWatch;

// Returning FALSE stops EnumThreadWindows at the first visible match.
BOOL CALLBACK FindOfClass(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<std::pair<const std::wstring*, HWND>*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (*found.first == name && IsWindowVisible(window)) {
    found.second = window;
    return FALSE;
  }
  return TRUE;
}

// The thread's own windows are searched first, then any top-level window of the class. A window
// equal to `last` that still exists is skipped, so one box is not given two actions.
void CALLBACK LookForWindow(HWND, UINT, UINT_PTR, DWORD) {
  Watch* watch = activeWatch.get();
  if (!watch || watch->acted) return;
  std::pair<const std::wstring*, HWND> found{&watch->className, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindOfClass, reinterpret_cast<LPARAM>(&found));
  if (!found.second) found.second = FindWindowW(watch->className.c_str(), nullptr);
  if (!found.second || (found.second == watch->last && IsWindow(watch->last))) return;
  if (watch->ready && !watch->ready(found.second)) return;
  // State changes before `act` runs, so a tick that arrives while `act` pumps messages sees this
  // window as already handled.
  watch->last = found.second;
  const std::function<void(HWND)> act = std::move(watch->acts.front());
  watch->acts.pop_front();
  if (watch->acts.empty()) {
    watch->acted = true;
    KillTimer(nullptr, watch->timer);
  }
  act(found.second);
}

BOOL CALLBACK ReadChild(HWND child, LPARAM data) {
  auto& box = *reinterpret_cast<ShownBox*>(data);
  if (!IsWindowVisible(child)) return TRUE;
  const std::string type = ClassName(child);
  if (type == "Static") {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      // An icon static counts only if it actually holds an icon.
      box.icon = box.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (!WideText(child).empty()) {
      box.texts.push_back(WideText(child));
    }
  }
  return TRUE;
}

}  // namespace

// Buttons come in the fixed order IDOK, IDCANCEL, IDYES, IDNO, whatever their places on screen;
// hidden ones are left out.
ShownBox ReadBox(HWND box) {
  ShownBox shown;
  shown.title = WideText(box);
  EnumChildWindows(box, ReadChild, reinterpret_cast<LPARAM>(&shown));
  for (int button : {IDOK, IDCANCEL, IDYES, IDNO}) {
    if (HWND item = GetDlgItem(box, button); item && IsWindowVisible(item)) shown.buttons.push_back(button);
  }
  return shown;
}

HWND HandleOf(Control& control) {
  auto* core = dynamic_cast<ControlCore*>(&control);
  return core ? core->Handle() : nullptr;
}

HWND HandleOf(Window& window) {
  auto* own = dynamic_cast<WindowImpl*>(&window);
  return own ? own->Handle() : nullptr;
}

// Example: a 2-character caption gives a 3-wide buffer for the terminator, then the string is cut
// to the count actually copied; a failed read gives an empty string.
std::wstring WideText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

std::string ClassName(HWND window) {
  char name[64] = {};
  wchar_t wide[64] = {};
  GetClassNameW(window, wide, 64);
  // Each unit is narrowed to char, which keeps ASCII names such as "Static" as they are; at most
  // 63 are copied, so `name` stays terminated.
  for (int i = 0; i < 63 && wide[i]; ++i) name[i] = static_cast<char>(wide[i]);
  return name;
}

// A `done` that already holds returns true at once; otherwise it is rechecked every 20 ms for
// 10000 ms of the system's clock.
bool PumpUntil(WindowSystem& system, const std::function<bool()>& done) {
  const std::uint64_t end = system.NowMs() + 10000;
  while (!done()) {
    if (system.NowMs() > end) return false;
    system.Pause(20);
  }
  return true;
}

HWND ControlAtCentreOf(HWND control) {
  RECT bounds{};
  GetWindowRect(control, &bounds);
  const HWND parent = GetParent(control);
  // Example: screen left 100 and right 180 give x 140, which is then moved into the parent's
  // client coordinates.
  POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  ScreenToClient(parent, &centre);
  return ChildWindowFromPointEx(parent, centre, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

// The point is read from the screen rather than from the window, so whatever lies on top of the
// window there is what comes back.
COLORREF ScreenPixel(HWND window, POINT clientPoint) {
  ClientToScreen(window, &clientPoint);
  WindowDc screen(nullptr);
  return GetPixel(screen.get(), clientPoint.x, clientPoint.y);
}

// Each character is drawn black on white in its own 32×32 bitmap. Identical images, such as one
// missing-glyph box, collapse into a single entry in the set, so the counts match only if every
// character looks different. A repeated character in `text` also gives false.
bool DrawsDistinctGlyphs(HFONT font, const std::wstring& text) {
  WindowDc screen(nullptr);
  UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  constexpr int kSize = 32;
  std::set<std::vector<COLORREF>> shapes;
  for (wchar_t character : text) {
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), kSize, kSize));
    // The selections end before `bitmap` does, taking it out of the DC before it is deleted at the
    // end of each pass.
    SelectedObject selectedBitmap(memory.get(), bitmap.get());
    SelectedObject selectedFont(memory.get(), font);
    RECT all{0, 0, kSize, kSize};
    FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory.get(), RGB(0, 0, 0));
    SetBkMode(memory.get(), TRANSPARENT);
    TextOutW(memory.get(), 2, 2, &character, 1);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) pixels.push_back(GetPixel(memory.get(), x, y));
    }
    shapes.insert(std::move(pixels));
  }
  return shapes.size() == text.size();
}

WhenWindowAppears::WhenWindowAppears(std::wstring className, std::function<void(HWND)> act,
                                     std::function<bool(HWND)> ready) {
  activeWatch = std::make_unique<Watch>(Watch{std::move(className), {std::move(act)}, std::move(ready)});
  activeWatch->timer = SetTimer(nullptr, 0, 50, LookForWindow);
}

WhenWindowAppears::WhenWindowAppears(std::wstring className, std::vector<std::function<void(HWND)>> acts) {
  activeWatch = std::make_unique<Watch>(Watch{std::move(className), {acts.begin(), acts.end()}, nullptr});
  activeWatch->timer = SetTimer(nullptr, 0, 50, LookForWindow);
}

// The timer is killed before the watch goes, so no tick reads freed state.
WhenWindowAppears::~WhenWindowAppears() {
  KillTimer(nullptr, activeWatch->timer);
  activeWatch.reset();
}

bool WhenWindowAppears::Acted() const { return activeWatch && activeWatch->acted; }

std::wstring ProgramBesideThisOne(const std::wstring& fileName) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, length);
  // With no backslash in the path, npos + 1 wraps to 0, leaving just `fileName`.
  program.resize(program.find_last_of(L'\\') + 1);
  return program + fileName;
}

StartedProgram::StartedProgram(const std::wstring& program, const std::wstring& arguments,
                               const std::wstring& workingDirectory) {
  // Quoting keeps a path with blanks as one argument; CreateProcessW may write into the command
  // line, so it gets a mutable buffer.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                      &started)) {
    // On failure Started() is false and Id() is 0.
    return;
  }
  CloseHandle(started.hThread);
  process_.reset(started.hProcess);
  id_ = started.dwProcessId;
}

StartedProgram::~StartedProgram() {
  // A zero wait that times out means the program still runs; it is then ended with code 1 and
  // awaited for up to 5 s.
  if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

std::optional<DWORD> StartedProgram::ExitCode(DWORD milliseconds) {
  DWORD code = 0;
  if (!process_ || WaitForSingleObject(process_.get(), milliseconds) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process_.get(), &code)) {
    return std::nullopt;
  }
  return code;
}

void Win32Test::SetUp() {
  system_ = MakeWin32WindowSystem();
  WindowArgs args;
  args.name = "测试窗口";
  args.caption = "测试窗口 Velkarn";
  args.width = 640;
  args.height = 480;
  window_ = system_->MakeWindow(args, nullptr);
  window_->Show();
  Settle();
}

void Win32Test::TearDown() {
  // The window goes before the system that made it.
  window_.reset();
  system_.reset();
}

}  // namespace velkarn::platform::win32::testing
