// The web browser: a pane that hosts the system's browser control through atl.dll's
// "AtlAxWin" window class, which makes the control named by its window text (an address
// gives a browser showing it). atl.dll is loaded at run time; where it or the browser
// engine is missing (Wine without its HTML engine) the pane stays empty.

#include "platform/wide_text.h"
#include "platform/win32/controls.h"
#include "platform/win32/window_class.h"

namespace velkarn::platform::win32 {
namespace {

constexpr wchar_t kBrowserPaneClass[] = L"VelkarnBrowserPane";

bool ActiveXHostReady() {
  static const bool ready = [] {
    HMODULE atl = LoadLibraryExW(L"atl.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!atl) return false;
    using AtlAxWinInitFunction = BOOL(WINAPI*)();
    const auto init = reinterpret_cast<AtlAxWinInitFunction>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    return init && init();
  }();
  return ready;
}

LRESULT CALLBACK BrowserPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    if (HWND browser = GetWindow(window, GW_CHILD)) {
      MoveWindow(browser, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* BrowserPaneClass() {
  static const ATOM registered = RegisterWindowClass(kBrowserPaneClass, BrowserPaneProc,
                                                     LoadCursorW(nullptr, IDC_ARROW), nullptr,
                                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  (void)registered;
  return kBrowserPaneClass;
}

class WebBrowserControl final : public ControlOf<WebBrowser> {
 public:
  WebBrowserControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    MakeWindow(BrowserPaneClass(), WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, "");
  }

  void Navigate(std::string_view address) override {
    address_ = address;
    if (!handle_) return;
    if (HWND previous = GetWindow(handle_, GW_CHILD)) DestroyWindow(previous);
    if (address_.empty() || !ActiveXHostReady()) return;
    RECT client;
    GetClientRect(handle_, &client);
    CreateWindowExW(0, L"AtlAxWin", ToWideText(address_).c_str(), WS_CHILD | WS_VISIBLE, 0, 0,
                    client.right, client.bottom, handle_, nullptr, GetModuleHandleW(nullptr),
                    nullptr);
  }

  std::string Address() const override { return address_; }

  // The pane's window text is no page content; the address stands for it.
  std::string Text() const override { return address_; }
  void SetText(std::string_view text) override { Navigate(text); }

 private:
  std::string address_;
};

}  // namespace

std::unique_ptr<ControlCore> MakeWebBrowser(Host& host, const ControlArgs& args) {
  return std::make_unique<WebBrowserControl>(host, args);
}

}  // namespace velkarn::platform::win32
