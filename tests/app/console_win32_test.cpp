#include <gtest/gtest.h>

#include "gui/console_shell.h"
#include "gui/product_caption.h"
#include "gui/schedule_page.h"
#include "update/product_version.h"
#include "platform/named_event.h"
#include "platform/wide_text.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn {
namespace {

using platform::win32::testing::ProgramBesideThisOne;
using platform::win32::testing::StartedProgram;
using platform::win32::testing::WideText;

// Checks `done` until it holds, for at most 20 s.
bool WaitUntil(const std::function<bool()>& done) {
  for (int waited = 0; waited < 20000; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

struct WindowSearch {
  DWORD processId;
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == search.processId && IsWindowVisible(window) && WideText(window) == search.caption) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindProcessWindow(DWORD processId, const std::wstring& caption) {
  WindowSearch search{processId, caption};
  EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ChildSearch {
  std::wstring text;
  bool found = false;
};

BOOL CALLBACK MatchShownChild(HWND child, LPARAM data) {
  auto& search = *reinterpret_cast<ChildSearch*>(data);
  search.found = (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) && WideText(child) == search.text;
  return !search.found;
}

// A child control of `window` with that text whose own visible flag is set (its page may
// be the hidden one).
bool HasShownChild(HWND window, const std::wstring& text) {
  ChildSearch search{text};
  EnumChildWindows(window, MatchShownChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The shell on real windows: what the operator sees when the console has started.
TEST(ConsoleOnWin32, StartsUpAndOpensOnTheSettingsPage) {
  testing::ScratchDirectory scratch("win32-startup");
  auto windows = platform::MakeWin32WindowSystem();
  Console console{*windows, scratch.Path()};
  MainWindow mainWindow(*windows);
  SettingsPage settingsPage(console, mainWindow);
  console.hooks.refreshZoneList = [&] { settingsPage.LoadSettingsPage(); };
  console.hooks.detectExternalAddress = [] { return std::string("8.8.8.8"); };
  ConsoleShell shell(console, mainWindow, settingsPage);
  mainWindow.Window().Show();

  ASSERT_EQ(shell.RunStartup(), StartupOutcome::Ready);
  EXPECT_EQ(mainWindow.Window().Caption(), ProductCaption() + "初始化成功！");
  EXPECT_EQ(mainWindow.serverPages.SelectedPage(), MainWindow::kSettingsPage);
  EXPECT_EQ(mainWindow.versionLabel.Text(), "版本号：V2.0.2");
  EXPECT_EQ(settingsPage.address1.Text(), "8.8.8.8");
  EXPECT_EQ(settingsPage.address2.Text(), "0.0.0.0");
  EXPECT_TRUE(settingsPage.wideNetwork.Checked());
  // The whole layout is inside the frame, whatever frame the system draws.
  const HWND window = platform::win32::testing::HandleOf(mainWindow.Window());
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, MainWindow::kWidth);
  EXPECT_EQ(client.bottom, MainWindow::kHeight);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SCOPED_TRACE(platform::win32::testing::ClassName(child));
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.right, client.right);
    EXPECT_LE(place.bottom, client.bottom);
  }

  settingsPage.singleMachine.Click();
  EXPECT_EQ(settingsPage.address1.Text(), "127.0.0.1");
  mainWindow.aboutButton.Click();
  EXPECT_EQ(mainWindow.pages.SelectedPage(), MainWindow::kAboutPage);
  mainWindow.Window().Close();
  EXPECT_FALSE(mainWindow.Window().IsOpen());
}

// The page "计划任务" on real windows: every control inside the page, the list filled.
TEST(ConsoleOnWin32, TheSchedulesPageLaysOutInsideItsPage) {
  testing::ScratchDirectory scratch("win32-schedules");
  testing::WriteFixtureFile(scratch / "VelkarnSettings.ini",
                            "[Schedules]\r\n1=restart daily 04:00 zones=1,3\r\n"
                            "2=maintenance weekly mon,thu 05:30 keep=7\r\n3=reboot daily 06:00\r\n");
  auto windows = platform::MakeWin32WindowSystem();
  MainWindow mainWindow(*windows);
  OperationGate gate;
  SchedulePage page({*windows, mainWindow.Window(), mainWindow.SchedulesPage(), scratch.Path(), gate,
                     [] { return ScheduleRunLinks{}; }, CurrentScheduleMinute});
  mainWindow.Window().Show();
  mainWindow.serverPages.ClickPage(MainWindow::kSchedulesPage);
  EXPECT_EQ(mainWindow.serverPages.PageTitle(MainWindow::kSchedulesPage), "计划任务");
  EXPECT_EQ(page.list.RowCount(), 3);
  EXPECT_EQ(page.list.Cell(2, SchedulePage::kKind), "无法使用");

  const HWND pages = platform::win32::testing::HandleOf(mainWindow.serverPages);
  RECT inside{};
  GetClientRect(pages, &inside);
  SendMessageW(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
  for (platform::Control* control : std::initializer_list<platform::Control*>{
           &page.list, &page.notes, &page.add, &page.change, &page.remove, &page.runNow, &page.refresh}) {
    SCOPED_TRACE(control->Name());
    const HWND handle = platform::win32::testing::HandleOf(*control);
    EXPECT_TRUE(IsWindowVisible(handle));
    RECT place{};
    GetWindowRect(handle, &place);
    MapWindowPoints(nullptr, pages, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_GE(place.left, inside.left);
    EXPECT_GE(place.top, inside.top);
    EXPECT_LE(place.right, inside.right);
    EXPECT_LE(place.bottom, inside.bottom);
  }
  mainWindow.Window().Close();
}

// Velkarn.exe itself, closed by another program the way Task Manager or a logoff closes
// it: with a sent WM_CLOSE, while it waits in its event loop. The operator answers Yes on
// "你确定要关闭此程序吗?"; the process must end, or it keeps its single-instance marker and
// the next start is refused as a second copy.
TEST(ConsoleOnWin32, EndsWhenAnotherProgramClosesItAndTheOperatorSaysYes) {
  testing::ScratchDirectory scratch("win32-outside-close");
  // The console in a folder of its own, its server root holding a 1640 package.
  const std::string programFolder = scratch / "console";
  testing::MakeFixtureDirectory(programFolder);
  testing::MakeFixtureDirectory(scratch / "root");
  testing::MakeFixtureDirectory(scratch / "root\\config");
  testing::WriteFixtureFile(programFolder + "\\VelkarnSettings.ini",
                            "[Settings]\r\nServerRoot=" + (scratch / "root") + "\r\n");
  testing::WriteFixtureFile(scratch / "root\\config\\Config.ini",
                            "[Eail_bak]\r\nbiaoshi=1640服务端\r\n");
  const std::wstring program = platform::ToWideText(programFolder + "\\Velkarn.exe");
  ASSERT_TRUE(CopyFileW(ProgramBesideThisOne(L"" VELKARN_CONSOLE_EXE).c_str(), program.c_str(), FALSE));
  // The pointer is kept off the window: one uncovered beneath it would get a mouse move, a
  // posted message that wakes the loop and hides the fault.
  SetCursorPos(0, 0);

  StartedProgram console(program, L"", platform::ToWideText(programFolder));
  ASSERT_TRUE(console.Started());
  const std::wstring caption = platform::ToWideText(ProductCaption() + "初始化成功！");
  HWND mainWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (mainWindow = FindProcessWindow(console.Id(), caption)); }));
  // The start-up ends by refreshing the zone list, which shows the 1640 package's tool
  // buttons; after that the console waits in its event loop.
  ASSERT_TRUE(WaitUntil([&] { return HasShownChild(mainWindow, L"手游列表更改"); }));

  StartedProgram sender(ProgramBesideThisOne(L"" VELKARN_SEND_CLOSE_EXE), L"--yes " + caption);
  EXPECT_EQ(sender.ExitCode(30000), 0u) << "0: the console handled the close, the box was answered";
  EXPECT_EQ(console.ExitCode(20000), 0u) << "the console went on running without its window";
  EXPECT_FALSE(platform::NamedEventExists(std::string(kVersionText)));
}

}  // namespace
}  // namespace velkarn
