/*
 * Creates and runs one top-level Win32 window per WindowImpl. The constructor passes `this`
 * through CreateWindowExW, and WindowProc keeps it in the window's user data from WM_NCCREATE
 * until WM_NCDESTROY. OnMessage then handles reflection, background, close requests, timers, focus
 * and DPI. handle_ is non-null exactly while the window exists. OnDestroyed clears it and the
 * other per-window state, then calls onClosed as the very last step, because that callback may
 * delete the object. Sizes are given in 96-DPI units and scaled by dpi_.
 */
#include "platform/win32/window_impl.h"

#include "platform/wide_text.h"
#include "platform/win32/container_messages.h"
#include "platform/win32/control_core.h"
#include "platform/win32/dpi.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/window_class.h"

namespace velkarn::platform::win32 {
namespace {

// Registered once per process by RegisteredClass.
constexpr wchar_t kWindowClass[] = L"VelkarnWindow";

// The rectangle to centre a new window in: its owner, else the work area of the monitor.
RECT CentringArea(HWND window, HWND owner) {
  RECT area{};
  // A hidden owner is not used, so a window owned by an invisible window centres on the monitor.
  if (owner && IsWindowVisible(owner) && GetWindowRect(owner, &area)) return area;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // Falls back to the primary monitor when the window is on none.
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return monitor.rcWork;
  }
  // Last fallback. If this call fails too, the area stays all zeros.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The program's own icon (resource 1 of a shipped program); test programs have none and
// show the system's.
HICON ProgramIcon() {
  if (HICON own = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))) return own;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

// The static is initialized once, on the first call. A failed registration therefore stays 0, and
// every later window fails to open.
ATOM WindowImpl::RegisteredClass() {
  static const ATOM atom =
      RegisterWindowClass(kWindowClass, WindowProc, LoadCursorW(nullptr, IDC_ARROW), ProgramIcon());
  return atom;
}

bool WindowImpl::IsOwnWindow(HWND window) {
  // Compares the class atom, so controls and windows of other classes give false.
  return window && GetClassLongPtrW(window, GCW_ATOM) == RegisteredClass();
}

// The base receives this object as its Host, which supplies the parent handle, DPI, resources and
// backdrop for child controls.
WindowImpl::WindowImpl(std::shared_ptr<UiResources> ui, const WindowArgs& args, HWND owner)
    : ContainerOf(static_cast<Host*>(this)),
      ui_(std::move(ui)),
      name_(args.name),
      clientSize_(args.clientSize) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (args.minimizable) style |= WS_MINIMIZEBOX;
  if (args.resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  const ATOM atom = RegisteredClass();
  // With no class, handle_ stays null: the object exists but IsOpen is false, and the
  // handle-dependent methods return early.
  if (!atom) return;
  // handle_ is set inside this call, at WM_NCCREATE, so the return value is not needed.
  CreateWindowExW(WS_EX_CONTROLPARENT, MAKEINTATOM(atom), ToWideText(args.caption).c_str(), style,
                  CW_USEDEFAULT, CW_USEDEFAULT, args.width, args.height, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!handle_) return;
  // The DPI has to be known before OuterSize scales the requested size.
  dpi_ = DpiOfWindow(handle_);
  const SIZE size = OuterSize(args.width, args.height);
  const RECT area = CentringArea(handle_, owner);
  // Centres the window, e.g. in an area from 0 to 1920 wide, an outer width of 800 gives left = 0
  // + (1920 - 800) / 2 = 560.
  SetWindowPos(handle_, nullptr, area.left + (area.right - area.left - size.cx) / 2,
               area.top + (area.bottom - area.top - size.cy) / 2, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The callbacks are cleared so that the destruction below calls nothing on an object being
// destroyed. EndModal runs before DestroyWindow so the owner is enabled before the window goes.
WindowImpl::~WindowImpl() {
  if (!handle_) return;
  onCloseRequest = nullptr;
  onClosed = nullptr;
  EndModal();
  DestroyWindow(handle_);
}

std::string WindowImpl::Caption() const { return WindowText(handle_); }

void WindowImpl::SetCaption(std::string_view caption) { SetWindowTextGbk(handle_, caption); }

void WindowImpl::SetSize(int width, int height) {
  if (!handle_) return;
  const SIZE size = OuterSize(width, height);
  SetWindowPos(handle_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE WindowImpl::OuterSize(int width, int height) const {
  const int scaledWidth = ScaleToDpi(width, dpi_);
  const int scaledHeight = ScaleToDpi(height, dpi_);
  if (!clientSize_) return SIZE{scaledWidth, scaledHeight};
  return FramedSize(handle_, scaledWidth, scaledHeight, dpi_);
}

Rect WindowImpl::Bounds() const {
  RECT place{};
  if (!handle_ || !GetWindowRect(handle_, &place)) return {};
  return UnscaledRect(place, dpi_);
}

void WindowImpl::Show() {
  if (!handle_) return;
  ShowWindow(handle_, SW_SHOW);
  UpdateWindow(handle_);
}

// WM_NCDESTROY arrives during DestroyWindow, so handle_ is already null when this returns.
void WindowImpl::Close() {
  if (!handle_) return;
  EndModal();
  DestroyWindow(handle_);
}

// Hidden or disabled windows, such as the owner of an open modal window, ignore the request.
// WM_CLOSE is sent so that onCloseRequest can refuse.
void WindowImpl::RequestClose() {
  if (handle_ && IsWindowVisible(handle_) && IsWindowEnabled(handle_)) {
    SendMessageW(handle_, WM_CLOSE, 0, 0);
  }
}

// A menu with the same name replaces the earlier one and destroys it. The lambda reads handle_
// each time it is called, so the menu always sees the current handle.
Menu& WindowImpl::AddMenu(std::string_view name, const std::vector<MenuItem>& items) {
  auto menu = std::make_unique<PopupMenu>(std::string(name), items, [this] { return handle_; });
  PopupMenu& added = *menu;
  menus_.insert_or_assign(std::string(name), std::move(menu));
  return added;
}

Menu* WindowImpl::FindMenu(std::string_view name) {
  const auto found = menus_.find(name);
  return found == menus_.end() ? nullptr : found->second.get();
}

// Ids start at 1, so 0 always means failure. An id is used up even when SetTimer fails.
int WindowImpl::StartTimer(int intervalMs, std::function<void()> tick) {
  if (!handle_ || intervalMs < 0) return 0;
  const UINT_PTR id = nextTimerId_++;
  if (!SetTimer(handle_, id, static_cast<UINT>(intervalMs), nullptr)) return 0;
  timers_[id] = std::move(tick);
  return static_cast<int>(id);
}

// Unknown ids, including 0, are ignored. After the window is gone, only the map entry is dropped.
void WindowImpl::StopTimer(int timerId) {
  const auto found = timers_.find(static_cast<UINT_PTR>(timerId));
  if (found == timers_.end()) return;
  if (handle_) KillTimer(handle_, found->first);
  timers_.erase(found);
}

// A second call while modal is ignored, so ownerWasEnabled_ keeps the state from the first call.
// An owner that was already disabled stays disabled after EndModal.
void WindowImpl::BeginModal() {
  const HWND owner = handle_ ? GetWindow(handle_, GW_OWNER) : nullptr;
  if (!owner || modalOwner_) return;
  modalOwner_ = owner;
  ownerWasEnabled_ = IsWindowEnabled(owner);
  EnableWindow(owner, FALSE);
}

void WindowImpl::EndModal() {
  if (!modalOwner_) return;
  if (ownerWasEnabled_) EnableWindow(modalOwner_, TRUE);
  modalOwner_ = nullptr;
}

// Messages that arrive before WM_NCCREATE, and any after user data was cleared, find no object and
// get default handling.
LRESULT CALLBACK WindowImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(0, [&]() -> LRESULT {
    auto* self = WindowObject<WindowImpl>(window, message, lParam);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) self->handle_ = window;
    if (message == WM_NCDESTROY) {
      // The last message: after onClosed the object may be gone. The wake-up comes after
      // onClosed, so that no loop onClosed might run takes it away from the waiting loop.
      self->OnDestroyed();
      WakeMessageLoop();
      return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
  });
}

LRESULT WindowImpl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Notifications from child controls go to their objects before the window's own handling.
  if (const auto reflected = ReflectToControl(message, wParam, lParam)) return *reflected;
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackdrop(handle_, reinterpret_cast<HDC>(wParam), Background());
      return 1;
    case WM_CLOSE:
      if (onCloseRequest) {
        // A copy is called, so the call still works even if the callback replaces onCloseRequest.
        // A false answer leaves the window open.
        auto ask = onCloseRequest;
        if (!ask()) return 0;
      }
      Close();
      return 0;
    case WM_TIMER: {
      const auto found = timers_.find(wParam);
      if (found == timers_.end()) break;
      // A copy is called because the tick may stop its own timer and erase this map entry.
      auto tick = found->second;
      if (tick) tick();
      return 0;
    }
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    // A child control reports its handle here, so that focus returns to it on the next activation.
    case kRememberFocus:
      lastFocus_ = reinterpret_cast<HWND>(wParam);
      return 0;
    case WM_DPICHANGED: {
      // The high word is the new vertical DPI. lParam points to the rectangle that Windows
      // suggests at that DPI.
      dpi_ = HIWORD(wParam);
      PlaceWindow(handle_, *reinterpret_cast<const RECT*>(lParam));
      children_.ApplyDpi();
      return 0;
    }
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

// Like a dialog: the control that had the focus gets it back when the window is
// activated again, the first control on the first activation.
void WindowImpl::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(handle_, focus)) lastFocus_ = focus;
    return;
  }
  if (lastFocus_ && IsWindow(lastFocus_) && IsChild(handle_, lastFocus_) &&
      IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)) {
    SetFocus(lastFocus_);
  } else if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) {
    SetFocus(first);
  } else {
    SetFocus(handle_);
  }
}

void WindowImpl::OnDestroyed() {
  // Cleared first, so any message after this finds no object.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  handle_ = nullptr;
  modalOwner_ = nullptr;
  timers_.clear();
  children_.Detach();
  // Must come last, because onClosed may destroy this object.
  Notify(onClosed);
}

}  // namespace velkarn::platform::win32
