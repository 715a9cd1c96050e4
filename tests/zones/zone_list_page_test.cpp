/*
 * Tests the zone list page built by ZoneListFixture. It covers how a refresh reads the registry
 * and disk into rows, how the package label sets menu items and tool buttons, how a right click
 * chooses the current zone and sets item states, and the delete and open-folder items. Actions
 * from other code register through AddMenuActions with optional visibility rules, and the tests
 * check that these run for the zone chosen by each right click.
 */
#include "gui/zone_list_page.h"

#include <gtest/gtest.h>

#include <set>

#include "gui/zone_menu_actions.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "util/path_text.h"
#include "zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageAnswer;
using platform::MessageForm;
using platform::headless::ShownMessage;
using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;
using testing::ZoneListFixture;

// "01" is a section apart from "1", section 10 has a non-numeric AccPort, and "nodir" has no Dir.
constexpr const char* kRegistry =
    "[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n"
    "SqlDBName=top1\r\n"
    "[01]\r\nServerName=零一\r\nDir=01区\r\nAccPort=7002\r\nMsgPort=9530\r\nPointPort=6002\r\n"
    "SqlDBName=top01\r\n"
    "[10]\r\nServerName=[十]区\r\nDir=10区\r\nAccPort=abc\r\n"
    "[nodir]\r\nServerName=无目录\r\n";

TEST(ZoneList, RefreshShowsEveryZoneWithItsStates) {
  ZoneListFixture f("refresh");
  f.WriteRegistry(kRegistry);
  f.WritePackageLabel("345服务端");
  MakeFixtureDirectory(f.Root("GameServer\\1区"));
  MakeFixtureDirectory(f.Root("GameServer\\1区\\Gameserver"));
  WriteFixtureFile(f.Root("GameServer\\1区\\Gameserver\\config.ini"), "");
  MakeFixtureDirectory(f.console.settings.mySqlDir + "\\data\\top01");
  f.console.externalAddress = "3.3.3.3";

  // Refreshes through the hook the fixture set, not by calling the page directly.
  f.console.hooks.refreshZoneList();

  ASSERT_EQ(f.zoneList.list.RowCount(), 4);
  using Row = std::vector<std::string>;
  // Columns: section, name, ACC, MSG, internal port, database, package label, program state, Dir,
  // database state. Zone 1 has its config file, and only top01 has a data folder.
  EXPECT_EQ(f.Row(0), (Row{"1", "一区", "7001", "9529", "6001", "top1", "345服务端", "已部署", "1区", "未部署"}));
  EXPECT_EQ(f.Row(1), (Row{"01", "零一", "7002", "9530", "6002", "top01", "345服务端", "未部署", "01区", "已部署"}));
  // No database name names no database, though the data folder itself exists.
  EXPECT_EQ(f.Row(2), (Row{"10", "[十]区", "abc", "", "", "", "345服务端", "未部署", "10区", "未部署"}));
  EXPECT_EQ(f.Row(3), (Row{"nodir", "无目录", "", "", "", "", "345服务端", "未部署", "", "未部署"}));
  // The refresh also reloads the settings page, which shows the console's external address.
  EXPECT_EQ(f.settingsPage.address1.Text(), "3.3.3.3") << "the refresh reloads the settings page";
}

TEST(ZoneList, MissingRegistryGivesAnEmptyList) {
  ZoneListFixture f("no-registry");
  f.WritePackageLabel("1640服务端");
  f.zoneList.RefreshZoneList();
  EXPECT_EQ(f.zoneList.list.RowCount(), 0);
  // The tool buttons follow the package label even when no zones are listed.
  EXPECT_TRUE(f.mainWindow.hotUpdateButton.Visible()) << "the package table still applies";
}

TEST(ZoneList, PackageLabelChoosesMenuItemsAndToolButtons) {
  struct Case {
    std::vector<std::string> labels;  // one refresh per label
    bool mobile, bots, buttons;
  } cases[] = {
      {{"345服务端"}, false, true, false},
      {{"898服务端"}, false, false, false},
      {{"1640服务端"}, true, true, true},
      {{"1643服务端"}, true, true, true},
      {{"1655服务端"}, false, false, false},
      {{""}, false, false, false},
      {{"1640服务端", "898服务端"}, false, false, true},
      {{"1640服务端", "1655"}, true, true, true},
      {{"898 1640"}, false, false, false},
  };
  // A fresh fixture per case keeps states from carrying between cases. Within a case the refreshes
  // run in order: 898 after 1640 hides both items while the buttons stay shown, and "1655" after
  // 1640 leaves all of them shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labels.back());
    ZoneListFixture f("package");
    for (const auto& label : c.labels) {
      f.WritePackageLabel(label);
      f.zoneList.RefreshZoneList();
    }
    EXPECT_EQ(f.zoneList.menu.ItemVisible("启动该区手游服务端"), c.mobile);
    EXPECT_EQ(f.zoneList.menu.ItemVisible("启动该区假人系统"), c.bots);
    EXPECT_EQ(f.mainWindow.hotUpdateButton.Visible(), c.buttons);
    EXPECT_EQ(f.mainWindow.serverListButton.Visible(), c.buttons);
  }
}

TEST(ZoneList, RightClickChoosesTheCurrentZone) {
  ZoneListFixture f("right-click");
  f.WriteRegistry(kRegistry);
  f.WritePackageLabel("345服务端");
  f.zoneList.RefreshZoneList();
  f.zoneList.list.RightClickRow(1);
  const CurrentZone& zone = f.zoneList.Current();
  EXPECT_EQ(zone.sectionName, "01");
  EXPECT_EQ(zone.dir, "01区");
  EXPECT_EQ(zone.databaseName, "top01");
  EXPECT_EQ(zone.packageLabel, "345服务端");
  EXPECT_EQ(zone.programState, "未部署");
  // No item was queued, so the log shows the menu dismissed.
  EXPECT_EQ(f.windows.Log().back(), "menu 右键编辑框: (dismissed)");

  f.zoneList.menu.SetItemEnabled("启动该区Acc服务端", false);
  // Row -1 clears the current zone but leaves item enabled states as they were.
  f.zoneList.list.RightClickRow(-1);
  EXPECT_EQ(f.zoneList.Current().sectionName, "");
  EXPECT_FALSE(f.zoneList.menu.ItemEnabled("启动该区Acc服务端")) << "left as it was";
}

TEST(ZoneList, RunningAccountServerDisablesItsStartItem) {
  ZoneListFixture f("account-server");
  f.WriteRegistry("[1]\r\nDir=1区\r\n[2]\r\nDir=1区\r\n[3]\r\nDir=3区\r\n");
  f.zoneList.RefreshZoneList();
  // The stand-in account server shows "<SERVER_TITLE> [V5.0]" from the config.ini beside it.
  const auto standIn = platform::ReadFileBytes(
      TextUpToLastSeparator(platform::CurrentProgramPath()) + VELKARN_ACCOUNT_SERVER_STANDIN);
  ASSERT_TRUE(standIn);
  WriteFixtureFile(f.scratch / "AccountServer.exe", *standIn);
  WriteFixtureFile(f.scratch / "config.ini", "[System]\r\nSERVER_TITLE=1区\r\n");
  // The process may need time to show its window, so row 0 is right-clicked again and again for up
  // to 20 s until the start item turns disabled.
  const auto id = platform::StartProgram(f.scratch / "AccountServer.exe", "", f.scratch.Path());
  ASSERT_TRUE(id);
  const auto deadline = platform::MonotonicMilliseconds() + 20000;
  bool disabled = false;
  while (!disabled && platform::MonotonicMilliseconds() < deadline) {
    f.zoneList.list.RightClickRow(0);
    disabled = !f.zoneList.menu.ItemEnabled("启动该区Acc服务端");
  }
  EXPECT_TRUE(disabled);
  f.zoneList.list.RightClickRow(1);
  // Row 1 shares Dir 1区 with row 0, while row 2's Dir 3区 matches no running window.
  EXPECT_FALSE(f.zoneList.menu.ItemEnabled("启动该区Acc服务端")) << "the same Dir, the same window";
  f.zoneList.list.RightClickRow(2);
  EXPECT_TRUE(f.zoneList.menu.ItemEnabled("启动该区Acc服务端"));
  platform::TerminateProcessById(*id, 0);
}

TEST(ZoneList, DeleteRemovesTheZoneDirectoryAndSectionOnly) {
  ZoneListFixture f("delete");
  f.WriteRegistry("[1]\r\nDir=z1\r\nSqlDBName=top1\r\n[10]\r\nDir=z10\r\n");
  for (const char* folder : {"GameServer\\z1", "GameServer\\z1\\Gameserver", "GameServer\\z10"}) {
    MakeFixtureDirectory(f.Root(folder));
  }
  WriteFixtureFile(f.Root("GameServer\\z1\\Gameserver\\config.ini"), "x");
  MakeFixtureDirectory(f.console.settings.mySqlDir + "\\data\\top1");
  f.zoneList.RefreshZoneList();

  // The first delete is answered No and must remove nothing; the second is answered Yes.
  f.windows.ChooseNextMenuItem("删除");
  f.windows.AnswerNextMessage(MessageAnswer::No);
  f.zoneList.list.RightClickRow(0);
  EXPECT_TRUE(PathExists(f.Root("GameServer\\z1")));

  f.windows.ChooseNextMenuItem("删除");
  f.windows.AnswerNextMessage(MessageAnswer::Yes);
  f.zoneList.list.RightClickRow(0);
  EXPECT_FALSE(PathExists(f.Root("GameServer\\z1")));
  EXPECT_TRUE(PathExists(f.Root("GameServer\\z10")));
  EXPECT_TRUE(PathExists(f.console.settings.mySqlDir + "\\data\\top1")) << "the database stays";
  // Only section [1] is removed, and the text of [10] stays as it was.
  EXPECT_EQ(ReadFixtureFile(f.Root("config\\DirSet.ini")), "[10]\r\nDir=z10\r\n");
  ASSERT_EQ(f.zoneList.list.RowCount(), 1);
  EXPECT_EQ(f.zoneList.list.Cell(0, 0), "10");
  // The confirmation is shown once per attempt, and the completion message only after the Yes.
  EXPECT_EQ(f.windows.Messages(),
            (std::vector<ShownMessage>{{"是否删除该服务器？", "删除服务器", MessageForm::YesNo},
                                       {"是否删除该服务器？", "删除服务器", MessageForm::YesNo},
                                       {"删除服务器完成", "完成", MessageForm::Information}}));
}

TEST(ZoneList, DeleteNeverRemovesAFolderForAnUnsafeDirectoryName) {
  // For each unsafe Dir, deleting zone 5 removes its section but no folder, so 6区 and the registry
  // file remain.
  for (const char* dir : {"", ".", "..", "..\\VARazore", "a/b", "C:x"}) {
    SCOPED_TRACE(dir);
    ZoneListFixture f("unsafe");
    f.WriteRegistry(std::string("[5]\r\nDir=") + dir + "\r\n[6]\r\nDir=6区\r\n");
    MakeFixtureDirectory(f.Root("GameServer\\6区"));
    f.zoneList.RefreshZoneList();
    f.windows.ChooseNextMenuItem("删除");
    f.windows.AnswerNextMessage(MessageAnswer::Yes);
    f.zoneList.list.RightClickRow(0);
    EXPECT_TRUE(PathExists(f.Root("GameServer\\6区")));
    EXPECT_TRUE(PathExists(f.Root("config\\DirSet.ini")));
    EXPECT_EQ(ReadFixtureFile(f.Root("config\\DirSet.ini")), "[6]\r\nDir=6区\r\n") << "the section goes";
  }
}

TEST(ZoneList, OpenFolderOpensTheZoneDirectory) {
  ZoneListFixture f("open-folder");
  f.WriteRegistry("[1]\r\nDir=1区\r\n[2]\r\nDir=..\r\n");
  f.zoneList.RefreshZoneList();
  std::vector<std::string> opened;
  // Replaced after construction; this works because the fixture calls the hook anew each time.
  f.console.hooks.openWithShell = [&](const std::string& target) { opened.push_back(target); };
  for (int row : {0, 1}) {
    f.windows.ChooseNextMenuItem("打开此区文件目录");
    f.zoneList.list.RightClickRow(row);
  }
  // The row with Dir ".." opens nothing, so only zone 1's folder appears.
  EXPECT_EQ(opened, std::vector<std::string>{f.Root("GameServer\\1区")});
}

TEST(ZoneList, EditorItemsOpenTheEditorInTheirMode) {
  ZoneListFixture f("editor-items");
  std::vector<ZoneEditorMode> modes;
  f.zoneList.AddMenuActions(
      ZoneEditorMenuActions([&](ZoneEditorMode mode, const CurrentZone&) { modes.push_back(mode); }));
  for (const char* item : {"增加一个区", "修改"}) {
    f.windows.ChooseNextMenuItem(item);
    // Row -1 is enough, so neither mode needs a chosen zone to open.
    f.zoneList.list.RightClickRow(-1);
  }
  EXPECT_EQ(modes, (std::vector<ZoneEditorMode>{ZoneEditorMode::Add, ZoneEditorMode::Modify}));
}

TEST(ZoneList, RegisteredActionsRunForTheChosenZoneAndShowByTheirRules) {
  ZoneListFixture f("registered-actions");
  f.WriteRegistry(kRegistry);
  f.zoneList.RefreshZoneList();
  std::set<std::string> watched = {"1"};
  std::vector<std::string> ran;
  // Stop has no visibility rule. Watch shows for a chosen zone that is not watched, and unwatch
  // shows for a watched zone.
  f.zoneList.AddMenuActions(
      {{kStopZoneItem, [&](const CurrentZone& zone) { ran.push_back("stop " + zone.sectionName); }},
       {kWatchZoneItem,
        [&](const CurrentZone& zone) {
          ran.push_back("watch " + zone.sectionName);
          watched.insert(zone.sectionName);
        },
        [&](const CurrentZone& zone) { return !zone.sectionName.empty() && !watched.contains(zone.sectionName); }},
       {kUnwatchZoneItem,
        [&](const CurrentZone& zone) {
          ran.push_back("unwatch " + zone.sectionName);
          watched.erase(zone.sectionName);
        },
        [&](const CurrentZone& zone) { return watched.contains(zone.sectionName); }}});
  EXPECT_FALSE(f.zoneList.menu.ItemVisible(kWatchZoneItem)) << "hidden until a right click chooses a zone";
  EXPECT_FALSE(f.zoneList.menu.ItemVisible(kUnwatchZoneItem));
  EXPECT_TRUE(f.zoneList.menu.ItemVisible(kStopZoneItem)) << "an item without a rule keeps its visibility";

  // Each right click chooses a zone, shows the items by the rules for it, then the item.
  struct Case {
    int row;
    const char* item;  // nullptr: the menu is dismissed
    bool watchShown, unwatchShown;
    std::vector<std::string> ranSoFar;
  } cases[] = {
      {0, kStopZoneItem, false, true, {"stop 1"}},
      {1, kWatchZoneItem, true, false, {"stop 1", "watch 01"}},
      {1, nullptr, false, true, {"stop 1", "watch 01"}},
      {0, kUnwatchZoneItem, false, true, {"stop 1", "watch 01", "unwatch 1"}},
      {0, nullptr, true, false, {"stop 1", "watch 01", "unwatch 1"}},
      {-1, kStopZoneItem, false, false, {"stop 1", "watch 01", "unwatch 1", "stop "}},
      {3, "删除", true, false, {"stop 1", "watch 01", "unwatch 1", "stop "}},
  };
  // Trace: row 0 (section 1, watched) hides watch and shows unwatch. Row 1 (01) shows watch, and
  // running it adds 01, so the next click on row 1 shows unwatch. Row -1 gives an empty section,
  // so stop runs as "stop ". Row 3 (nodir) is not watched.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + (c.item ? c.item : "(dismissed)"));
    if (c.item) f.windows.ChooseNextMenuItem(c.item);
    // Answered No so that zone nodir is not deleted.
    if (c.item && std::string_view(c.item) == "删除") f.windows.AnswerNextMessage(MessageAnswer::No);
    f.zoneList.list.RightClickRow(c.row);
    EXPECT_EQ(f.zoneList.menu.ItemVisible(kWatchZoneItem), c.watchShown);
    EXPECT_EQ(f.zoneList.menu.ItemVisible(kUnwatchZoneItem), c.unwatchShown);
    EXPECT_EQ(ran, c.ranSoFar);
  }
  // Only the delete confirmation was shown; none of the registered actions added a message.
  EXPECT_EQ(f.windows.Messages().size(), 1u) << "the list's own item stays its own";
}

}  // namespace
}  // namespace velkarn
