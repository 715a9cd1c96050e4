// Group boxes that hold their controls as child windows. A BUTTON group box passes no
// notifications on, so a subclass reflects its children's messages like every other
// container, and paints the inside, which the button leaves alone.

#include "platform/win32/child_controls.h"
#include "platform/win32/container_messages.h"
#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

class GroupBoxControl final : public ContainerOf<ControlOf<GroupBox>>, private Host {
 public:
  GroupBoxControl(Host& host, const ControlArgs& args) : ContainerOf(static_cast<Host*>(this), host, args) {
    MakeWindow(WC_BUTTONW, BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, args.text);
    if (handle_) SetWindowSubclass(handle_, GroupProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }

  Control* FindDescendant(std::string_view name) override { return children_.Find(name); }

  void ApplyDpi() override {
    ControlCore::ApplyDpi();
    children_.ApplyDpi();
  }

  void Detach() override {
    children_.Detach();
    ControlCore::Detach();
  }

 private:
  HWND ParentWindow() const override { return handle_; }
  int Dpi() const override { return host_.Dpi(); }
  UiResources& Ui() const override { return host_.Ui(); }
  Backdrop Background() const override { return host_.Background(); }

  static LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<GroupBoxControl*>(data);
    return Guarded(0, [&]() -> LRESULT {
      if (const auto reflected = ReflectToControl(message, wParam, lParam)) return *reflected;
      switch (message) {
        case WM_ERASEBKGND:
          PaintBackdrop(window, reinterpret_cast<HDC>(wParam), self->Background());
          return 1;
        case WM_NCDESTROY:
          RemoveWindowSubclass(window, GroupProc, 0);
          break;
      }
      return DefSubclassProc(window, message, wParam, lParam);
    });
  }
};

}  // namespace

std::unique_ptr<ControlCore> MakeGroupBox(Host& host, const ControlArgs& args) {
  return std::make_unique<GroupBoxControl>(host, args);
}

}  // namespace velkarn::platform::win32
