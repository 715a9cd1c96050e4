#pragma once
// What the Win32 window-system tests share: a window system with a shown window, the
// real window handles behind seam objects, and a way to act on a window that a blocking
// call (message box, dialog, menu) opens while it blocks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "platform/window_system.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32::testing {

HWND HandleOf(Control& control);
HWND HandleOf(Window& window);

// The window's text, as the operator reads it.
std::wstring WideText(HWND window);
std::string ClassName(HWND window);

// What an open message box shows: its title, its texts, whether it has an icon, its buttons.
struct ShownBox {
  std::wstring title;
  std::vector<std::wstring> texts;
  bool icon = false;
  std::vector<int> buttons;
};
ShownBox ReadBox(HWND box);

// Lets the window thread handle its messages until `done` holds (at most 10 s).
bool PumpUntil(WindowSystem& system, const std::function<bool()>& done);

// The visible sibling a click at the centre of `control` lands on: `control` itself unless
// another visible child of its parent lies above it there.
HWND ControlAtCentreOf(HWND control);

// The colour on screen at a point of a window's client area.
COLORREF ScreenPixel(HWND window, POINT clientPoint);

// Chinese text drawn with `font` gives distinct glyphs, not missing-glyph boxes.
bool DrawsDistinctGlyphs(HFONT font, const std::wstring& text);

// Watches, while it lives, for a window of `className` of this thread (a message box is
// "#32770", a popup menu "#32768"), and runs `act` on the first one seen. It watches
// with a thread timer, so it acts inside the modal loop of the call that opened it.
// `ready` can hold the action back until the window has filled itself.
class WhenWindowAppears {
 public:
  WhenWindowAppears(std::wstring className, std::function<void(HWND)> act,
                    std::function<bool(HWND)> ready = nullptr);
  // Acts on the windows of `className` that appear one after another, each with the next
  // action; Acted() once all have run.
  WhenWindowAppears(std::wstring className, std::vector<std::function<void(HWND)>> acts);
  ~WhenWindowAppears();
  WhenWindowAppears(const WhenWindowAppears&) = delete;
  WhenWindowAppears& operator=(const WhenWindowAppears&) = delete;
  bool Acted() const;
};

// The path of a program that the build puts beside this test program.
std::wstring ProgramBesideThisOne(const std::wstring& fileName);

// A program started by a test; ended when the test lets go of it while it still runs.
class StartedProgram {
 public:
  // `arguments` follow the quoted program path on the command line as they are.
  StartedProgram(const std::wstring& program, const std::wstring& arguments,
                 const std::wstring& workingDirectory = L"");
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return id_; }
  // The exit code once the program has ended, waiting at most `milliseconds`;
  // nullopt while it still runs.
  std::optional<DWORD> ExitCode(DWORD milliseconds);

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets the windows paint and handle what is queued.
  void Settle() { system_->Pause(50); }

  std::unique_ptr<WindowSystem> system_;
  std::unique_ptr<Window> window_;
};

}  // namespace velkarn::platform::win32::testing
