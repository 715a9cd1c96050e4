// A close that another program sends (Task Manager, a logoff, an automation tool) arrives
// as a sent WM_CLOSE, handled while the window thread waits for its next message. The
// loop that waits for the window must end all the same, with no further message coming.

#include <atomic>
#include <string>

#include "platform/win32/scoped_handles.h"
#include "win32_test_support.h"

namespace velkarn::platform::win32::testing {
namespace {

// Keeps a loop that never ends from blocking the whole test program: after 20 s it marks
// the loop as stuck and wakes the window thread, which then sees its window gone.
class StuckLoopGuard {
 public:
  StuckLoopGuard()
      : windowThread_(GetCurrentThreadId()), ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    watcher_.reset(CreateThread(nullptr, 0, Watch, this, 0, nullptr));
  }
  ~StuckLoopGuard() { LoopEnded(); }

  void LoopEnded() {
    SetEvent(ended_.get());
    if (watcher_) WaitForSingleObject(watcher_.get(), INFINITE);
    watcher_.reset();
  }
  bool Stuck() const { return stuck_; }

 private:
  static DWORD WINAPI Watch(void* self) {
    auto& guard = *static_cast<StuckLoopGuard*>(self);
    if (WaitForSingleObject(guard.ended_.get(), 20000) == WAIT_TIMEOUT) {
      guard.stuck_ = true;
      PostThreadMessageW(guard.windowThread_, WM_NULL, 0, 0);
    }
    return 0;
  }

  DWORD windowThread_;
  UniqueHandle ended_;
  UniqueHandle watcher_;
  std::atomic<bool> stuck_{false};
};

using OutsideCloseTest = Win32Test;

TEST_F(OutsideCloseTest, TheLoopWaitingForTheWindowEndsWhenItIsClosedFromOutside) {
  const struct {
    const char* what;
    bool modal;  // the closed window runs modally over the main window, else it is the main window
    bool asks;   // its close request shows a Yes/No box, which the sender answers Yes
  } cases[] = {
      {"main window, close accepted at once", false, false},
      {"main window, close confirmed with Yes", false, true},
      {"modal window, close confirmed with Yes", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto main = system_->MakeWindow({"主窗口", "外部关闭 主窗口", 640, 400}, nullptr);
    main->Show();
    auto modal = c.modal ? system_->MakeWindow({"对话框", "外部关闭 对话框", 400, 300}, main.get())
                         : nullptr;
    Window& target = modal ? *modal : *main;
    int asked = 0;
    target.onCloseRequest = [&] {
      ++asked;
      return !c.asks || system_->ShowMessage({"你确定要关闭此程序吗?", "关闭", MessageForm::YesNo},
                                             &target) == MessageAnswer::Yes;
    };
    // The pointer is kept off our windows: a window uncovered beneath it would get a mouse
    // move, a posted message that wakes the loop and hides the fault.
    SetCursorPos(0, 0);
    Settle();

    StartedProgram sender(ProgramBesideThisOne(L"" VELKARN_SEND_CLOSE_EXE),
                          (c.asks ? L"--yes " : L"") + WideText(HandleOf(target)));
    ASSERT_TRUE(sender.Started());
    StuckLoopGuard guard;
    if (modal) {
      system_->RunModal(*modal);
    } else {
      system_->RunEventLoop(*main);
    }
    guard.LoopEnded();

    EXPECT_FALSE(guard.Stuck()) << "the loop went on waiting after its window was closed";
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(target.IsOpen());
    EXPECT_EQ(sender.ExitCode(30000), 0u) << "0: the window handled the close, the box was answered";
    EXPECT_EQ(main->IsOpen(), c.modal);
  }
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
