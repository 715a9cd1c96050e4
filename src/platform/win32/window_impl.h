#pragma once
// Top-level and owned windows of the console. The window procedure reflects the
// notifications of the window's controls to their objects, paints the look's background,
// asks onCloseRequest on WM_CLOSE, runs the window's timers and follows DPI changes.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/window_system.h"
#include "platform/win32/child_controls.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/ui_resources.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

class WindowImpl final : public ContainerOf<Window>, private Host {
 public:
  WindowImpl(std::shared_ptr<UiResources> ui, const WindowArgs& args, HWND owner);
  ~WindowImpl() override;

  const std::string& Name() const override { return name_; }
  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  void SetSize(int width, int height) override;
  Rect Bounds() const override;
  void Show() override;
  bool IsOpen() const override { return handle_ != nullptr; }
  void Close() override;
  void RequestClose() override;
  Menu& AddMenu(std::string_view name, const std::vector<MenuItem>& items) override;
  Menu* FindMenu(std::string_view name) override;
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int timerId) override;

  HWND Handle() const { return handle_; }
  // True for the windows made here, whose keyboard messages go through the dialog
  // manager (Tab, arrows and Enter between controls).
  static bool IsOwnWindow(HWND window);
  // While modal, the owner is disabled; it is enabled again before the window goes, so
  // that Windows activates the owner and not some other program.
  void BeginModal();
  void EndModal();

 private:
  HWND ParentWindow() const override { return handle_; }
  int Dpi() const override { return dpi_; }
  UiResources& Ui() const override { return *ui_; }
  Backdrop Background() const override { return ui_->Palette().WindowBackdrop(); }

  // The outer size in pixels at the window's DPI for a size in 96-DPI pixels, which for a
  // window made with WindowArgs::clientSize is the area inside the frame.
  SIZE OuterSize(int width, int height) const;
  static ATOM RegisteredClass();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivate(bool active);
  void OnDestroyed();

  std::shared_ptr<UiResources> ui_;
  std::string name_;
  bool clientSize_;
  HWND handle_ = nullptr;
  int dpi_ = 96;
  std::map<std::string, std::unique_ptr<PopupMenu>, std::less<>> menus_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR nextTimerId_ = 1;
  HWND modalOwner_ = nullptr;
  bool ownerWasEnabled_ = false;
  HWND lastFocus_ = nullptr;
};

}  // namespace velkarn::platform::win32
