/*
 * Tests the console's startup and shell behaviour against the fixture's headless window system.
 * They cover the order of the startup hooks relative to window events, the creation of missing
 * settings, refusal of a second copy or a missing drive, the close confirmation and the side-panel
 * buttons.
 */
#include "gui/console_shell.h"

#include <gtest/gtest.h>

#include "gui/product_caption.h"
#include "support/console_fixture.h"
#include "platform/named_event.h"
#include "settings/named_settings.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::ShownMessage;
using testing::ConsoleFixture;
using testing::PathExists;

// Records each hook call into the window system's log, so the calls line up with the
// pauses and message boxes around them.
void RecordHooks(ConsoleFixture& f, std::vector<std::string>& calls) {
  // Each note records how many window events were logged at the moment of the call, so "after 1
  // events" means the pause had already been logged.
  auto note = [&f, &calls](const char* what) {
    calls.push_back(std::string(what) + " after " + std::to_string(f.windows.Log().size()) + " events");
  };
  f.console.hooks.checkVersion = [note] { note("version check"); };
  f.console.hooks.detectExternalAddress = [note] {
    note("address detection");
    return std::string("8.8.4.4");
  };
  // The refresh hook also loads the settings page, which is what fills the empty address box
  // checked later in the startup test.
  f.console.hooks.refreshZoneList = [note, &f] {
    note("zone list refresh");
    f.settingsPage.LoadSettingsPage();
  };
  f.console.hooks.refreshMySqlStatus = [note] { note("MySQL status"); };
}

TEST(ConsoleStartup, RunsItsStepsInOrderAndOpensOnTheSettingsPage) {
  ConsoleFixture f("startup");
  std::vector<std::string> calls;
  RecordHooks(f, calls);
  ASSERT_EQ(f.shell.RunStartup(), StartupOutcome::Ready);

  // The version check and address detection run before the 3000 ms pause; the zone list refresh
  // and the MySQL status run after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"version check after 0 events",
                                             "address detection after 0 events",
                                             "zone list refresh after 1 events",
                                             "MySQL status after 1 events"}));
  // The pause is the only logged event, so a successful startup shows no message box.
  EXPECT_EQ(f.windows.Log(), std::vector<std::string>{"pause 3000"});
  EXPECT_EQ(f.mainWindow.Window().Caption(), ProductCaption() + "初始化成功！");
  EXPECT_EQ(f.mainWindow.versionLabel.Text(), "版本号：V2.0.2");
  EXPECT_EQ(f.mainWindow.serverPages.SelectedPage(), MainWindow::kSettingsPage);
  EXPECT_EQ(f.mainWindow.Window().Bounds().width, 945);
  EXPECT_EQ(f.mainWindow.Window().Bounds().height, 492);
  EXPECT_EQ(f.mainWindow.systemNameLabel.Text(), "魔域架设控制台");
  EXPECT_EQ(f.mainWindow.browser.Address(), "http://127.0.0.1:8080/about.html");
  EXPECT_EQ(f.console.externalAddress, "8.8.4.4");
  EXPECT_EQ(f.settingsPage.address1.Text(), "8.8.4.4") << "the refresh filled the empty box";
  EXPECT_EQ(f.console.startIntervals.programSeconds, "10");
  EXPECT_EQ(f.console.startIntervals.zoneSeconds, "20");
  EXPECT_EQ(f.console.settingsFilePath, f.scratch / "Velkarn.ini");
  EXPECT_TRUE(platform::NamedEventExists("2.0.2")) << "the single-instance marker is held";
  EXPECT_TRUE(PathExists(f.scratch / "VelkarnSettings.ini")) << "settings created with defaults";
  EXPECT_EQ(f.console.settings.serverRoot, "D:\\VARazore");
  EXPECT_EQ(f.console.settings.defaultDatabasePassword, "vjrx");
}

// A settings file that lacks keys gets them with their defaults, after the keys it has;
// the keys it has keep their values, and a complete file is left as it is.
TEST(ConsoleStartup, MissingSettingsAreAddedWithTheirDefaults) {
  testing::ScratchDirectory scratch("named-settings");
  const std::string given = "[Settings]\r\nServerRoot=E:\\Zones\r\nDefaultDatabasePassword=other\r\n";
  testing::WriteFixtureFile(scratch / "VelkarnSettings.ini", given);

  const NamedSettings settings = LoadNamedSettings(scratch.Path());
  EXPECT_EQ(settings.serverRoot, "E:\\Zones");
  EXPECT_EQ(settings.mySqlDir, "D:\\MySQL");
  const std::string text = testing::ReadFixtureFile(scratch / "VelkarnSettings.ini");
  // Only the start and the end of the file are checked: the missing keys follow the given ones, in
  // a fixed order, with CRLF line ends.
  EXPECT_TRUE(text.starts_with(given + "MySqlDir=D:\\MySQL\r\nManifestAddress=")) << text;
  EXPECT_TRUE(text.ends_with("\r\nZoneReadySeconds=60\r\nZoneStopSeconds=30\r\nDatabaseBackupsKept=5\r\nDatabaseBackupDir=\r\n"
                             "ZoneRestarts=5\r\nZoneRestartMinutes=30\r\nWatchedZones=\r\nAutoStartMySql=0\r\nAutoStartZones=\r\n"
                             "NotifyUrl=\r\nNotifyFormat=json\r\n")) << text;
  // Loading the completed file again must leave it byte for byte the same.
  LoadNamedSettings(scratch.Path());
  EXPECT_EQ(testing::ReadFixtureFile(scratch / "VelkarnSettings.ini"), text);
}

TEST(ConsoleStartup, ASecondCopyIsRefusedAfterTheVersionCheck) {
  // Holding the event before startup makes it a second copy. Only the version check runs, so the
  // instance check comes after it and before address detection.
  const auto firstCopy = platform::CreateNamedEvent("2.0.2");
  ConsoleFixture f("second-copy");
  std::vector<std::string> calls;
  RecordHooks(f, calls);
  EXPECT_EQ(f.shell.RunStartup(), StartupOutcome::SecondCopy);
  EXPECT_EQ(calls, std::vector<std::string>{"version check after 0 events"});
  EXPECT_EQ(f.windows.Messages(),
            (std::vector<ShownMessage>{
                {"看看是不是在下面任务栏中，如果还没找到程序窗口，可以通过进程管理器结束进程。",
                 "Velkarn工具已经在运行，请勿重复打开！", MessageForm::Error}}));
  EXPECT_FALSE(PathExists(f.scratch / "VelkarnSettings.ini")) << "no setting was read";
}

TEST(ConsoleStartup, NoDriveDIsRefusedBeforeAnySettingIsRead) {
  // With the fixture's second argument set to "Q:", startup ends with NoDriveD after the version
  // check, before the settings file is created or the system name label is set.
  ConsoleFixture f("no-drive", "Q:");
  std::vector<std::string> calls;
  RecordHooks(f, calls);
  EXPECT_EQ(f.shell.RunStartup(), StartupOutcome::NoDriveD);
  EXPECT_EQ(f.windows.Messages(), (std::vector<ShownMessage>{
                                      {"你小子连D盘都没有！ 架构什么？", "滚犊子！", MessageForm::Error}}));
  EXPECT_EQ(calls, std::vector<std::string>{"version check after 0 events"});
  EXPECT_FALSE(PathExists(f.scratch / "VelkarnSettings.ini"));
  EXPECT_EQ(f.mainWindow.systemNameLabel.Text(), "");
}

TEST(ConsoleShell, ClosingAsksAndNoKeepsEverything) {
  ConsoleFixture f("closing");
  ASSERT_EQ(f.shell.RunStartup(), StartupOutcome::Ready);
  f.settingsPage.address2.SetText("5.6.7.8");
  // The queued answer is given to the next message box; No leaves the window open with the edited
  // box unchanged.
  f.windows.AnswerNextMessage(platform::MessageAnswer::No);
  f.mainWindow.Window().RequestClose();
  EXPECT_TRUE(f.mainWindow.Window().IsOpen());
  EXPECT_EQ(f.settingsPage.address2.Text(), "5.6.7.8");
  EXPECT_EQ(f.mainWindow.serverPages.SelectedPage(), MainWindow::kSettingsPage);
  EXPECT_EQ(f.windows.Messages().back(),
            (ShownMessage{"你确定要关闭此程序吗?", "关闭", MessageForm::YesNo}));
  f.windows.AnswerNextMessage(platform::MessageAnswer::Yes);
  f.mainWindow.Window().RequestClose();
  EXPECT_FALSE(f.mainWindow.Window().IsOpen());
}

TEST(ConsoleShell, SidePanelSwitchesPagesLooksAndOpensTheSite) {
  ConsoleFixture f("side-panel");
  ASSERT_EQ(f.shell.RunStartup(), StartupOutcome::Ready);
  std::vector<std::string> opened;
  int refreshes = 0;
  f.console.hooks.openWithShell = [&](const std::string& address) { opened.push_back(address); };
  // The hook is replaced after startup, so only refreshes caused by the clicks below are counted;
  // of those, only the main button triggers one.
  f.console.hooks.refreshZoneList = [&] { ++refreshes; };

  f.mainWindow.aboutButton.Click();
  EXPECT_EQ(f.mainWindow.pages.SelectedPage(), MainWindow::kAboutPage);
  f.mainWindow.patchButton.Click();
  EXPECT_EQ(f.mainWindow.pages.SelectedPage(), MainWindow::kSitePage);
  f.mainWindow.mainButton.Click();
  EXPECT_EQ(f.mainWindow.pages.SelectedPage(), MainWindow::kServerManagementPage);
  EXPECT_EQ(refreshes, 1);

  f.mainWindow.lookBButton.Click();
  EXPECT_EQ(f.windows.CurrentLook(), platform::Look::Tinted);
  f.mainWindow.lookAButton.Click();
  EXPECT_EQ(f.windows.CurrentLook(), platform::Look::Classic);

  f.mainWindow.logo.Click();
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8080/"});

  // The menu choice is queued before the click, and the deploy menu logs that this item is not
  // available.
  f.windows.ChooseNextMenuItem("部署165X端");
  f.mainWindow.deployButton.Click();
  EXPECT_EQ(f.windows.Log().back(), "menu 部署程序: 部署165X端 (not available)");
}

}  // namespace
}  // namespace velkarn
