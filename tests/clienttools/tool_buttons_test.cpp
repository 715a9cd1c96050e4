// The buttons of "常用工具" on the in-memory window system: what the GM tool's button does
// for each package mark, a present tool started at once without the manifest, the
// generator's site and the one server list editor window. The tools are the real
// stand-ins, started for real.

#include "gui/tool_buttons.h"

#include <gtest/gtest.h>

#include "deploy/package_service_client.h"
#include "tool_start_log.h"
#include "zones/zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using testing::AwaitToolStart;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::PlaceStandIn;
using testing::ToolRuns;

// Two registry sections give a refresh two rows; the empty text leaves the list without rows.
constexpr char kRegistry[] = "[1]\r\nServerName=一区\r\nDir=1区\r\n[2]\r\nServerName=二区\r\nDir=2区\r\n";

// Drives ToolButtons on the in-memory window system with the zone list fixture; opened addresses
// and program ends are only recorded in opened_ and programEnds_.
class ToolButtonsTest : public ::testing::Test {
 protected:
  ToolButtonsTest() {
    // A manifest whose signature doesn't hold: reading it would show a box.
    f_.console.settings.manifestAddress = service_.Url("tampered.txt");
    f_.console.settings.manifestPublicKey = service_.PublicKey();
    f_.console.settings.officialSiteAddress = "http://127.0.0.1:8080/site/";
  }

  // The zone list as a refresh shows it for this package label.
  void ListZones(const std::string& label, bool withZones = true) {
    // RefreshZoneList reads what both writes leave, so it must come after them.
    f_.WriteRegistry(withZones ? kRegistry : "");
    f_.WritePackageLabel(label);
    f_.zoneList.RefreshZoneList();
  }
  std::string GmTool() const { return f_.Root("Tool\\GM工具\\Corvane.exe"); }
  std::string HotUpdateTool() const { return f_.Root("WEB\\htfmy\\魔域热更新.exe"); }

  // Members are built in declaration order, and buttons_ comes last because its initializer takes
  // references to f_ and list_.
  PackageServiceClient service_;
  testing::ZoneListFixture f_{"tool-buttons"};
  ServerList list_;
  std::vector<std::string> opened_;
  int programEnds_ = 0;
  ToolButtons buttons_{{f_.windows, f_.mainWindow.Window(), f_.mainWindow.gmToolButton, f_.mainWindow.generatorButton,
                        f_.mainWindow.hotUpdateButton, f_.mainWindow.serverListButton, f_.zoneList,
                        f_.console.settings, list_, {},
                        [this](const std::string& address) { opened_.push_back(address); },
                        [this] { ++programEnds_; }}};
};

TEST_F(ToolButtonsTest, GmToolButtonFollowsThePackageMarkOfTheList) {
  struct Case {
    const char* label;
    bool zones;
    bool started;
    std::vector<std::string> messages;  // "<title>|<text>", with an icon "<title>|<text>|icon"
  } cases[] = {
      {"345服务端", true, true, {}},
      {"898服务端", true, true, {}},
      {"1640服务端", true, false, {"信息：|暂不提供！"}},
      {"1643服务端", true, false, {"信息：|暂不提供！"}},
      {"898 1640", true, true, {}},
      {"1655服务端", true, false, {}},
      {"165X", true, false, {}},
      {"345服务端", false, false, {}},  // no rows: the mark is empty, whatever Config.ini says
  };
  PlaceStandIn("Corvane.exe", GmTool());
  // The label is not only matched whole: "898 1640" starts the tool, while 1655服务端 and 165X do
  // nothing and show no message.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.zones ? "" : ", empty list"));
    ListZones(c.label, c.zones);
    // Counting the messages before the click means only the ones this click shows are compared.
    const std::size_t shownBefore = f_.windows.Messages().size();

    f_.mainWindow.gmToolButton.Click();

    EXPECT_EQ(ToolRuns("Corvane.exe"), c.started);
    if (c.started) {
      EXPECT_TRUE(AwaitToolStart(GmTool()));
    }
    platform::DeleteOneFile(f_.Root("Tool\\GM工具\\Corvane.log"));
    std::vector<std::string> shown;
    for (auto m = f_.windows.Messages().begin() + shownBefore; m != f_.windows.Messages().end(); ++m) {
      shown.push_back(m->title + "|" + m->text + (m->form == MessageForm::Plain ? "" : "|icon"));
    }
    EXPECT_EQ(shown, c.messages);
    // The tool is placed before the loop, so no case may pause or show the notes box.
    EXPECT_TRUE(f_.windows.Pauses().empty());
    EXPECT_FALSE(f_.zoneList.notes.Visible());
  }
}

TEST_F(ToolButtonsTest, APresentGmToolStartsAtOnceWithoutTheManifest) {
  ListZones("345服务端");
  PlaceStandIn("Corvane.exe", GmTool());

  // With the program already in place, a message would have meant the manifest was read.
  f_.mainWindow.gmToolButton.Click();

  const auto start = AwaitToolStart(GmTool());
  ASSERT_TRUE(start);
  EXPECT_NE(start->commandLine.find("Corvane.exe"), std::string::npos) << start->commandLine;
  EXPECT_TRUE(f_.windows.Messages().empty()) << "the untrusted manifest would have been told";
  EXPECT_TRUE(f_.windows.Pauses().empty());
  EXPECT_FALSE(f_.zoneList.notes.Visible());
  EXPECT_EQ(f_.zoneList.notes.Text(), "");
  EXPECT_EQ(programEnds_, 0);
}

// 1640服务端 makes the hot update button visible, and the tool's command line must hold its full
// path.
TEST_F(ToolButtonsTest, APresentHotUpdateToolStartsAtOnceWithoutTheManifest) {
  ListZones("1640服务端");
  ASSERT_TRUE(f_.mainWindow.hotUpdateButton.Visible());
  PlaceStandIn("魔域热更新.exe", HotUpdateTool());

  f_.mainWindow.hotUpdateButton.Click();

  const auto start = AwaitToolStart(HotUpdateTool());
  ASSERT_TRUE(start);
  EXPECT_NE(start->commandLine.find(HotUpdateTool()), std::string::npos) << start->commandLine;
  EXPECT_TRUE(f_.windows.Messages().empty());
  EXPECT_TRUE(f_.windows.Pauses().empty());
  EXPECT_EQ(f_.zoneList.notes.Text(), "");
}

// The click only passes the site address on; no tool folder is made.
TEST_F(ToolButtonsTest, GeneratorButtonOpensTheOfficialSite) {
  f_.mainWindow.generatorButton.Click();
  EXPECT_EQ(opened_, std::vector<std::string>{"http://127.0.0.1:8080/site/"});
  EXPECT_FALSE(PathExists(f_.Root("Tool\\GM工具")));
  EXPECT_TRUE(f_.windows.Messages().empty());
}

// A second click while the editor is open must not add a window; once it is closed, a click opens
// a new one. Editors are counted by caption prefix.
TEST_F(ToolButtonsTest, ServerListButtonShowsOneEditorWindowAtATime) {
  ListZones("1643服务端");
  ASSERT_TRUE(f_.mainWindow.serverListButton.Visible());
  const auto editors = [this] {
    int count = 0;
    for (auto* window : f_.windows.OpenWindows()) count += window->Caption().starts_with("服务器列表编辑器");
    return count;
  };

  f_.mainWindow.serverListButton.Click();
  f_.mainWindow.serverListButton.Click();
  EXPECT_EQ(editors(), 1);

  for (auto* window : f_.windows.OpenWindows()) {
    if (window->Caption().starts_with("服务器列表编辑器")) window->Close();
  }
  EXPECT_EQ(editors(), 0);
  f_.mainWindow.serverListButton.Click();
  EXPECT_EQ(editors(), 1);
}

}  // namespace
}  // namespace velkarn
