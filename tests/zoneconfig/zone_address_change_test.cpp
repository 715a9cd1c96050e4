// A new public address rewritten into the zones' files: the values that announce another
// address are listed and asked about, and the rewrite through the configuration writer
// changes exactly the files that held the old address.

#include "zoneconfig/zone_address_change.h"

#include <gtest/gtest.h>

#include <map>

#include "gui/address_change_action.h"
#include "gui/page_zone_config_options.h"
#include "settings/network_settings.h"
#include "support/recording_host.h"
#include "zoneconfig/zone_config_writer.h"
#include "zones/zone_list_fixture.h"

namespace velkarn {
namespace {

using testing::MakeFixtureDirectory;
using testing::ReadFixtureFile;
using testing::ZoneListFixture;

// Builds a package labeled 1640 whose registry holds zones 7, 8 and 9. Before each test, zones 7
// and 8 get their folders and a first write by WriteZoneConfigForPackage; zone 9 has only a Dir
// and no folder.
class ZoneAddressChangeTest : public ::testing::Test {
 protected:
  ZoneAddressChangeTest() : f("address-change") {
    f.WritePackageLabel("1640服务端");
    f.WriteRegistry("[7]\r\nServerName=七区\r\nDir=7区\r\nAccPort=7007\r\nMsgPort=9527\r\nPointPort=6007\r\n"
                    "SqlDBName=top7\r\n[8]\r\nServerName=八区\r\nDir=8区\r\nAccPort=7008\r\nMsgPort=9528\r\n"
                    "PointPort=6008\r\nSqlDBName=top8\r\n[9]\r\nDir=9区\r\n");
    for (const char* zone : {"7区", "8区"}) {
      for (const char* folder : {"", "\\ACCServer", "\\Gameserver"}) {
        MakeFixtureDirectory(f.Root("GameServer\\" + std::string(zone) + folder));
      }
    }
    // Zone 7 written with the old address, zone 8 already with the new one; zone 9 has no
    // folder.
    FixedZoneConfigOptions old("1.1.1.1", "2.2.2.2", false, false);
    FixedZoneConfigOptions current("5.5.5.5", "2.2.2.2", false, false);
    WriteZoneConfigForPackage(Layout(), {"7", "7区"}, old, host);
    WriteZoneConfigForPackage(Layout(), {"8", "8区"}, current, host);
    // Replacing the host with a default one keeps whatever the two setup writes recorded out of
    // the tests' checks.
    host = {};
  }

  ServerLayout Layout() const { return f.console.settings.Layout(); }
  // Each read maps file paths under the zones' root to their bytes, so two reads can be compared
  // whole.
  std::map<std::string, std::string> Files() const { return testing::ReadFixtureFolder(f.Root("GameServer")); }

  ZoneListFixture f;
  testing::RecordingHost host;
};

TEST_F(ZoneAddressChangeTest, RewritesExactlyTheFilesThatHeldTheOldAddressOnceTheOperatorAgrees) {
  // Only zone 7 is planned: zone 8 was already written with the new first address and zone 9 has
  // no folder. The second address is the same in both writes, so it adds no values.
  const AddressChangePlan plan = PlanAddressChange(Layout(), "5.5.5.5", "2.2.2.2");
  ASSERT_EQ(plan.zones.size(), 1u);
  EXPECT_EQ(plan.zones[0].dir, "7区");
  EXPECT_EQ(AddressValuesText(plan.values),
            "7区 GameServer\\7区\\ACCServer\\config.ini [System] LoginIP1：1.1.1.1 → 5.5.5.5\r\n"
            "7区 GameServer\\7区\\Gameserver\\shell.ini [AccountServer] ACCOUNT_IP：1.1.1.1 → 5.5.5.5\r\n"
            "7区 GameServer\\7区\\syconfig.ini [服务器配置] ACCIP：1.1.1.1 → 5.5.5.5\r\n");

  const auto before = Files();
  FixedZoneConfigOptions options("5.5.5.5", "2.2.2.2", false, false);
  // No answer has been queued, so the change is refused, and the equal file maps show nothing was
  // written.
  EXPECT_EQ(ChangeZoneAddresses(Layout(), plan, options, host).outcome, OperationOutcome::Refused);
  EXPECT_EQ(Files(), before);

  host.AnswerNext(true);
  EXPECT_TRUE(ChangeZoneAddresses(Layout(), plan, options, host).IsDone());
  const auto after = Files();
  // before.at throws for a name it lacks, so the loop also fails if the rewrite creates a file.
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    if (before.at(name) != bytes) changed.push_back("\\" + name);
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"\\7区\\ACCServer\\config.ini", "\\7区\\Gameserver\\shell.ini",
                                               "\\7区\\syconfig.ini"}));
  // Planning again finds nothing, so every listed value now holds the new address.
  EXPECT_TRUE(PlanAddressChange(Layout(), "5.5.5.5", "2.2.2.2").values.empty());
  EXPECT_EQ(host.notices.back().text, "已更新 7区 的外网IP为 5.5.5.5。");
}

// Relabelling after setup plans with the classic writer of 898, while the files stay as the
// extended writer left them.
TEST_F(ZoneAddressChangeTest, TheGameServersAccountAddressStaysLocalForThePackage898) {
  f.WritePackageLabel("898");
  const AddressChangePlan plan = PlanAddressChange(Layout(), "5.5.5.5", "2.2.2.2");
  std::vector<std::string> keys;
  // value.zone holds the registry section name, 7 or 8, not the zone's Dir.
  for (const AddressValue& value : plan.values) keys.push_back(value.zone + " " + value.key + "=" + value.wanted);
  // Zone 8's shell.ini says 5.5.5.5 where the 898 package wants 127.0.0.1; the classic
  // writer of 898 leaves syconfig.ini alone, so its old address is not listed.
  EXPECT_EQ(keys, (std::vector<std::string>{"7 LoginIP1=5.5.5.5", "7 ACCOUNT_IP=127.0.0.1", "8 ACCOUNT_IP=127.0.0.1"}));
}

TEST_F(ZoneAddressChangeTest, TheZoneListActionDetectsAgainRewritesAndKeepsTheNewAddress) {
  f.settingsPage.address1.SetText("1.1.1.1");
  f.settingsPage.address2.SetText("2.2.2.2");
  PageZoneConfigOptions options(f.settingsPage, f.zoneList);
  // Each run sets the address the detection hook reports and queues the answer to the next message
  // box, then runs the action once.
  const auto run = [&](std::string detected, platform::MessageAnswer answer) {
    f.console.hooks.detectExternalAddress = [detected] { return detected; };
    f.windows.AnswerNextMessage(answer);
    RunAddressChange(f.console, f.settingsPage, f.zoneList, options, f.mainWindow.Window());
  };

  // Declining leaves the address field as it was and saves no settings file.
  run("6.6.6.6", platform::MessageAnswer::No);
  EXPECT_EQ(f.settingsPage.address1.Text(), "1.1.1.1");
  EXPECT_FALSE(testing::PathExists(f.console.settingsFilePath));

  // Agreeing stores the detected address in the field and the settings file and rewrites the
  // zones; the zone list's notes stay hidden.
  run("5.5.5.5", platform::MessageAnswer::Yes);
  EXPECT_EQ(f.settingsPage.address1.Text(), "5.5.5.5");
  EXPECT_EQ(ReadNetworkSettings(f.console.settingsFilePath).address1, "5.5.5.5");
  EXPECT_TRUE(PlanAddressChange(Layout(), "5.5.5.5", "2.2.2.2").values.empty());
  EXPECT_FALSE(f.zoneList.notes.Visible());

  // An empty detection only shows the message, and the field keeps the address saved before.
  run("", platform::MessageAnswer::Ok);
  EXPECT_EQ(f.windows.Messages().back().text, "未能检测到外网IP，请检查网络或设置中的查询页地址（AddressEchoUrl）。");
  EXPECT_EQ(f.settingsPage.address1.Text(), "5.5.5.5");
}

}  // namespace
}  // namespace velkarn
