// Page controls: a tab control whose pages are child windows of it, one per tab, laid
// over the tab body. Each page is a container of its own; showing a page shows its
// controls. In the classic look a page paints the colour of the tab body (white under a
// visual style, not the window's grey), so controls on a page blend with it.

#include "platform/wide_text.h"
#include "platform/win32/child_controls.h"
#include "platform/win32/container_messages.h"
#include "platform/win32/controls.h"
#include "platform/win32/dpi.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/ui_resources.h"
#include "platform/win32/window_class.h"

namespace velkarn::platform::win32 {
namespace {

constexpr wchar_t kPageClass[] = L"VelkarnPage";

class PageControlImpl;

// One page of a tab control. It is a child window of the tab laid over the tab's body, and it is
// the Host of its own controls. Their DPI and UI resources come from the page control's host, and
// their background is the page backdrop. A page made without a tab gets no window.
class TabPage final : public ContainerOf<Container>, private Host {
 public:
  TabPage(PageControlImpl& owner, HWND tab, const RECT& place);
  ~TabPage() override = default;

  HWND Pane() const { return pane_; }
  void Place(const RECT& place) const;
  void ApplyDpi() { children_.ApplyDpi(); }
  // The children let go first, then the handle is dropped, so a later Place does nothing.
  void Detach() {
    children_.Detach();
    pane_ = nullptr;
  }

 private:
  HWND ParentWindow() const override { return pane_; }
  int Dpi() const override;
  UiResources& Ui() const override;
  Backdrop Background() const override;

  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void RegisterClassOnce();

  PageControlImpl& owner_;
  HWND pane_ = nullptr;
};

// The tab control itself. It inserts one tab per title, subclasses the tab, samples the body
// colour and then lays one page per title over the measured body.
class PageControlImpl final : public ControlOf<PageControl> {
 public:
  PageControlImpl(Host& host, const PageControlArgs& args) : ControlOf(host, args) {
    MakeWindow(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "");
    if (!handle_) return;
    for (std::size_t index = 0; index < args.pages.size(); ++index) {
      std::wstring title = ToWideText(args.pages[index]);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = title.data();
      SendMessageW(handle_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
    }
    SetWindowSubclass(handle_, TabProc, 0, reinterpret_cast<DWORD_PTR>(this));
    SampleBody();
    const RECT body = Body();
    for (std::size_t index = 0; index < args.pages.size(); ++index) {
      pages_.push_back(std::make_unique<TabPage>(*this, handle_, body));
    }
    // Hides every page except the selected one.
    ShowSelected();
  }

  int PageCount() const override { return static_cast<int>(pages_.size()); }

  // The placeholder is created once and shared by every out-of-range index: on a three-page
  // control, Page(-1) and Page(5) return the same windowless page.
  Container& Page(int index) override {
    if (index >= 0 && index < PageCount()) return *pages_[index];
    // A page that doesn't exist: controls added to it have no window and do nothing.
    if (!nowhere_) nowhere_ = std::make_unique<TabPage>(*this, nullptr, RECT{});
    return *nowhere_;
  }

  std::string PageTitle(int index) const override {
    if (!handle_ || index < 0 || index >= PageCount()) return {};
    // The title is read into a 256-character buffer, so a longer title comes back cut short.
    std::wstring title(256, L'\0');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    item.cchTextMax = static_cast<int>(title.size());
    SendMessageW(handle_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return FromWideText(item.pszText);
  }

  // Gives -1 when the control has no window.
  int SelectedPage() const override {
    return handle_ ? static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0)) : -1;
  }

  void SelectPage(int index) override {
    if (!handle_ || index < 0 || index >= PageCount()) return;
    // TCM_SETCURSEL sends no TCN notifications, so the pages are switched here and onPageChange is
    // not raised.
    SendMessageW(handle_, TCM_SETCURSEL, index, 0);
    ShowSelected();
  }

  void ClickPage(int index) override {
    if (!Reachable() || index < 0 || index >= PageCount()) return;
    // A click on a tab focuses and selects it; the tab control then sends
    // TCN_SELCHANGING and TCN_SELCHANGE to its parent itself.
    SendMessageW(handle_, TCM_SETCURFOCUS, index, 0);
  }

  std::optional<LRESULT> OnNotify(NMHDR& header) override {
    switch (header.code) {
      // FALSE lets every change of tab go ahead.
      case TCN_SELCHANGING:
        return FALSE;
      case TCN_SELCHANGE:
        // The pages are switched before listeners hear of it, so a handler already sees the new
        // page. Quiet holds back only the notification, not the switch.
        ShowSelected();
        if (!Quiet()) Notify(onPageChange);
        return 0;
      default:
        return std::nullopt;
    }
  }

  // Searches the real pages in order and returns the first match; the placeholder page is not
  // searched.
  Control* FindDescendant(std::string_view name) override {
    for (auto& page : pages_) {
      if (Control* found = page->FindControl(name)) return found;
    }
    return nullptr;
  }

  void ApplyDpi() override {
    ControlCore::ApplyDpi();
    // The body is measured after ControlCore::ApplyDpi. Each page is moved to the new body before
    // its children rescale.
    const RECT body = Body();
    for (auto& page : pages_) {
      page->Place(body);
      page->ApplyDpi();
    }
  }

  void Detach() override {
    // The pages are the tab's children, so they let go of their windows before the tab does.
    for (auto& page : pages_) page->Detach();
    ControlCore::Detach();
  }

  // In the tinted look this is the palette's page colour; in the classic look it is the sampled
  // body colour with its brush.
  Backdrop PageBackdrop() const {
    const LookPalette& palette = host_.Ui().Palette();
    if (palette.Current() == Look::Tinted) return palette.TintedPageBackdrop();
    return {bodyColor_, bodyBrush_.get()};
  }

  int HostDpi() const { return host_.Dpi(); }
  UiResources& HostUi() const { return host_.Ui(); }

 private:
  // The tab body in the tab's client coordinates.
  RECT Body() const {
    RECT body{};
    GetClientRect(handle_, &body);
    SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    return body;
  }

  void ShowSelected() {
    const int selected = SelectedPage();
    const HWND focus = GetFocus();
    for (int index = 0; index < PageCount(); ++index) {
      const HWND pane = pages_[index]->Pane();
      // If the focus sits inside a page that is about to hide, it moves to the tab first, so the
      // focus is never left in a hidden window. With a selection of -1, every page hides.
      if (index != selected && focus && IsChild(pane, focus)) SetFocus(handle_);
      ShowWindow(pane, index == selected ? SW_SHOWNA : SW_HIDE);
    }
  }

  // Learns the colour of the tab body by letting the tab paint itself into a bitmap.
  void SampleBody() {
    // Button face is kept when the body is 2 pixels or less in either direction, when the DC or
    // bitmap can't be made, or when the pixel reads as invalid.
    bodyColor_ = GetSysColor(COLOR_BTNFACE);
    RECT client;
    GetClientRect(handle_, &client);
    const RECT body = Body();
    if (body.right - body.left > 2 && body.bottom - body.top > 2) {
      WindowDc screen(handle_);
      UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
      UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
      if (memory && bitmap) {
        SelectedObject selected(memory.get(), bitmap.get());
        // The bitmap is pre-filled with button face, so any part the tab doesn't paint reads as
        // that colour.
        FillRect(memory.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
        // The flag makes TabProc leave the erase to the tab's default handling, so the copy shows
        // the tab's own body and not the host's backdrop.
        sampling_ = true;
        SendMessageW(handle_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()),
                     PRF_CLIENT | PRF_ERASEBKGND);
        sampling_ = false;
        // Samples the body's centre: a body from (4,24) to (204,124) gives the pixel at (104,74).
        const COLORREF sampled = GetPixel(memory.get(), (body.left + body.right) / 2,
                                          (body.top + body.bottom) / 2);
        if (sampled != CLR_INVALID) bodyColor_ = sampled;
      }
    }
    // The brush is remade on every sample; reset deletes the old one.
    bodyBrush_.reset(CreateSolidBrush(bodyColor_));
  }

  static LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<PageControlImpl*>(data);
    return Guarded(0, [&]() -> LRESULT {
      switch (message) {
        case WM_ERASEBKGND:
          if (self->sampling_) break;
          // Behind the tabs lies the container, whatever the look.
          PaintBackdrop(window, reinterpret_cast<HDC>(wParam), self->host_.Background());
          return 1;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE: {
          // The default handling runs first, so the tab takes on its new theme or colours before
          // it is sampled again.
          const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
          self->SampleBody();
          return result;
        }
        case WM_NCDESTROY:
          RemoveWindowSubclass(window, TabProc, 0);
          break;
      }
      return DefSubclassProc(window, message, wParam, lParam);
    });
  }

  std::vector<std::unique_ptr<TabPage>> pages_;
  std::unique_ptr<TabPage> nowhere_;
  COLORREF bodyColor_ = 0;
  UniqueBrush bodyBrush_;
  bool sampling_ = false;
};

// The page is its own Host, so the controls it holds ask it for DPI, resources and background, and
// it passes those requests to the owner. The page's address is given to CreateWindowExW as
// creation data.
TabPage::TabPage(PageControlImpl& owner, HWND tab, const RECT& place)
    : ContainerOf(static_cast<Host*>(this)), owner_(owner) {
  // With no tab there is no window, so the controls added to this page get no parent window.
  if (!tab) return;
  RegisterClassOnce();
  pane_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"",
                          WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, tab, nullptr,
                          GetModuleHandleW(nullptr), this);
}

void TabPage::Place(const RECT& place) const {
  if (pane_) PlaceWindow(pane_, place);
}

int TabPage::Dpi() const { return owner_.HostDpi(); }
UiResources& TabPage::Ui() const { return owner_.HostUi(); }
Backdrop TabPage::Background() const { return owner_.PageBackdrop(); }

void TabPage::RegisterClassOnce() {
  // The function-local static registers the page class only once, on the first page that is made.
  static const ATOM registered =
      RegisterWindowClass(kPageClass, PageProc, LoadCursorW(nullptr, IDC_ARROW));
  (void)registered;
}

LRESULT CALLBACK TabPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(0, [&]() -> LRESULT {
    auto* self = WindowObject<TabPage>(window, message, lParam);
    if (self) {
      // Anything ReflectToControl answers is returned as it is; otherwise the page paints its own
      // backdrop on erase.
      if (const auto reflected = ReflectToControl(message, wParam, lParam)) return *reflected;
      if (message == WM_ERASEBKGND) {
        PaintBackdrop(window, reinterpret_cast<HDC>(wParam), self->Background());
        return 1;
      }
      // GWLP_USERDATA is cleared on the window's final message.
      if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
  });
}

}  // namespace

std::unique_ptr<ControlCore> MakePageControl(Host& host, const PageControlArgs& args) {
  return std::make_unique<PageControlImpl>(host, args);
}

}  // namespace velkarn::platform::win32
