// Windows: caption, size, closing, timers, modal runs, the window thread, the font and
// Common Controls 6 from the manifest.

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/win32/dpi.h"
#include "win32_test_support.h"

namespace velkarn::platform::win32::testing {
namespace {

using WindowTest = Win32Test;

// Caption text goes from UTF-8 to the real UTF-16 caption and back. For the fixture's window,
// SetSize sets the outer size, frame included.
TEST_F(WindowTest, CaptionAndSizeAreTheRealWindows) {
  const HWND window = HandleOf(*window_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WideText(window), L"测试窗口 Velkarn");
  window_->SetCaption("服务器列表编辑器     （右键列表删除或新增大小区）");
  EXPECT_EQ(WideText(window), L"服务器列表编辑器     （右键列表删除或新增大小区）");
  EXPECT_EQ(window_->Caption(), "服务器列表编辑器     （右键列表删除或新增大小区）");

  window_->SetSize(945, 492);
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 945);
  EXPECT_EQ(outer.bottom - outer.top, 492);
  EXPECT_EQ(window_->Bounds().width, 945);
  EXPECT_EQ(window_->Bounds().height, 492);
}

TEST_F(WindowTest, AClientSizeIsTheAreaInsideTheFrame) {
  // With these arguments 900×467 is the client area: GetClientRect reports it exactly, and the
  // outer bounds grow by the frame.
  auto framed = system_->MakeWindow({"编辑器", "编辑器", 900, 467, false, true, true}, nullptr);
  RECT client;
  GetClientRect(HandleOf(*framed), &client);
  EXPECT_EQ(client.right, 900);
  EXPECT_EQ(client.bottom, 467);
  EXPECT_GT(framed->Bounds().height, 467) << "the frame and caption come on top";

  // A later size keeps the meaning the window was made with.
  framed->SetSize(945, 492);
  GetClientRect(HandleOf(*framed), &client);
  EXPECT_EQ(client.right, 945);
  EXPECT_EQ(client.bottom, 492);
  EXPECT_GT(framed->Bounds().width, 945);
  EXPECT_GT(framed->Bounds().height, 492);
}

// onCloseRequest decides: false keeps the window and its handle, true destroys it and fires
// onClosed once.
TEST_F(WindowTest, CloseRequestAsksAndCanBeRefused) {
  int asked = 0;
  int closed = 0;
  bool allow = false;
  window_->onCloseRequest = [&] {
    ++asked;
    return allow;
  };
  window_->onClosed = [&] { ++closed; };

  window_->RequestClose();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window_->IsOpen());
  EXPECT_TRUE(IsWindow(HandleOf(*window_)));

  allow = true;
  // The handle is kept from before the close, to check afterwards that it was destroyed.
  const HWND handle = HandleOf(*window_);
  window_->RequestClose();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(window_->IsOpen());
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(WindowTest, CloseDoesNotAskAndControlsOutliveTheirWindow) {
  int asked = 0;
  window_->onCloseRequest = [&] {
    ++asked;
    return false;
  };
  Button& button = window_->AddButton({"按钮", "确定", {10, 10, 80, 28}});
  window_->Close();
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(window_->IsOpen());
  // The Button object outlives its window: it has no handle, Click fires nothing and SetText is
  // dropped, so Text() stays empty.
  EXPECT_EQ(HandleOf(button), nullptr);
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  button.Click();
  button.SetText("无窗口");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.Text(), "");
}

TEST_F(WindowTest, TimersTickUntilStopped) {
  int ticks = 0;
  const int timer = window_->StartTimer(20, [&] { ++ticks; });
  ASSERT_NE(timer, 0);
  // The 20 ms ticks must reach 3 within PumpUntil's 10 s; after StopTimer, a 150 ms pause must add
  // none.
  EXPECT_TRUE(PumpUntil(*system_, [&] { return ticks >= 3; }));
  window_->StopTimer(timer);
  const int stoppedAt = ticks;
  system_->Pause(150);
  EXPECT_EQ(ticks, stoppedAt);
}

TEST_F(WindowTest, ModalWindowDisablesItsOwnerUntilItCloses) {
  int ownerClicks = 0;
  Button& ownerButton = window_->AddButton({"主按钮", "主窗口按钮", {10, 10, 120, 28}});
  ownerButton.onClick = [&] { ++ownerClicks; };

  auto dialog = system_->MakeWindow({"对话框", "区服编辑", 400, 300, false, false}, window_.get());
  Button& close = dialog->AddButton({"关闭按钮", "关闭", {10, 10, 80, 28}});
  close.onClick = [&] { dialog->Close(); };

  bool ownerEnabledWhileModal = true;
  bool dialogOwned = false;
  // This timer fires inside RunModal's loop. It records the owner's state while the dialog is up,
  // tries the disabled owner's button, then closes the dialog so that RunModal returns.
  const int timer = dialog->StartTimer(30, [&] {
    ownerEnabledWhileModal = IsWindowEnabled(HandleOf(*window_));
    dialogOwned = GetWindow(HandleOf(*dialog), GW_OWNER) == HandleOf(*window_);
    ownerButton.Click();  // the operator can't reach a disabled window
    close.Click();
  });
  ASSERT_NE(timer, 0);
  system_->RunModal(*dialog);

  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_TRUE(dialogOwned);
  EXPECT_FALSE(ownerEnabledWhileModal);
  EXPECT_EQ(ownerClicks, 0);
  // Closing the dialog enables the owner again, and a click on its button then counts.
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*window_)));
  ownerButton.Click();
  EXPECT_EQ(ownerClicks, 1);
}

TEST_F(WindowTest, OwnedWindowsCloseWithTheirOwner) {
  auto owned = system_->MakeWindow({"子窗口", "子窗口", 300, 200, false, true}, window_.get());
  owned->Show();
  bool ownedClosed = false;
  owned->onClosed = [&] { ownedClosed = true; };
  // Closing the owner also closes the shown owned window and fires its onClosed.
  window_->Close();
  EXPECT_TRUE(ownedClosed);
  EXPECT_FALSE(owned->IsOpen());
}

TEST_F(WindowTest, EventLoopRunsUntilTheMainWindowCloses) {
  int ticks = 0;
  window_->StartTimer(10, [&] {
    // The third tick asks to close. With no onCloseRequest set, the close goes through and
    // RunEventLoop returns, so no fourth tick comes.
    if (++ticks == 3) window_->RequestClose();
  });
  system_->RunEventLoop(*window_);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(window_->IsOpen());
}

TEST_F(WindowTest, WorkFromAnotherThreadRunsOnTheWindowThread) {
  const DWORD windowThread = GetCurrentThreadId();
  std::atomic<int> ran{0};
  DWORD ranOn = 0;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      // Calls from the worker are expected to run on the window thread while it pumps; `ranOn` is
      // written only there.
      system_->RunOnWindowThread([&] {
        ranOn = GetCurrentThreadId();
        ++ran;
      });
    }
  });
  EXPECT_TRUE(PumpUntil(*system_, [&] { return ran == 100; }));
  worker.join();
  EXPECT_EQ(ranOn, windowThread);

  bool ranAtOnce = false;
  // Called on the window thread itself, the work runs before RunOnWindowThread returns, with no
  // pumping.
  system_->RunOnWindowThread([&] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);
}

TEST_F(WindowTest, AFailingHandlerDoesNotEndTheProgram) {
  Button& button = window_->AddButton({"按钮", "出错", {10, 10, 80, 28}});
  int clicks = 0;
  // Each throw is caught inside the window system: both clicks count, and the window stays open
  // after the throwing work too.
  button.onClick = [&] {
    ++clicks;
    throw std::runtime_error("handler failed");
  };
  button.Click();
  button.Click();
  EXPECT_EQ(clicks, 2);
  system_->RunOnWindowThread([] { throw std::runtime_error("work failed"); });
  EXPECT_TRUE(window_->IsOpen());
}

TEST_F(WindowTest, ControlsUseAFontThatDrawsChinese) {
  Label& label = window_->AddLabel({"标签", "魔域服务器管理", {10, 10, 200, 24}});
  const auto font = reinterpret_cast<HFONT>(SendMessageW(HandleOf(label), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  // The seven characters all differ, so any two drawn alike mean a missing glyph.
  EXPECT_TRUE(DrawsDistinctGlyphs(font, L"魔域服务器管理"));
}

TEST_F(WindowTest, CommonControlsSixComeFromTheManifest) {
  // Version 6 lives in the side-by-side store; version 5 in the system folder.
  const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(controls, path, MAX_PATH);
  std::wstring lower(path);
  // The path is lowered so "WinSxS" matches whatever its case.
  for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(lower.find(L"winsxs"), std::wstring::npos) << lower.c_str();
}

TEST_F(WindowTest, PauseKeepsTheWindowsResponsive) {
  int ticks = 0;
  window_->StartTimer(10, [&] { ++ticks; });
  // Timer ticks arrive during Pause, and by NowMs Pause lasts at least the time it is given.
  system_->Pause(200);
  EXPECT_GT(ticks, 0);
  const std::uint64_t before = system_->NowMs();
  system_->Pause(100);
  EXPECT_GE(system_->NowMs(), before + 100);
}

TEST(DpiScalingTest, BoundsAreScaledByTheWindowsDpi) {
  // Rect is x, y, width, height; RECT is left, top, right, bottom. At 120 dpi the scale is 1.25:
  // 159 gives 198.75 and 106 gives 132.5, rounded to 199 and 133. Width 240 gives 300, so right is
  // 499.
  const struct {
    int dpi;
    Rect bounds;
    RECT scaled;
  } cases[] = {{96, {159, 106, 240, 300}, {159, 106, 399, 406}},
               {120, {159, 106, 240, 300}, {199, 133, 499, 508}},
               {144, {25, 9, 60, 24}, {38, 14, 128, 50}},
               {192, {0, 0, 945, 492}, {0, 0, 1890, 984}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    const RECT scaled = ScaledRect(c.bounds, c.dpi);
    EXPECT_EQ(scaled.left, c.scaled.left);
    EXPECT_EQ(scaled.top, c.scaled.top);
    EXPECT_EQ(scaled.right, c.scaled.right);
    EXPECT_EQ(scaled.bottom, c.scaled.bottom);
    // Scaling a width up and then back must give the same width.
    EXPECT_EQ(ScaleFromDpi(ScaleToDpi(c.bounds.width, c.dpi), c.dpi), c.bounds.width);
  }
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
