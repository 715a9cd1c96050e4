/*
 * Puts the platform's window system on Win32: it creates WindowImpl windows, runs the message
 * loops, and forwards message boxes and file dialogs to helpers, passing the owner's handle. Every
 * message loop run here also runs the work queued in WindowThreadTasks, so work handed over from
 * other threads still runs during modal windows and pauses. OLE is initialized when the system is
 * built and uninitialized when it is destroyed, so the system must be made and destroyed on the
 * window thread.
 */
#include "platform/win32/win32_window_system.h"

#include <ole2.h>

#include "platform/processes.h"
#include "platform/win32/message_boxes.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/shell_dialogs.h"
#include "platform/win32/ui_resources.h"
#include "platform/win32/window_impl.h"
#include "platform/win32/window_thread_tasks.h"

namespace velkarn::platform {
namespace {

using win32::WindowImpl;

// Windows from another Window implementation, and null, give no handle, so such owners count as
// having no owner.
HWND HandleOf(Window* window) {
  auto* own = dynamic_cast<WindowImpl*>(window);
  return own ? own->Handle() : nullptr;
}

// EnumThreadWindows callback. Returning TRUE keeps the enumeration going, and windows of other
// classes are passed over.
BOOL CALLBACK RepaintOwnWindow(HWND window, LPARAM) {
  if (WindowImpl::IsOwnWindow(window)) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

class Win32WindowSystem final : public WindowSystem {
 public:
  // OLE for the browser control and the shell dialogs, on the window thread.
  Win32WindowSystem() : oleResult_(OleInitialize(nullptr)) {}

  // tasks_ is reset first so that its message window is destroyed before OLE is uninitialized. ui_
  // is released later, by member destruction.
  ~Win32WindowSystem() override {
    tasks_.reset();
    if (SUCCEEDED(oleResult_)) OleUninitialize();
  }

  std::unique_ptr<Window> MakeWindow(const WindowArgs& args, Window* owner) override {
    return std::make_unique<WindowImpl>(ui_, args, HandleOf(owner));
  }

  // The owner is disabled before the window is shown. The loop ends once the window is destroyed.
  // By then Close has already called EndModal, so the final call does nothing.
  void RunModal(Window& window) override {
    auto* own = dynamic_cast<WindowImpl*>(&window);
    if (!own || !own->IsOpen()) return;
    own->BeginModal();
    own->Show();
    win32::RunMessagesWhile([own] { return own->IsOpen(); }, [this] { tasks_->RunQueued(); });
    own->EndModal();
  }

  void RunEventLoop(Window& main) override {
    win32::RunMessagesWhile([&main] { return main.IsOpen(); }, [this] { tasks_->RunQueued(); });
  }

  MessageAnswer ShowMessage(const MessageBoxArgs& args, Window* owner) override {
    return win32::ShowMessageBox(args, HandleOf(owner));
  }

  std::optional<MessageAnswer> ShowTimedMessage(const MessageBoxArgs& args, Window* owner,
                                                int timeoutMs) override {
    return win32::ShowTimedMessageBox(args, HandleOf(owner), timeoutMs);
  }

  std::optional<std::string> ChooseFileToOpen(const OpenFileArgs& args, Window* owner) override {
    return win32::ChooseFileToOpenWithDialog(args, HandleOf(owner));
  }

  std::optional<std::string> ChooseFolder(std::string_view title, bool includeFiles,
                                          Window* owner) override {
    return win32::ChooseFolderWithDialog(title, includeFiles, HandleOf(owner));
  }

  // Messages and queued work keep running during the wait, so windows stay responsive.
  void Pause(int milliseconds) override {
    win32::RunMessagesFor(milliseconds, [this] { tasks_->RunQueued(); });
  }

  std::uint64_t NowMs() const override { return MonotonicMilliseconds(); }

  void RunOnWindowThread(std::function<void()> work) override { tasks_->Run(std::move(work)); }

  // The palette changes first, then each of this thread's own top-level windows is repainted with
  // its frame and children.
  void SetLook(Look look) override {
    ui_->Palette().Select(look);
    EnumThreadWindows(GetCurrentThreadId(), RepaintOwnWindow, 0);
  }

  Look CurrentLook() const override { return ui_->Palette().Current(); }

 private:
  HRESULT oleResult_;
  std::shared_ptr<win32::UiResources> ui_ = std::make_shared<win32::UiResources>();
  std::unique_ptr<win32::WindowThreadTasks> tasks_ = std::make_unique<win32::WindowThreadTasks>();
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWin32WindowSystem() {
  return std::make_unique<Win32WindowSystem>();
}

}  // namespace velkarn::platform
