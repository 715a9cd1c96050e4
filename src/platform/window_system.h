#pragma once
// Top-level windows, message boxes, dialogs, pauses and the window thread, as one
// interface with two implementations: Win32 for the product and an in-memory window
// system for tests (pauses there run in virtual time and every message box is recorded).

// Only the windows (gui/), the window systems (platform/) and their tests see this
// interface: an operation takes values and gives a result, and its build target stops
// compiling when it reaches for a window (docs/architecture.md).
#ifndef VELKARN_WINDOW_CODE
#error "the window interface is for gui/ and platform/ only"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets.h"

namespace velkarn::platform {

// The five forms of the console's message boxes.
enum class MessageForm {
  Plain,        // OK, no icon
  Error,        // OK, error icon
  Information,  // OK, information icon
  YesNo,        // question icon, Yes and No
  ErrorYesNo,   // error icon, Yes and No
  OkCancel,     // question icon, OK and Cancel
};

enum class MessageAnswer { Ok, Cancel, Yes, No };

// The title of a message box that has none of its own.
inline constexpr std::string_view kDefaultMessageTitle = "信息：";

struct MessageBoxArgs {
  std::string text;
  std::string title;  // empty: kDefaultMessageTitle
  MessageForm form = MessageForm::Plain;
};

struct WindowArgs {
  std::string name;
  std::string caption;
  int width = 0;   // outer size in 96-DPI pixels, frame included (but see clientSize)
  int height = 0;
  bool resizable = false;
  bool minimizable = true;
  // The size is that of the area inside the frame, for windows whose controls are placed
  // up to their full height or width: a frame's size differs between systems and looks.
  bool clientSize = false;
};

class Window : public Container {
 public:
  // The operator asks to close the window (close box, Alt+F4): return false to keep it.
  std::function<bool()> onCloseRequest;
  // The window is gone, by Close() or by an accepted close request.
  std::function<void()> onClosed;

  virtual const std::string& Name() const = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  // The size in the meaning the window was made with: the area inside the frame for a
  // window made with WindowArgs::clientSize, else the outer size.
  virtual void SetSize(int width, int height) = 0;
  // The outer rectangle, frame included.
  virtual Rect Bounds() const = 0;
  virtual void Show() = 0;
  virtual bool IsOpen() const = 0;
  // Closes the window without asking.
  virtual void Close() = 0;
  // What the operator's close box does: asks onCloseRequest, then closes.
  virtual void RequestClose() = 0;

  virtual Menu& AddMenu(std::string_view name, const std::vector<MenuItem>& items) = 0;
  virtual Menu* FindMenu(std::string_view name) = 0;

  // A timer of the window, calling `tick` on the window's thread every `intervalMs`.
  virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(int timerId) = 0;
};

struct OpenFileArgs {
  std::string title;
  std::string fileName;      // proposed name
  std::string filterText;    // shown text, e.g. "服务器列表文件(Server.dat)"
  std::string filterPattern;  // e.g. "Server.dat"
  std::string initialFolder;
};

// The console's two looks, switched at any time for all windows.
enum class Look { Classic, Tinted };

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Owned windows stay above their owner and close with it.
  virtual std::unique_ptr<Window> MakeWindow(const WindowArgs& args, Window* owner) = 0;
  // Shows the window and blocks its owner until it closes.
  virtual void RunModal(Window& window) = 0;
  // Handles events until `main` is closed.
  virtual void RunEventLoop(Window& main) = 0;

  virtual MessageAnswer ShowMessage(const MessageBoxArgs& args, Window* owner) = 0;
  // A box that closes itself when it stays unanswered for `timeoutMs`: nullopt then.
  virtual std::optional<MessageAnswer> ShowTimedMessage(const MessageBoxArgs& args, Window* owner,
                                                        int timeoutMs) = 0;

  virtual std::optional<std::string> ChooseFileToOpen(const OpenFileArgs& args,
                                                      Window* owner) = 0;
  // The folder browser; with `includeFiles` files can be chosen too.
  virtual std::optional<std::string> ChooseFolder(std::string_view title, bool includeFiles,
                                                  Window* owner) = 0;

  // Waits while the windows keep handling their events.
  virtual void Pause(int milliseconds) = 0;
  virtual std::uint64_t NowMs() const = 0;
  // Runs `work` on the window's thread: at once when called there, else soon after.
  virtual void RunOnWindowThread(std::function<void()> work) = 0;

  virtual void SetLook(Look look) = 0;
  virtual Look CurrentLook() const = 0;
};

}  // namespace velkarn::platform
