// The tool buttons on the console's real windows with the package service: a missing tool
// is downloaded through the download window while the notes box shows its lines, then
// started; a manifest without the GM tool's entry ends in the download window's question
// and a box that says the tool is still missing.

#include "gui/tool_buttons.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "gui/console.h"
#include "gui/main_window.h"
#include "gui/settings_page.h"
#include "gui/zone_list_page.h"
#include "deploy/package_service_client.h"
#include "platform/win32/win32_window_system.h"
#include "tool_start_log.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;
using platform::win32::testing::WideText;
using testing::AwaitToolStart;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::ScratchDirectory;
using testing::ToolRuns;
using testing::WriteFixtureFile;

// Answers every message box this process opens while it lives, from a thread of its own:
// No where the box asks, OK otherwise. Keeps what each box showed, in order.
class BoxAnswerer {
 public:
  // Every 50 ms, the thread looks for a visible dialog of this process and records its title and
  // texts before clicking, because the box is gone once answered.
  BoxAnswerer()
      : thread_([this] {
          while (!stop_) {
            if (HWND box = OpenBox()) {
              ShownBox shown = ReadBox(box);
              const int button = GetDlgItem(box, IDNO) ? IDNO : IDOK;
              {
                std::lock_guard lock(mutex_);
                boxes_.push_back(std::move(shown));
              }
              // SendMessageW waits until the box has handled the click, so the next poll doesn't
              // answer the same box twice.
              SendMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
            }
            Sleep(50);
          }
        }) {}
  // stop_ is atomic because the polling thread reads it; the join waits for the current poll and
  // its sleep to end.
  ~BoxAnswerer() {
    stop_ = true;
    thread_.join();
  }
  // Returns a copy taken under the lock, so the test can read it while the thread keeps adding.
  std::vector<ShownBox> Boxes() {
    std::lock_guard lock(mutex_);
    return boxes_;
  }

 private:
  // #32770 is the window class of standard dialog boxes; boxes of other processes and hidden ones
  // are skipped.
  static HWND OpenBox() {
    for (HWND box = FindWindowW(L"#32770", nullptr); box; box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(box, &process);
      if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
    }
    return nullptr;
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<ShownBox> boxes_;
  // Declared last so that stop_, mutex_ and boxes_ exist before the thread starts in the
  // constructor.
  std::thread thread_;
};

// Builds the console on real Win32 windows over a scratch server root; members are built in
// declaration order, so windows_ and scratch_ precede everything that takes them.
class ToolDownloadTest : public ::testing::Test {
 protected:
  ToolDownloadTest()
      : windows_(platform::MakeWin32WindowSystem()),
        console_{*windows_, scratch_.Path()},
        mainWindow_(*windows_),
        settingsPage_(console_, mainWindow_),
        zoneList_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), console_.settings, console_.busyZones,
                   nullptr, [this](bool visible) { mainWindow_.ShowToolButtons(visible); }, nullptr}),
        buttons_({*windows_, mainWindow_.Window(), mainWindow_.gmToolButton, mainWindow_.generatorButton,
                  mainWindow_.hotUpdateButton, mainWindow_.serverListButton, zoneList_, console_.settings, list_,
                  {}, nullptr, [this] { ++programEnds_; }}) {
    console_.settings.serverRoot = scratch_ / "VARazore";
    console_.settings.mySqlDir = scratch_ / "MySQL";
    // A test may point this at another manifest before clicking.
    console_.settings.manifestAddress = service_.Url("tools.txt");
    console_.settings.manifestPublicKey = service_.PublicKey();
    testing::MakeFixtureDirectory(console_.settings.serverRoot);
    testing::MakeFixtureDirectory(Root("config"));
    mainWindow_.Window().Show();
    mainWindow_.serverPages.SelectPage(MainWindow::kConsolePage);
  }
  // Closing the main window ends each test with no window of its own left open.
  ~ToolDownloadTest() override { mainWindow_.Window().Close(); }

  void ListZones(const std::string& label) {
    WriteFixtureFile(Root("config\\DirSet.ini"), "[1]\r\nServerName=一区\r\nDir=1区\r\n");
    // The biaoshi key holds the package label that decides what the tool buttons do; the refresh
    // below reads both files.
    WriteFixtureFile(Root("config\\Config.ini"), "[Eail_bak]\r\nbiaoshi=" + label + "\r\n");
    zoneList_.RefreshZoneList();
  }
  std::string Root(const std::string& relative) const { return console_.settings.serverRoot + "\\" + relative; }

  // What the notes box shows while the download window is open.
  struct NotesDuringDownload {
    bool seen = false;
    bool visible = false;
    std::string text;
  };
  // Records the notes box when a VelkarnWindow whose text starts with 自动更新程序 appears, because the
  // notes change again once the download ends.
  std::unique_ptr<WhenWindowAppears> WatchDownload(NotesDuringDownload& notes) {
    return std::make_unique<WhenWindowAppears>(
        L"VelkarnWindow",
        [this, &notes](HWND) { notes = {true, zoneList_.notes.Visible(), zoneList_.notes.Text()}; },
        [](HWND window) { return WideText(window).starts_with(L"自动更新程序"); });
  }

  PackageServiceClient service_;
  ScratchDirectory scratch_{"win32-tools"};
  std::unique_ptr<platform::WindowSystem> windows_;
  Console console_;
  MainWindow mainWindow_;
  SettingsPage settingsPage_;
  ZoneListPage zoneList_;
  ServerList list_;
  int programEnds_ = 0;
  ToolButtons buttons_;
};

// During the download, the notes box is visible with only its first line; afterwards it holds both
// lines and is hidden, and no box was shown.
TEST_F(ToolDownloadTest, AMissingGmToolIsDownloadedOnceThenStarted) {
  ListZones("345服务端");
  const std::string program = Root("Tool\\GM工具\\Corvane.exe");
  BoxAnswerer boxes;
  NotesDuringDownload during;
  const auto watch = WatchDownload(during);

  mainWindow_.gmToolButton.Click();

  const auto start = AwaitToolStart(program);
  ASSERT_TRUE(start) << "the downloaded tool was not started";
  EXPECT_NE(start->commandLine.find("Corvane.exe"), std::string::npos) << start->commandLine;
  EXPECT_TRUE(during.seen);
  EXPECT_TRUE(during.visible);
  EXPECT_EQ(during.text, " 正在初始化设置...\r\n");
  EXPECT_EQ(zoneList_.notes.Text(), " 正在初始化设置...\r\n 下载GM工具完成...\r\n");
  EXPECT_FALSE(zoneList_.notes.Visible());
  // No archive is left in the server root once the tool is in place.
  EXPECT_FALSE(PathExists(Root("GM工具.zip")));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(programEnds_, 0);
}

TEST_F(ToolDownloadTest, WithoutTheGmToolEntryTheDownloadFailsAndTheToolIsNotStarted) {
  // This manifest has no GM tool entry, so the download can't fetch it.
  console_.settings.manifestAddress = service_.Url("tools-without-5.txt");
  ListZones("898服务端");
  const std::string program = Root("Tool\\GM工具\\Corvane.exe");
  BoxAnswerer boxes;

  mainWindow_.gmToolButton.Click();

  EXPECT_FALSE(ToolRuns("Corvane.exe"));
  EXPECT_FALSE(PathExists(program));
  EXPECT_TRUE(PathExists(Root("Tool\\GM工具"))) << "the folder is made before the download";
  const std::vector<ShownBox> shown = boxes.Boxes();
  // The first box is the download window's question, answered No; the last says the tool still
  // doesn't exist; boxes between them aren't checked.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front().title, L"下载远程文件失败！");
  EXPECT_EQ(shown.front().texts, std::vector<std::wstring>{L"下载失败，是否手动下载！"});
  EXPECT_EQ(shown.back().title, L"老端Gm工具");
  EXPECT_TRUE(shown.back().icon);
  ASSERT_EQ(shown.back().texts.size(), 1u);
  EXPECT_TRUE(shown.back().texts[0].starts_with(L"GM工具下载后仍然不存在，未能启动：")) << shown.back().texts[0];
  // The notes still end with the completion line although nothing was fetched, so they alone don't
  // show whether the download worked.
  EXPECT_EQ(zoneList_.notes.Text(), " 正在初始化设置...\r\n 下载GM工具完成...\r\n");
  EXPECT_EQ(programEnds_, 0);
}

// Like the GM tool case, but the button is visible only for a label such as 1640服务端, and the notes
// line names this tool.
TEST_F(ToolDownloadTest, TheHotUpdateToolIsDownloadedOnFirstUseThenStarted) {
  ListZones("1640服务端");
  ASSERT_TRUE(mainWindow_.hotUpdateButton.Visible());
  const std::string program = Root("WEB\\htfmy\\魔域热更新.exe");
  BoxAnswerer boxes;
  NotesDuringDownload during;
  const auto watch = WatchDownload(during);

  mainWindow_.hotUpdateButton.Click();

  const auto start = AwaitToolStart(program);
  ASSERT_TRUE(start) << "the downloaded tool was not started";
  // The command line holds the program's full path, not only its file name.
  EXPECT_NE(start->commandLine.find(program), std::string::npos) << start->commandLine;
  EXPECT_TRUE(during.seen);
  EXPECT_TRUE(during.visible);
  EXPECT_EQ(zoneList_.notes.Text(), " 正在初始化设置...\r\n 下载魔域热更新完成...\r\n");
  EXPECT_FALSE(zoneList_.notes.Visible());
  EXPECT_FALSE(PathExists(Root("魔域热更新.zip")));
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace velkarn
