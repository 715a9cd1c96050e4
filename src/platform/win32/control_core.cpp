/*
 * Implements the window side shared by all controls: creating the child window with a cycling id,
 * the UI font and a back-pointer in GWLP_USERDATA, and answering the common queries for text,
 * visibility, enablement, focus and bounds from that window. Bounds are kept at 96 DPI, scaled
 * through the host when placed and unscaled when read back. The default handlers claim no command
 * or notification; only static and button colour messages take the host's backdrop and palette
 * text colour.
 */
#include "platform/win32/control_core.h"

#include "platform/wide_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/ui_resources.h"

namespace velkarn::platform::win32 {
namespace {

// Control ids stay clear of the dialog-manager ids IDOK..IDHELP that Enter and Esc send.
constexpr int kFirstControlId = 1000;
constexpr int kLastControlId = 0xEFFF;

int NextControlId() {
  static int next = kFirstControlId;
  const int id = next;
  // Ids run from 1000 to 0xEFFF and then wrap, so 61439 is followed by 1000 and an id repeats
  // after 60,440 controls.
  next = next == kLastControlId ? kFirstControlId : next + 1;
  return id;
}

}  // namespace

std::string WindowText(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // The length is only an upper estimate, so the buffer holds it plus the terminator and is
  // trimmed to what GetWindowTextW actually copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return FromWideText(text);
}

void SetWindowTextGbk(HWND window, std::string_view text) {
  if (window) SetWindowTextW(window, ToWideText(text).c_str());
}

ControlCore::ControlCore(Host& host, const ControlArgs& args)
    : host_(host), name_(args.name), bounds_(args.bounds) {}

bool ControlCore::OnCommand(WORD) { return false; }

std::optional<LRESULT> ControlCore::OnNotify(NMHDR&) { return std::nullopt; }

HBRUSH ControlCore::OnColor(UINT message, HDC dc) {
  // Edit and list-box colour messages get nullptr here and keep the system's colours.
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) return nullptr;
  const Backdrop backdrop = host_.Background();
  SetBkColor(dc, backdrop.color);
  SetTextColor(dc, host_.Ui().Palette().TextColor());
  return backdrop.brush;
}

RECT ControlCore::Placement() const { return ScaledRect(bounds_, host_.Dpi()); }

void ControlCore::ApplyDpi() {
  if (!handle_) return;
  PlaceWindow(handle_, Placement());
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Ui().Font(host_.Dpi())), TRUE);
}

Control* ControlCore::FindDescendant(std::string_view) { return nullptr; }

ControlCore* ControlCore::FromHandle(HWND window) {
  // Reads back the pointer MakeWindow stored; a window whose user data was never set gives
  // nullptr.
  return window ? reinterpret_cast<ControlCore*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

void ControlCore::MakeWindow(const wchar_t* className, DWORD style, DWORD exStyle,
                             std::string_view text) {
  const int dpi = host_.Dpi();
  const RECT place = Placement();
  handle_ = CreateWindowExW(exStyle, className, ToWideText(text).c_str(),
                            style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.left,
                            place.top, place.right - place.left, place.bottom - place.top,
                            host_.ParentWindow(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                            GetModuleHandleW(nullptr), nullptr);
  if (!handle_) return;
  // Set only after CreateWindowExW returns, so messages sent during creation reach the container
  // before the window has an object.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // FALSE skips the redraw for the new window; ApplyDpi passes TRUE because its window is already
  // on screen.
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Ui().Font(dpi)), FALSE);
}

bool ControlCore::Reachable() const {
  // IsWindowVisible is already false when any ancestor is hidden, so only enablement needs the
  // walk below.
  if (!handle_ || !IsWindowVisible(handle_)) return false;
  // Walks up while the window is a child, checking the first top-level window too; a disabled
  // ancestor makes the control unreachable.
  for (HWND window = handle_; window; window = GetAncestor(window, GA_PARENT)) {
    if (!IsWindowEnabled(window)) return false;
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

std::string ControlCore::ReadText() const { return WindowText(handle_); }

void ControlCore::WriteText(std::string_view text) {
  // QuietScope marks the change as the program's own, so the notifications it causes don't reach
  // the callbacks.
  QuietScope quiet(*this);
  SetWindowTextGbk(handle_, text);
}

bool ControlCore::IsShown() const {
  // Reads the window's own WS_VISIBLE flag, so a control inside a hidden parent still counts as
  // shown, unlike Reachable.
  return handle_ && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ControlCore::Show(bool shown) {
  // SW_SHOWNA shows the window without activating it.
  if (handle_) ShowWindow(handle_, shown ? SW_SHOWNA : SW_HIDE);
}

bool ControlCore::IsEnabled() const { return handle_ && IsWindowEnabled(handle_); }

void ControlCore::Enable(bool enabled) {
  if (handle_) EnableWindow(handle_, enabled);
}

void ControlCore::TakeFocus() {
  if (!handle_) return;
  const HWND root = GetAncestor(handle_, GA_ROOT);
  if (root && !IsWindowVisible(root)) {
    // While the top window is hidden, the handle is passed to it instead of calling SetFocus now.
    SendMessageW(root, kRememberFocus, reinterpret_cast<WPARAM>(handle_), 0);
    return;
  }
  SetFocus(handle_);
}

bool ControlCore::Focused() const {
  const HWND focus = GetFocus();
  // Also true when the focus is in a child of the control, such as a combo box's edit field.
  return handle_ && focus && (focus == handle_ || IsChild(handle_, focus));
}

Rect ControlCore::ReadBounds() const {
  RECT place;
  // Without a window the creation bounds come back as given; otherwise the screen rectangle's two
  // corners are mapped into the parent's client area and unscaled, e.g. a width of 150 at 144 DPI
  // gives 100.
  if (!handle_ || !GetWindowRect(handle_, &place)) return bounds_;
  MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&place), 2);
  return UnscaledRect(place, host_.Dpi());
}

int ControlCore::Scaled(int length) const { return ScaleToDpi(length, host_.Dpi()); }

}  // namespace velkarn::platform::win32
