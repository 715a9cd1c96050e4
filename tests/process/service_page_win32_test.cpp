// The MySQL and web server groups on the console's real windows: the status as the
// operator sees it (text, colour, which button works), the web status following a server
// ended from outside, the refusal to start MySQL without its program, one process
// operation at a time; and the zone watch's menu items and run state column, also while
// the zone service holds the watch's lock.

#include "gui/service_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "gui/console.h"
#include "gui/main_window.h"
#include "gui/settings_page.h"
#include "platform/win32/win32_window_system.h"
#include "platform/named_lock.h"
#include "platform/processes.h"
#include "process/process_names.h"
#include "gui/zone_menu_actions.h"
#include "gui/zone_watch_panel.h"
#include "standins/loopback_client.h"
#include "support/scratch_directory.h"
#include "support/standin_programs.h"
#include "util/file_utils.h"
#include "zoneconfig/msg_port_patch.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::ControlAtCentreOf;
using platform::win32::testing::HandleOf;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ScreenPixel;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;

class ServicePageTest : public ::testing::Test {
 protected:
  ServicePageTest()
      : windows_(platform::MakeWin32WindowSystem()),
        console_{*windows_, scratch_.Path()},
        mainWindow_(*windows_),
        settingsPage_(console_, mainWindow_),
        zoneList_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), console_.settings,
                   console_.busyZones, nullptr, nullptr, nullptr}),
        services_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), mainWindow_.sitePages.Page(0),
                   zoneList_, console_.settings, mainWindow_.installDirectoryBox,
                   [] { return StartIntervals{"0", "0"}; }}) {
    console_.settings.serverRoot = scratch_ / "VARazore";
    console_.settings.mySqlDir = scratch_ / "MySQL";
    zoneList_.AddMenuActions(ServiceMenuActions(services_));
    mainWindow_.Window().Show();
    mainWindow_.serverPages.SelectPage(MainWindow::kConsolePage);
  }
  ~ServicePageTest() override {
    mainWindow_.Window().Close();
    while (TerminateOneByName(kWebServerProcessName)) {
    }
  }

  // The web server stand-in in its place below the server root, listening on a free port.
  void PlaceWebServer() {
    const std::string folder = console_.settings.serverRoot + "\\WEB";
    testing::PlaceStandIn("ZeRovOduder.exe", folder + "\\ZeRovOduder.exe");
    testing::WriteFixtureFile(folder + "\\ZeRovOduder.ini",
                              "[Server]\r\nPort=" + std::to_string(testing::FreeLoopbackPort()) + "\r\n");
  }

  // Lets the windows run until the label reads `text`, for at most `ms` milliseconds.
  bool WaitForText(platform::Label& label, const std::string& text, int ms) {
    for (int waited = 0; label.Text() != text && waited < ms; waited += 100) windows_->Pause(100);
    return label.Text() == text;
  }

  // Zone 1 of stand-ins and the MySQL it waits for, all running; the port gates wait a
  // second. The account server listens on AccPort only when asked to.
  struct RunningZone {
    std::string mySql, acc, msg, npc;
    int sqlPort = 0;
  };
  void StartZoneOne(RunningZone& zone, bool accountServerListens = false) {
    const std::string folder = console_.settings.serverRoot + "\\GameServer\\1区";
    zone.acc = folder + "\\ACCServer\\AccountServer.exe";
    zone.msg = folder + "\\Gameserver\\MsgServer.exe";
    zone.npc = folder + "\\Gameserver\\Npcserver.exe";
    testing::PlaceStandIn("AccountServer.exe", zone.acc);
    testing::PlaceStandIn("Npcserver.exe", zone.npc);
    std::string msgBytes = testing::ReadFixtureFile(testing::BuiltStandIn("MsgServer.exe"));
    ASSERT_EQ(PatchMsgPortBytes(msgBytes, std::to_string(testing::FreeLoopbackPort())), MsgPortPatch::Patched);
    testing::WriteFixtureFile(zone.msg, msgBytes);
    // MySQL listens, so a restart would start the account server again (and then wait a
    // second for its port in vain).
    zone.mySql = console_.settings.mySqlDir + "\\bin\\mysqld-nt.exe";
    testing::PlaceStandIn("mysqld-nt.exe", zone.mySql);
    zone.sqlPort = testing::FreeLoopbackPort();
    testing::WriteFixtureFile(console_.settings.mySqlDir + "\\my.ini",
                              "[mysqld]\r\nport=" + std::to_string(zone.sqlPort) + "\r\n");
    const int accPort = testing::FreeLoopbackPort();
    if (accountServerListens) {
      testing::WriteFixtureFile(folder + "\\ACCServer\\config.ini",
                                "[System]\r\nLOGINLISTENPORT=" + std::to_string(accPort) + "\r\n");
    }
    testing::MakeFixtureDirectory(console_.settings.serverRoot + "\\config");
    testing::WriteFixtureFile(console_.settings.serverRoot + "\\config\\DirSet.ini",
                              "[1]\r\nDir=1区\r\nAccPort=" + std::to_string(accPort) +
                                  "\r\nSqlDBPort=" + std::to_string(zone.sqlPort) + "\r\nAccServer=" + zone.acc +
                                  "\r\nMsgServer=" + zone.msg + "\r\nNpcServer=" + zone.npc + "\r\n");
    for (const std::string& program : {zone.mySql, zone.acc, zone.msg, zone.npc}) {
      ASSERT_TRUE(platform::StartProgram(program, "", ContainingDirectory(program)));
      testing::WaitForStartLines(testing::StartLogOf(program), 1);
    }
    console_.settings.zoneReadySeconds = "1";
    zoneList_.ZoneSaved("1");
  }

  // The zone watch as the console wires it: its menu items, and its disarming before the
  // operator's stops.
  void Connect(ZoneWatchPanel& panel) {
    zoneList_.AddMenuActions(ZoneWatchMenuActions(panel));
    services_.beforeZoneStop = [&panel](const std::string& section) { panel.Disarm(section); };
  }

  // A right click on the first row, as the operator chooses the zone; the menu is closed.
  void ChooseFirstZone() {
    WhenWindowAppears menu(L"#32768", [](HWND) { EndMenu(); });
    zoneList_.list.SelectRow(0);
    zoneList_.list.RightClickRow(0);
  }

  // Lets the windows run until the first row's run state satisfies `holds` (at most 10 s).
  bool WaitForRunState(const std::function<bool(const std::string&)>& holds) {
    for (int waited = 0; waited < 10000 && !holds(zoneList_.list.Cell(0, ZoneListPage::kRunState)); waited += 100) {
      windows_->Pause(100);
    }
    return holds(zoneList_.list.Cell(0, ZoneListPage::kRunState));
  }

  testing::ScratchDirectory scratch_{"win32-services"};
  std::unique_ptr<platform::WindowSystem> windows_;
  Console console_;
  MainWindow mainWindow_;
  SettingsPage settingsPage_;
  ZoneListPage zoneList_;
  ServicePage services_;
};

TEST_F(ServicePageTest, AStoppedMySqlReadsClosedOnRedWithOnlyItsStartButtonUsable) {
  EXPECT_EQ(services_.mySqlStatus.Text(), "状态...");
  services_.RefreshMySql();
  windows_->Pause(50);

  EXPECT_EQ(services_.mySqlStatus.Text(), "已关闭...");
  EXPECT_EQ(ScreenPixel(HandleOf(services_.mySqlStatus), {130, 4}), RGB(255, 0, 0));
  EXPECT_TRUE(services_.mySqlStart.Enabled());
  EXPECT_FALSE(services_.mySqlStop.Enabled());
  EXPECT_EQ(services_.webStatus.Text(), "状态...");
  EXPECT_TRUE(services_.webStart.Enabled());
  EXPECT_TRUE(services_.webStop.Enabled());
}

TEST_F(ServicePageTest, StartingMySqlWithoutItsProgramSaysWhereItBelongs) {
  ShownBox shown;
  WhenWindowAppears box(L"#32770", [&](HWND dialog) {
    shown = ReadBox(dialog);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  services_.mySqlStart.Click();
  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(shown.title, L"提示:");
  EXPECT_EQ(shown.texts, std::vector<std::wstring>{L"系统找不到MySql文件，请把MySql文件放在D盘主目录里！"});
  EXPECT_TRUE(shown.icon);
}

TEST_F(ServicePageTest, TheWebStatusFollowsAServerEndedFromOutsideWithinTenSeconds) {
  PlaceWebServer();
  mainWindow_.pages.SelectPage(MainWindow::kSitePage);
  services_.webStart.Click();
  // The status refreshed right after the start may still miss the new process; the next
  // periodic refresh sees it.
  ASSERT_TRUE(WaitForText(services_.webStatus, "已启动...", 12000));
  windows_->Pause(100);
  EXPECT_EQ(ScreenPixel(HandleOf(services_.webStatus), {130, 4}), RGB(0, 255, 0));
  EXPECT_FALSE(services_.webStart.Enabled());
  EXPECT_TRUE(services_.webStop.Enabled());

  const auto started = testing::WaitForStartLines(console_.settings.serverRoot + "\\WEB\\ZeRovOduder.log", 1);
  ASSERT_EQ(started.size(), 1u);
  ASSERT_TRUE(platform::TerminateProcessById(started[0].processId, 0));
  EXPECT_TRUE(WaitForText(services_.webStatus, "已关闭...", 12000));
  EXPECT_TRUE(services_.webStart.Enabled());
  EXPECT_FALSE(services_.webStop.Enabled());
}

TEST_F(ServicePageTest, ASecondProcessOperationWhileOneRunsIsRefused) {
  PlaceWebServer();
  ShownBox shown;
  WhenWindowAppears box(L"#32770", [&](HWND dialog) {
    shown = ReadBox(dialog);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  // The web start waits in the queue and is handled during the MySQL stop's pause.
  PostMessageW(HandleOf(services_.webStart), BM_CLICK, 0, 0);
  services_.mySqlStop.Click();
  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(shown.texts, std::vector<std::wstring>{L"已有启动或停止操作正在进行，请等它完成后再试。"});
  EXPECT_FALSE(ProcessRunning(kWebServerProcessName));
  // A refused start is no start: the web status isn't refreshed yet.
  windows_->Pause(200);
  EXPECT_EQ(services_.webStatus.Text(), "状态...");

  // Once the stop is over, the same button works.
  mainWindow_.pages.SelectPage(MainWindow::kSitePage);
  services_.webStart.Click();
  EXPECT_TRUE(WaitForText(services_.webStatus, "已启动...", 12000));
}

TEST_F(ServicePageTest, StartingAllZonesAsksFirstWhenTwoZonesShareAPort) {
  const std::string program = console_.settings.serverRoot + "\\GameServer\\1区\\ACCServer\\AccountServer.exe";
  testing::PlaceStandIn("AccountServer.exe", program);
  testing::MakeFixtureDirectory(console_.settings.serverRoot + "\\GameServer\\1区\\Gameserver");
  testing::MakeFixtureDirectory(console_.settings.serverRoot + "\\config");
  testing::WriteFixtureFile(console_.settings.serverRoot + "\\GameServer\\1区\\Gameserver\\config.ini", "");
  testing::WriteFixtureFile(console_.settings.serverRoot + "\\config\\DirSet.ini",
                            "[1]\r\nDir=1区\r\nAccPort=7001\r\nAccServer=" + program +
                                "\r\n[2]\r\nDir=2区\r\nAccPort=7001\r\n");
  zoneList_.RefreshZoneList();

  for (const int answer : {IDNO, IDYES}) {
    ShownBox shown;
    WhenWindowAppears box(L"#32770", [&](HWND dialog) {
      shown = ReadBox(dialog);
      SendMessageW(GetDlgItem(dialog, answer), BM_CLICK, 0, 0);
    });
    zoneList_.menu.onChoose("启动所有区服务器");
    ASSERT_TRUE(box.Acted());
    EXPECT_EQ(shown.title, L"区服一致性检查");
    ASSERT_FALSE(shown.texts.empty());
    EXPECT_NE(shown.texts[0].find(L"端口 7001 被多处使用：1区 AccPort（config\\DirSet.ini）、2区 AccPort"),
              std::wstring::npos);
    const auto started = testing::ReadStartLines(testing::StartLogOf(program));
    if (answer == IDNO) {
      EXPECT_TRUE(started.empty()) << "No still started the zone";
    } else {
      EXPECT_EQ(testing::WaitForStartLines(testing::StartLogOf(program), 1).size(), 1u);
    }
  }
  while (TerminateOneByName("AccountServer.exe")) {
  }
}

TEST_F(ServicePageTest, OneZoneStartedFromTheMenuSaysWhichGateFailedAndAStopWithNothingRunningSaysSo) {
  const std::string folder = console_.settings.serverRoot + "\\GameServer\\1区";
  testing::PlaceStandIn("AccountServer.exe", folder + "\\ACCServer\\AccountServer.exe");
  testing::PlaceStandIn("Npcserver.exe", folder + "\\Gameserver\\Npcserver.exe");
  testing::PlaceStandIn("MsgServer.exe", folder + "\\Gameserver\\MsgServer.exe");
  testing::WriteFixtureFile(folder + "\\Gameserver\\config.ini", "");
  const int sqlPort = testing::FreeLoopbackPort();
  testing::MakeFixtureDirectory(console_.settings.serverRoot + "\\config");
  testing::WriteFixtureFile(console_.settings.serverRoot + "\\config\\DirSet.ini",
                            "[1]\r\nDir=1区\r\nAccPort=7001\r\nSqlDBPort=" + std::to_string(sqlPort) +
                                "\r\nAccServer=" + folder + "\\ACCServer\\AccountServer.exe\r\nMsgServer=" + folder +
                                "\\Gameserver\\MsgServer.exe\r\nNpcServer=" + folder + "\\Gameserver\\Npcserver.exe\r\n");
  console_.settings.zoneReadySeconds = "1";
  zoneList_.ZoneSaved("1");

  // While the box tells the outcome, the notes box with the zone's lines stands where the
  // list stands, and a click there lands on it.
  bool notesOnTopWhileTold = false;
  const auto chooseAndRead = [&](const char* item) {
    ShownBox shown;
    WhenWindowAppears box(L"#32770", [&](HWND dialog) {
      shown = ReadBox(dialog);
      const HWND notes = HandleOf(zoneList_.notes);
      notesOnTopWhileTold = zoneList_.notes.Visible() && ControlAtCentreOf(notes) == notes;
      SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    zoneList_.menu.onChoose(item);
    EXPECT_TRUE(box.Acted()) << item;
    return shown;
  };

  const ShownBox failed = chooseAndRead(kStartZoneWhenReadyItem);
  EXPECT_EQ(failed.title, L"启动该区");
  const std::wstring port = std::to_wstring(sqlPort);
  EXPECT_EQ(failed.texts, std::vector<std::wstring>{L"等待MySQL在端口" + port + L"就绪超过1秒，已停止启动该区"});
  EXPECT_TRUE(notesOnTopWhileTold);
  // Once told, the list is back in its place; the notes box keeps the lines of the steps.
  EXPECT_FALSE(zoneList_.notes.Visible());
  EXPECT_TRUE(zoneList_.list.Visible());
  EXPECT_NE(zoneList_.notes.Text().find("等待MySQL在端口" + std::to_string(sqlPort) + "就绪..."), std::string::npos);
  EXPECT_TRUE(testing::ReadStartLines(testing::StartLogOf(folder + "\\ACCServer\\AccountServer.exe")).empty());

  const ShownBox nothing = chooseAndRead(kStopZoneItem);
  EXPECT_EQ(nothing.title, L"停止该区");
  ASSERT_FALSE(nothing.texts.empty());
  EXPECT_EQ(nothing.texts[0].rfind(L"该区没有正在运行的服务器程序", 0), 0u);
  EXPECT_FALSE(zoneList_.notes.Visible());
}

TEST_F(ServicePageTest, AWatchedZoneIsKeptInTheSettingsShownInTheListAndNotRestartedAfterTheOperatorsStop) {
  RunningZone zone;
  ASSERT_NO_FATAL_FAILURE(StartZoneOne(zone));
  const std::string& acc = zone.acc;
  ZoneWatchPanel panel({*windows_, mainWindow_.Window(), zoneList_, services_, console_.settings, scratch_.Path()});
  Connect(panel);
  panel.Begin();
  const auto itemsShown = [&] {
    ChooseFirstZone();
    return std::pair(zoneList_.menu.ItemVisible(kWatchZoneItem), zoneList_.menu.ItemVisible(kUnwatchZoneItem));
  };
  const auto stateReads = [&](const std::string& text) {
    return WaitForRunState([&](const std::string& shown) { return shown == text; });
  };
  const auto savedWatch = [&] {
    return testing::ReadFixtureFile(scratch_ / "VelkarnSettings.ini").find("WatchedZones=1\r\n") != std::string::npos;
  };
  EXPECT_EQ(itemsShown(), std::pair(true, false));
  EXPECT_TRUE(stateReads("运行中")) << "every zone's state shows, watched or not";

  ShownBox question;
  {
    WhenWindowAppears box(L"#32770", [&](HWND dialog) {
      question = ReadBox(dialog);
      SendMessageW(GetDlgItem(dialog, IDYES), BM_CLICK, 0, 0);
    });
    zoneList_.menu.onChoose(kWatchZoneItem);
    ASSERT_TRUE(box.Acted());
  }
  EXPECT_EQ(question.title, L"区服监控");
  ASSERT_FALSE(question.texts.empty());
  EXPECT_NE(question.texts[0].find(L"30分钟内已自动重启5次后再退出，将结束该区的全部服务器程序并提示您"),
            std::wstring::npos);
  EXPECT_TRUE(savedWatch());
  EXPECT_EQ(itemsShown(), std::pair(false, true));
  EXPECT_TRUE(stateReads("运行中（监控）"));

  // The operator's stop of all zones: the watch sees the zone stopped and leaves it so.
  zoneList_.menu.onChoose("停止所有区服务器");
  EXPECT_TRUE(stateReads("已停止（监控）"));
  windows_->Pause(2 * kZoneWatchIntervalMs);
  EXPECT_EQ(zoneList_.list.Cell(0, ZoneListPage::kRunState), "已停止（监控）");
  EXPECT_EQ(testing::ReadStartLines(testing::StartLogOf(acc)).size(), 1u) << "the stopped zone was restarted";

  zoneList_.menu.onChoose(kUnwatchZoneItem);
  EXPECT_FALSE(savedWatch());
  EXPECT_EQ(itemsShown(), std::pair(true, false));
  EXPECT_TRUE(stateReads("已停止"));
  while (TerminateOneByName("mysqld-nt.exe")) {
  }
}

TEST_F(ServicePageTest, AWatchedZonesRestartShowsInItsStateAndAFailedOneSaysWhy) {
  RunningZone zone;
  ASSERT_NO_FATAL_FAILURE(StartZoneOne(zone, true));
  // Enough restarts that the watch doesn't give the zone up while the test looks.
  console_.settings.watchedZones = "1";
  console_.settings.zoneRestarts = "50";
  ZoneWatchPanel panel({*windows_, mainWindow_.Window(), zoneList_, services_, console_.settings, scratch_.Path()});
  Connect(panel);
  panel.Begin();
  ASSERT_TRUE(WaitForRunState([](const std::string& shown) { return shown == "运行中（监控）"; }));

  // MySQL and the NPC server end behind the console's back: the restart waits for MySQL's
  // port in vain.
  ASSERT_TRUE(TerminateOneByName("mysqld-nt.exe"));
  ASSERT_TRUE(TerminateOneByName("Npcserver.exe"));
  // While it waits, the state shows the restart's newest line.
  const std::string waitLine = "等待MySQL在端口" + std::to_string(zone.sqlPort) + "就绪";
  EXPECT_TRUE(WaitForRunState([&](const std::string& shown) {
    return shown.starts_with("正在重启（监控）：") && shown.find(waitLine) != std::string::npos;
  }));
  std::string failed;
  EXPECT_TRUE(WaitForRunState([&](const std::string& shown) {
    failed = shown;
    return shown.find(" 重启未成功：") != std::string::npos;
  }));
  EXPECT_NE(failed.find("重启未成功：等待MySQL在端口" + std::to_string(zone.sqlPort) + "就绪超过1秒，已停止启动该区"),
            std::string::npos)
      << failed;
  EXPECT_TRUE(failed.starts_with("部分运行（监控）：")) << failed;

  // With MySQL back, the next restart brings the zone up and the state says when.
  ASSERT_TRUE(platform::StartProgram(zone.mySql, "", ContainingDirectory(zone.mySql)));
  std::string restarted;
  EXPECT_TRUE(WaitForRunState([&](const std::string& shown) {
    restarted = shown;
    return shown.starts_with("运行中（监控）：") && shown.find(" 已自动重启（30分钟内第") != std::string::npos;
  })) << restarted;
  for (const char* program : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "mysqld-nt.exe"}) {
    while (TerminateOneByName(program)) {
    }
  }
}

TEST_F(ServicePageTest, WhileTheServiceWatchesTheListShowsItsZonesRestartsNothingAndTheItemsChangeItsSettings) {
  RunningZone zone;
  ASSERT_NO_FATAL_FAILURE(StartZoneOne(zone));
  const std::string settingsPath = scratch_ / "VelkarnSettings.ini";
  testing::WriteFixtureFile(settingsPath, "[Settings]\r\nWatchedZones=1\r\n");
  console_.settings.watchedZones = "1";
  // The lock as the zone service holds it while it runs.
  auto serviceLock = platform::TakeNamedLock(kZoneWatchLockName);
  ASSERT_TRUE(serviceLock);
  ASSERT_FALSE(platform::TakeNamedLock(kZoneWatchLockName)) << "a second holder got the lock";
  ZoneWatchPanel panel({*windows_, mainWindow_.Window(), zoneList_, services_, console_.settings, scratch_.Path()});
  Connect(panel);
  panel.Begin();
  const auto stateReads = [&](const std::string& text) {
    return WaitForRunState([&](const std::string& shown) { return shown == text; });
  };
  const auto itemsShown = [&] {
    ChooseFirstZone();
    return std::pair(zoneList_.menu.ItemVisible(kWatchZoneItem), zoneList_.menu.ItemVisible(kUnwatchZoneItem));
  };
  const auto savedWatch = [&] { return testing::ReadFixtureFile(settingsPath).find("WatchedZones=1\r\n") != std::string::npos; };
  EXPECT_TRUE(stateReads("运行中（服务监控）"));

  // A program lost while the service watches: the console shows it and leaves the
  // restart to the service.
  ASSERT_TRUE(TerminateOneByName("Npcserver.exe"));
  EXPECT_TRUE(stateReads("部分运行（服务监控）"));
  windows_->Pause(2 * kZoneWatchIntervalMs);
  EXPECT_EQ(zoneList_.list.Cell(0, ZoneListPage::kRunState), "部分运行（服务监控）");
  EXPECT_EQ(testing::ReadStartLines(testing::StartLogOf(zone.npc)).size(), 1u) << "the console restarted the zone";

  // The items change what the service reads at its next look.
  EXPECT_EQ(itemsShown(), std::pair(false, true));
  zoneList_.menu.onChoose(kUnwatchZoneItem);
  EXPECT_FALSE(savedWatch());
  EXPECT_TRUE(stateReads("部分运行"));
  EXPECT_EQ(itemsShown(), std::pair(true, false));
  {
    WhenWindowAppears box(L"#32770", [&](HWND dialog) { SendMessageW(GetDlgItem(dialog, IDYES), BM_CLICK, 0, 0); });
    zoneList_.menu.onChoose(kWatchZoneItem);
    ASSERT_TRUE(box.Acted());
  }
  EXPECT_TRUE(savedWatch());
  EXPECT_TRUE(stateReads("部分运行（服务监控）"));

  // The service stopped: the console watches the settings' zones itself again.
  serviceLock.reset();
  EXPECT_TRUE(stateReads("部分运行（监控）"));
  for (const char* program : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "mysqld-nt.exe"}) {
    while (TerminateOneByName(program)) {
    }
  }
}

}  // namespace
}  // namespace velkarn
