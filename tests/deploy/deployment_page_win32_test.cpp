// The deployment actions on real windows: a zone chosen in the list is deployed by a
// worker while the window stays live, the page refreshes and the completion box follows;
// a second deployment while one runs is refused; a zone database is backed up from the menu,
// and a restore offers the backups an earlier version left in the MySQL folder.

#include "gui/deployment_page.h"

#include <gtest/gtest.h>

#include "gui/console.h"
#include "gui/main_window.h"
#include "gui/page_zone_config_options.h"
#include "gui/settings_page.h"
#include "gui/zone_menu_actions.h"
#include "deploy/directory_link.h"
#include "deploy/package_service_client.h"
#include "platform/wide_text.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::ControlAtCentreOf;
using platform::win32::testing::HandleOf;
using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;
using platform::win32::testing::WideText;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

// Builds real windows over a scratch server root. DirSet.ini lists one zone, section "1", with
// folder 1区 and database top1. Template folders for the account and game servers and a database
// template give the menu actions files to copy.
class DeploymentPageTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, which matches this list. The pages need the main
  // window, the options need both pages, and the deployment page needs all of them, so reordering
  // the field declarations would hand them unbuilt objects.
  DeploymentPageTest()
      : windows_(platform::MakeWin32WindowSystem()),
        console_{*windows_, scratch_.Path()},
        mainWindow_(*windows_),
        settingsPage_(console_, mainWindow_),
        zoneList_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), console_.settings,
                   console_.busyZones, nullptr, nullptr, nullptr}),
        options_(settingsPage_, zoneList_),
        deployment_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), mainWindow_.deployMenu, zoneList_,
                     console_.settings, console_.busyZones, options_, nullptr}) {
    const std::string root = scratch_ / "VARazore";
    // The settings are set before the list is refreshed, so the zone list and every action read
    // this scratch root rather than any default.
    console_.settings.serverRoot = root;
    console_.settings.mySqlDir = scratch_ / "MySQL";
    for (const char* folder : {"\\config", "\\GameServer\\1区", "\\Tool\\模板\\ACCServer", "\\Tool\\模板\\Gameserver",
                               "\\Tool\\数据库"}) {
      // Creates each fixture folder with its parents: the config folder, the zone's folder, and
      // the three template folders.
      CreateDirectoryPath(root + folder);
    }
    WriteFixtureFile(root + "\\config\\Config.ini", "[Eail_bak]\r\nbiaoshi=未知\r\n");
    // The section name "[1]" is what Current().sectionName returns once row 0 is chosen.
    WriteFixtureFile(root + "\\config\\DirSet.ini",
                     "[1]\r\nServerName=魔域1区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9521\r\nPointPort=6001\r\n"
                     "SqlDBName=top1\r\n");
    WriteFixtureFile(root + "\\Tool\\模板\\ACCServer\\AccountServer.exe", "acc");
    WriteFixtureFile(root + "\\Tool\\模板\\Gameserver\\config.ini", "[System]\r\n");
    WriteFixtureFile(root + "\\Tool\\数据库\\cq_user.MYD", "rows");
    // Registers the deployment entries on the zone list's menu; the tests later choose them by
    // their captions.
    zoneList_.AddMenuActions(DeploymentMenuActions(deployment_));
    mainWindow_.Window().Show();
    // The list is refreshed after the window is shown, so row 0 exists before any test picks it.
    zoneList_.RefreshZoneList();
  }
  ~DeploymentPageTest() override { mainWindow_.Window().Close(); }

  // A right click on the first row, as the operator chooses the zone; the menu is closed.
  void ChooseFirstZone() {
    // #32768 is the window class of a popup menu. Ending the menu as soon as it appears keeps
    // RightClickRow from waiting in the menu.
    WhenWindowAppears menu(L"#32768", [](HWND) { EndMenu(); });
    // The row is selected before the right click, so the zone the actions work on is the first
    // row.
    zoneList_.list.SelectRow(0);
    zoneList_.list.RightClickRow(0);
  }

  // Declared first so that its path exists when console_ is built, and destroyed last, after the
  // window has closed.
  ScratchDirectory scratch_{"win32-deployment"};
  std::unique_ptr<platform::WindowSystem> windows_;
  Console console_;
  MainWindow mainWindow_;
  SettingsPage settingsPage_;
  ZoneListPage zoneList_;
  PageZoneConfigOptions options_;
  DeploymentPage deployment_;
};

TEST_F(DeploymentPageTest, DeploysTheChosenZoneAndTellsWhenTheListShowsIt) {
  ChooseFirstZone();
  ASSERT_EQ(zoneList_.Current().sectionName, "1");
  ShownBox done;
  std::string stateWhenDone;
  bool frameShownWhenDone = true;
  // #32770 is the dialog class of a message box. The handler records the list's state cell and the
  // frame's visibility at the moment the completion box appears, then presses OK so the
  // deployment's flow can finish.
  WhenWindowAppears box(L"#32770", [&](HWND shown) {
    done = ReadBox(shown);
    stateWhenDone = zoneList_.list.Cell(0, ZoneListPage::kProgramState);
    frameShownWhenDone = deployment_.frame.Visible();
    SendMessageW(GetDlgItem(shown, IDOK), BM_CLICK, 0, 0);
  });

  zoneList_.menu.onChoose("部署该区服务端");
  // The frame is already shown when onChoose returns, because the deployment runs on a worker and
  // is still going.
  EXPECT_TRUE(deployment_.frame.Visible());
  // Pumping messages lets the worker's updates and the completion box reach this thread.
  ASSERT_TRUE(PumpUntil(*windows_, [&] { return box.Acted(); }));

  EXPECT_EQ(done.title, L"部署完成");
  EXPECT_EQ(done.texts, std::vector<std::wstring>{L"服务器部署完成！"});
  // By the time the box shows, the frame has been hidden and the list has already been refreshed
  // to 已部署.
  EXPECT_FALSE(frameShownWhenDone);
  EXPECT_EQ(stateWhenDone, "已部署");
  EXPECT_TRUE(PathExists(scratch_ / "VARazore\\GameServer\\1区\\ACCServer\\AccountServer.exe"));
  // The step label keeps the text of the last step after the deployment completes.
  EXPECT_EQ(deployment_.stepLabel.Text(), "正在部署：正在写入配置数据...");
}

TEST_F(DeploymentPageTest, TheWorkerWritesTheAddressesTheBoxesHeldWhenTheDeploymentStarted) {
  // Overwrites the server mark and gives the account template a config.ini, which the deployment
  // copies and then fills with the addresses.
  WriteFixtureFile(scratch_ / "VARazore\\config\\Config.ini", "[Eail_bak]\r\nbiaoshi=1640服务端\r\n");
  WriteFixtureFile(scratch_ / "VARazore\\Tool\\模板\\ACCServer\\config.ini", "[System]\r\n");
  settingsPage_.address1.SetText("9.9.9.9");
  settingsPage_.address2.SetText("8.8.8.8");
  ChooseFirstZone();
  WhenWindowAppears box(L"#32770", [&](HWND shown) { SendMessageW(GetDlgItem(shown, IDOK), BM_CLICK, 0, 0); });

  zoneList_.menu.onChoose("部署该区服务端");
  // The boxes empty while the worker runs, as when the console closes under it.
  settingsPage_.address1.SetText("");
  settingsPage_.address2.SetText("");
  ASSERT_TRUE(PumpUntil(*windows_, [&] { return box.Acted(); }));

  const std::string accConfig = ReadFixtureFile(scratch_ / "VARazore\\GameServer\\1区\\ACCServer\\config.ini");
  EXPECT_NE(accConfig.find("LoginIP1=9.9.9.9\r\n"), std::string::npos) << accConfig;
  EXPECT_NE(accConfig.find("SecondMSgIP=8.8.8.8\r\n"), std::string::npos) << accConfig;
}

TEST_F(DeploymentPageTest, ASecondDeploymentWhileOneRunsIsRefused) {
  ChooseFirstZone();
  // Takes the deployment turn directly and keeps the returned value alive for the whole test, so
  // the menu's deployment finds a turn already taken.
  const auto running = TakeDeploymentTurn();
  ASSERT_TRUE(running);
  ShownBox refusal;
  WhenWindowAppears box(L"#32770", [&](HWND shown) {
    refusal = ReadBox(shown);
    SendMessageW(GetDlgItem(shown, IDOK), BM_CLICK, 0, 0);
  });

  zoneList_.menu.onChoose("部署该区数据库");

  // No pumping is needed, because the refusal box appears and is closed within onChoose.
  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(refusal.texts, std::vector<std::wstring>{L"已有部署任务正在进行，请等它完成后再试。"});
  EXPECT_FALSE(deployment_.frame.Visible());
  // The refused database deployment created no database folder.
  EXPECT_FALSE(PathExists(scratch_ / "MySQL\\data\\top1"));
}

TEST_F(DeploymentPageTest, BacksTheChosenZonesDatabaseUpFromTheMenuAndTellsWhere) {
  const std::string database = scratch_ / "MySQL\\data\\top1";
  CreateDirectoryPath(database);
  WriteFixtureFile(database + "\\cq_user.MYD", "the game's rows");
  ChooseFirstZone();
  ShownBox done;
  WhenWindowAppears box(L"#32770", [&](HWND shown) {
    done = ReadBox(shown);
    SendMessageW(GetDlgItem(shown, IDOK), BM_CLICK, 0, 0);
  });

  zoneList_.menu.onChoose("备份该区数据库");

  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(done.title, L"数据库备份");
  ASSERT_EQ(done.texts.size(), 1u);
  ASSERT_TRUE(done.texts[0].starts_with(L"数据库备份完成：top1-")) << platform::FromWideText(done.texts[0]);
  // The box text ends with the backup folder's name after the full-width colon; that name starts
  // with "top1-".
  const std::string backup = platform::FromWideText(done.texts[0].substr(done.texts[0].find(L'：') + 1));
  // The backup lands in MySQLBackup, beside the MySQL folder, and holds the same rows.
  EXPECT_EQ(ReadFixtureFile(scratch_ / "MySQLBackup\\" + backup + "\\cq_user.MYD"), "the game's rows");
  // Backing up leaves the source database untouched.
  EXPECT_EQ(ReadFixtureFile(database + "\\cq_user.MYD"), "the game's rows");
  EXPECT_NE(zoneList_.notes.Text().find("已备份数据库“top1”到 "), std::string::npos) << zoneList_.notes.Text();
  // The notes pane shows the backup line but is hidden again afterwards, with the list back in its
  // place.
  EXPECT_FALSE(zoneList_.notes.Visible());
  EXPECT_TRUE(zoneList_.list.Visible());
}

TEST_F(DeploymentPageTest, AnInstallationThatMayNotDeleteTheOldServerRootGivesTheListItsPlaceBack) {
  // The old server root is a link to another folder, which the installation must not
  // delete through.
  const std::string elsewhere = scratch_ / "elsewhere";
  CreateDirectoryPath(elsewhere + "\\config");
  WriteFixtureFile(elsewhere + "\\config\\Config.ini", "[Eail_bak]\r\nbiaoshi=1640服务端\r\n");
  // The link is removed by its destructor at the end of the test, after the checks below have run.
  const testing::DirectoryLink link(scratch_ / "linked-root", elsewhere);
  console_.settings.serverRoot = scratch_ / "linked-root";
  ShownBox refusal;
  bool notesOnTopWhileTold = false;
  // The handlers run in the order the boxes appear. The first answers Yes to the installation's
  // question; the second reads the refusal and checks that the notes are on top while it is shown.
  WhenWindowAppears boxes(L"#32770", std::vector<std::function<void(HWND)>>{
                                         [](HWND question) {
                                           SendMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
                                         },
                                         [&](HWND shown) {
                                           refusal = ReadBox(shown);
                                           const HWND notes = HandleOf(zoneList_.notes);
                                           // The notes count as on top only when they are visible
                                           // and the window at their centre is the notes
                                           // themselves.
                                           notesOnTopWhileTold =
                                               zoneList_.notes.Visible() && ControlAtCentreOf(notes) == notes;
                                           SendMessageW(GetDlgItem(shown, IDOK), BM_CLICK, 0, 0);
                                         }});

  mainWindow_.deployMenu.onChoose("部署1640端");

  ASSERT_TRUE(boxes.Acted());
  EXPECT_EQ(refusal.title, L"安装服务器架构");
  ASSERT_FALSE(refusal.texts.empty());
  EXPECT_TRUE(refusal.texts[0].starts_with(L"安装已停止，拒绝删除")) << platform::FromWideText(refusal.texts[0]);
  EXPECT_TRUE(notesOnTopWhileTold);
  EXPECT_FALSE(zoneList_.notes.Visible());
  EXPECT_TRUE(zoneList_.list.Visible());
  // The linked folder's config is unchanged, so nothing was deleted through the link.
  EXPECT_EQ(ReadFixtureFile(elsewhere + "\\config\\Config.ini"), "[Eail_bak]\r\nbiaoshi=1640服务端\r\n");
}

// What a restore from the menu showed first, closed at once: "chooser" for the chooser of
// backups (closed with "取消"), otherwise the text of a message box (closed with OK).
thread_local std::wstring restoreShowed;

// Callback for EnumThreadWindows. Returning FALSE stops the enumeration after the first restore
// window is handled, while TRUE skips hidden windows and boxes that do not match.
BOOL CALLBACK CloseRestoreWindow(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  if (WideText(window) == L"恢复该区数据库") {
    restoreShowed = L"chooser";
    SendMessageW(FindWindowExW(window, nullptr, L"Button", L"取消"), BM_CLICK, 0, 0);
    return FALSE;
  }
  const ShownBox box = ReadBox(window);
  // Only a box with OK as its sole button and some text counts as the restore's message.
  if (box.buttons != std::vector<int>{IDOK} || box.texts.empty()) return TRUE;
  restoreShowed = box.texts[0];
  SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
  return FALSE;
}

// A timer with no window runs from whatever message loop is pumping, including the one inside the
// restore's window. The timer is killed once a window has been recorded.
void CALLBACK LookForRestoreWindow(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CloseRestoreWindow, 0);
  if (!restoreShowed.empty()) KillTimer(nullptr, timer);
}

TEST_F(DeploymentPageTest, ARestoreOffersTheBackupsLeftInTheMySqlFolderOnceMovedBesideIt) {
  const std::string early = scratch_ / "MySQL\\backup\\top1-20240101-080000";
  CreateDirectoryPath(early);
  WriteFixtureFile(early + "\\cq_user.MYD", "early rows");
  ChooseFirstZone();
  restoreShowed.clear();
  // The timer is set before onChoose because onChoose returns only after the restore's window has
  // closed. The window must therefore be found from inside its own loop, checking every 50 ms.
  SetTimer(nullptr, 0, 50, LookForRestoreWindow);

  zoneList_.menu.onChoose("恢复该区数据库…");

  EXPECT_EQ(platform::FromWideText(restoreShowed), "chooser");
  // Before the chooser appears, the earlier backup has been moved out of MySQL\backup into
  // MySQLBackup.
  EXPECT_FALSE(PathExists(early));
  EXPECT_EQ(ReadFixtureFile(scratch_ / "MySQLBackup\\top1-20240101-080000\\cq_user.MYD"), "early rows");
}

// Uses fixed folders on D: instead of the scratch root, and removes them both before and after the
// test.
TEST_F(DeploymentPageTest, InstallsAnArchitectureFromTheMenuThroughTheDownloadWindow) {
  PackageServiceClient service;
  const std::string root = "D:\\VkGuiInstall";
  const std::string mySql = "D:\\VkGuiInstallMySQL";
  RemoveDirectoryTree(root);
  RemoveDirectoryTree(mySql);
  console_.settings.serverRoot = root;
  console_.settings.mySqlDir = mySql;
  console_.settings.manifestAddress = service.Url("install.txt");
  console_.settings.manifestPublicKey = service.PublicKey();
  std::wstring downloadCaption;
  // Matches a VelkarnWindow only when its caption starts with 自动更新程序, which is the download
  // window.
  WhenWindowAppears downloading(
      L"VelkarnWindow", [&](HWND window) { downloadCaption = WideText(window); },
      [](HWND window) { return WideText(window).starts_with(L"自动更新程序"); });

  mainWindow_.deployMenu.onChoose("部署1640端");
  bool notesShown = false;
  bool notesOnTop = true;
  // Records whether the notes were ever shown and whether they stayed uncovered each time they
  // were checked. The predicate is done once the notes have been shown and then hidden again.
  const auto installed = [&] {
    if (zoneList_.notes.Visible()) {
      const HWND notes = HandleOf(zoneList_.notes);
      notesOnTop = notesOnTop && ControlAtCentreOf(notes) == notes;
      notesShown = true;
    }
    return notesShown && !zoneList_.notes.Visible();
  };
  // Two pump rounds give the download and installation twice the wait of one round.
  ASSERT_TRUE(PumpUntil(*windows_, installed) || PumpUntil(*windows_, installed));
  EXPECT_TRUE(notesOnTop) << "the list covered the installation's lines";
  EXPECT_TRUE(zoneList_.list.Visible());

  EXPECT_TRUE(downloading.Acted());
  EXPECT_TRUE(PathExists(root + "\\Tool\\模板\\ACCServer\\AccountServer.exe"));
  EXPECT_NE(ReadFixtureFile(root + "\\config\\Config.ini").find("biaoshi=1640服务端"), std::string::npos);
  EXPECT_TRUE(PathExists(mySql + "\\my.ini"));
  const std::string notes = zoneList_.notes.Text();
  // The notes start with the first three installation steps, in order.
  EXPECT_TRUE(notes.starts_with(" 正在初始化设置...\r\n 正在解压数据库文件...\r\n 正在安装数据库服务...\r\n")) << notes;
  EXPECT_TRUE(notes.ends_with(" 正在启动数据库...\r\n")) << notes;
  RemoveDirectoryTree(root);
  RemoveDirectoryTree(mySql);
}

}  // namespace
}  // namespace velkarn
