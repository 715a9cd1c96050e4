// The service page on the in-memory window system: what the operator sees when the MySQL
// folder can't be deleted, and which zone a zone start acts on.

#include "gui/service_page.h"

#include <gtest/gtest.h>

#include "gui/zone_menu_actions.h"
#include "platform/file_writer.h"
#include "platform/processes.h"
#include "zip_fixture.h"
#include "zones/zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::ShownMessage;

TEST(ServicePage, AReinstallWhoseMySqlFolderCantBeDeletedSaysSoInAnErrorBox) {
  testing::ZoneListFixture f("service-page-reinstall");
  ServicePage services({f.windows, f.mainWindow.Window(), f.mainWindow.ConsolePage(), f.mainWindow.sitePages.Page(0),
                        f.zoneList, f.console.settings, f.mainWindow.installDirectoryBox,
                        [] { return StartIntervals{"0", "0"}; }});
  const std::string mySql = f.console.settings.mySqlDir;
  // The package unpacks into the root of D:, where it makes the scratch MySQL folder again.
  std::string inPackage = mySql.substr(3);
  for (char& c : inPackage) c = c == '\\' ? '/' : c;
  testing::WriteFixtureZip(f.Root("MYSQL.dat"), {{inPackage + "/my.ini", "[mysqld]\r\n"}});
  // A file of a database held open, as a running program would, can't be deleted.
  testing::MakeFixtureDirectory(mySql + "\\data\\top1");
  const auto held = platform::FileWriter::Create(mySql + "\\data\\top1\\cq_user.MYD");
  ASSERT_TRUE(held);

  std::vector<bool> enabledAtMessages;
  f.windows.onMessage = [&](const ShownMessage&) { enabledAtMessages.push_back(services.mySqlReinstall.Enabled()); };
  services.mySqlReinstall.Click();

  const std::vector<ShownMessage>& shown = f.windows.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "重装MySql");
  EXPECT_EQ(shown[0].form, MessageForm::Error);
  EXPECT_TRUE(shown[0].text.starts_with("MySQL文件夹未能删除干净，MYSQL.dat 将解压在剩下的文件上\r\n" + mySql))
      << shown[0].text;
  EXPECT_EQ(shown[1], (ShownMessage{"系统找不到MySql文件，请把MySql文件放在D盘主目录里！", "提示:", MessageForm::Error}))
      << "the steps after the deletion still ran";
  EXPECT_NE(f.zoneList.notes.Text().find(" MySQL文件夹未能删除干净"), std::string::npos) << f.zoneList.notes.Text();
  EXPECT_EQ(enabledAtMessages, (std::vector<bool>{false, false})) << "no second reinstall while one runs";
  EXPECT_TRUE(services.mySqlReinstall.Enabled());
}

TEST(ServicePage, AZoneStartActsOnTheZoneAsTheDiskHoldsItNotAsTheListShowedIt) {
  testing::ZoneListFixture f("service-page-current-zone");
  ServicePage services({f.windows, f.mainWindow.Window(), f.mainWindow.ConsolePage(), f.mainWindow.sitePages.Page(0),
                        f.zoneList, f.console.settings, f.mainWindow.installDirectoryBox,
                        [] { return StartIntervals{"0", "0"}; }});
  f.zoneList.AddMenuActions(ServiceMenuActions(services));
  f.WriteRegistry("[1]\r\nDir=1区\r\n");
  testing::MakeFixtureDirectory(f.Root("GameServer\\1区"));
  f.zoneList.RefreshZoneList();
  ASSERT_EQ(f.zoneList.list.Cell(0, ZoneListPage::kProgramState), "未部署");
  const auto startAccountServer = [&] {
    f.windows.ChooseNextMenuItem("启动该区Acc服务端");
    f.zoneList.list.RightClickRow(0);
    const auto& shown = f.windows.Messages();
    return shown.empty() ? std::string() : shown.back().text;
  };

  // Deployed since the list was filled: the start goes on to look for the program.
  testing::MakeFixtureDirectory(f.Root("GameServer\\1区\\Gameserver"));
  testing::WriteFixtureFile(f.Root("GameServer\\1区\\Gameserver\\config.ini"), "");
  EXPECT_EQ(startAccountServer(), "系统找不到指定文件");

  // Removed from the registry since: nothing starts, and the box says why.
  f.WriteRegistry("[2]\r\nDir=1区\r\n");
  EXPECT_EQ(startAccountServer(), "没有这个区：1");
}

}  // namespace
}  // namespace velkarn
