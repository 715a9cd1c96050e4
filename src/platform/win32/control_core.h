#pragma once
// The Win32 side of every control: its window, the name and 96-DPI bounds it was made
// with, and the notifications its container reflects back to it. A control's window
// carries its object in GWLP_USERDATA, so the container finds the object of the window
// a message came from without searching.

#include <optional>
#include <string>
#include <string_view>

#include "platform/widgets.h"
#include "platform/win32/look_palette.h"
#include "platform/win32/win32_headers.h"

#include <commctrl.h>

namespace velkarn::platform::win32 {

class UiResources;

// What a control needs from the container it sits in.
class Host {
 public:
  virtual HWND ParentWindow() const = 0;
  virtual int Dpi() const = 0;
  virtual UiResources& Ui() const = 0;
  virtual Backdrop Background() const = 0;

 protected:
  ~Host() = default;
};

class ControlCore {
 public:
  ControlCore(const ControlCore&) = delete;
  ControlCore& operator=(const ControlCore&) = delete;
  virtual ~ControlCore() = default;

  virtual Control& Face() = 0;

  // Notifications from the control's window, passed on by its container. OnCommand and
  // OnNotify tell whether they handled the message; OnColor gives the brush to paint
  // with, or nullptr for the system's.
  virtual bool OnCommand(WORD code);
  virtual std::optional<LRESULT> OnNotify(NMHDR& header);
  virtual HBRUSH OnColor(UINT message, HDC dc);

  // The window moved to a monitor of another DPI: place and size again, new font.
  virtual void ApplyDpi();
  // The window and every control in it are destroyed.
  virtual void Detach() { handle_ = nullptr; }
  virtual Control* FindDescendant(std::string_view name);

  HWND Handle() const { return handle_; }
  const std::string& ControlName() const { return name_; }

  static ControlCore* FromHandle(HWND window);

 protected:
  ControlCore(Host& host, const ControlArgs& args);

  // Makes the control's window at its bounds, with the UI font. On failure the handle
  // stays empty and every operation does nothing.
  void MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle, std::string_view text);

  // Where the window goes in its parent, in device pixels: the bounds, scaled.
  virtual RECT Placement() const;

  // The operator can reach the control: on screen, and enabled up to its top window.
  bool Reachable() const;

  // While one lives, the notifications caused by setters don't reach the callbacks.
  class QuietScope {
   public:
    explicit QuietScope(ControlCore& control) : control_(control) { ++control_.quietDepth_; }
    ~QuietScope() { --control_.quietDepth_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

   private:
    ControlCore& control_;
  };
  bool Quiet() const { return quietDepth_ > 0; }

  std::string ReadText() const;
  void WriteText(std::string_view text);
  bool IsShown() const;
  void Show(bool shown);
  bool IsEnabled() const;
  void Enable(bool enabled);
  void TakeFocus();
  bool Focused() const;
  Rect ReadBounds() const;
  int Scaled(int length) const;

  Host& host_;
  HWND handle_ = nullptr;

 private:
  std::string name_;
  Rect bounds_;
  int quietDepth_ = 0;
};

// Implements the common Control operations for a control interface.
template <typename Interface>
class ControlOf : public Interface, public ControlCore {
 public:
  Control& Face() override { return *this; }
  const std::string& Name() const override { return ControlName(); }
  std::string Text() const override { return ReadText(); }
  void SetText(std::string_view text) override { WriteText(text); }
  bool Visible() const override { return IsShown(); }
  void SetVisible(bool visible) override { Show(visible); }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Enable(enabled); }
  void Focus() override { TakeFocus(); }
  bool HasFocus() const override { return Focused(); }
  Rect Bounds() const override { return ReadBounds(); }

 protected:
  ControlOf(Host& host, const ControlArgs& args) : ControlCore(host, args) {}
};

// Calls a copy of the callback, so that a handler which destroys the control's window or
// replaces the callback doesn't pull it from under its own call.
template <typename Callback, typename... Args>
void Notify(const Callback& callback, Args... args) {
  if (!callback) return;
  Callback copy = callback;
  copy(args...);
}

// Sent by a control that takes the focus while its top-level window is hidden; the
// window gives it the focus when it is activated.
inline constexpr UINT kRememberFocus = WM_APP + 2;

// The window's text as GBK, and the reverse.
std::string WindowText(HWND window);
void SetWindowTextGbk(HWND window, std::string_view text);

}  // namespace velkarn::platform::win32
