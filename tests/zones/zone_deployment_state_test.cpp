/*
 * Checks that ListZones, FindZone, IsZoneProgramDeployed and IsZoneDatabaseDeployed report the
 * same deployed states for a scratch server with one zone for each disk state. The fixture builds
 * GameServer zone folders, MySQL data folders, files and directory links, then writes a registry
 * with one section per kCases entry in array order. The first test depends on ListZones returning
 * rows in that same order. The second test checks that FindZone reads the disk when it is called,
 * not a list read earlier, and that it refuses sections that are not in the registry.
 */
#include "zones/zone_deployment_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "deploy/directory_link.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "zones/zone_listing.h"

namespace velkarn {
namespace {

using testing::WriteFixtureFile;

// On failure, ASSERT_TRUE in a void helper returns only from this helper, so the constructor goes
// on building; the streamed path names the folder that could not be made.
void MakeFixtureDirectory(const std::string& path) { ASSERT_TRUE(CreateDirectoryPath(path)) << path; }

// One registry section and the states that every reader must report for it; `why` is the trace
// text shown when one of its expectations fails.
struct Case {
  const char* section;
  const char* dir;
  const char* database;
  bool programDeployed;
  bool databaseDeployed;
  const char* why;
};

// One registry of zones in every state the disk can put them in. The list, the lookup of
// one zone and the single probes must agree on each.
class ZoneDeploymentState : public ::testing::Test {
 protected:
  // Members are built in declaration order, so scratch_ exists before layout_ is formed from paths
  // inside it.
  ZoneDeploymentState() : scratch_("deployment-state"), layout_{scratch_ / "VARazore", scratch_ / "MySQL"} {
    const std::string gameServer = layout_.GameServerFolder();
    const std::string data = layout_.mySqlDir + "\\data";
    // For zone 3 the path "Gameserver\config.ini" is made as a folder, so the name exists but is
    // no file.
    for (const char* folder : {"1区", "2区", "3区\\Gameserver\\config.ini", "zone4", "7区"}) {
      MakeFixtureDirectory(gameServer + "\\" + folder);
    }
    // Only these three folders get a real config file; the registry names zone 4 as ZONE4 and zone
    // 7 as "7区.", so the cases test letter case and a trailing dot against folders that are
    // deployed.
    for (const char* deployed : {"1区", "zone4", "7区"}) {
      MakeFixtureDirectory(gameServer + "\\" + deployed + "\\Gameserver");
      WriteFixtureFile(gameServer + "\\" + deployed + "\\Gameserver\\config.ini", "[x]\r\n");
    }
    // What a path of ".." would reach: GameServer's parent holding Gameserver\config.ini.
    MakeFixtureDirectory(layout_.serverRoot + "\\Gameserver");
    WriteFixtureFile(layout_.serverRoot + "\\Gameserver\\config.ini", "");
    // 6区 is made as a plain file in the place where a zone folder would be.
    WriteFixtureFile(gameServer + "\\6区", "a file, not a folder");
    // top2 and top3 are never made; top6 is written as a file below.
    for (const char* database : {"top1", "top4", "top7"}) MakeFixtureDirectory(data + "\\" + database);
    WriteFixtureFile(data + "\\top6", "");
    // 5区 and top5 become links to the deployed 1区 and top1, and case 5 expects neither to count.
    // The vector owns the link objects for the fixture's lifetime.
    links_.push_back(std::make_unique<testing::DirectoryLink>(gameServer + "\\5区", gameServer + "\\1区"));
    links_.push_back(std::make_unique<testing::DirectoryLink>(data + "\\top5", data + "\\top1"));

    // One section per case, in kCases order, with CRLF line ends; case 8 writes an empty
    // SqlDBName.
    std::string registry;
    for (const Case& c : kCases) {
      registry += std::string("[") + c.section + "]\r\nDir=" + c.dir + "\r\nSqlDBName=" + c.database + "\r\n";
    }
    // The config folder must exist before the registry file can be written into it.
    MakeFixtureDirectory(layout_.ConfigFolder());
    WriteFixtureFile(layout_.RegistryPath(), registry);
  }

  // Case 7 expects "not deployed" even though 7区 is deployed on disk, because "7区." would reach
  // that folder only by Windows dropping the dot.
  static constexpr Case kCases[] = {
      {"1", "1区", "top1", true, true, "deployed"},
      {"2", "2区", "top2", false, false, "a folder without Gameserver\\config.ini, no database folder"},
      {"3", "3区", "top3", false, false, "config.ini is a folder"},
      {"4", "ZONE4", "TOP4", true, true, "other letter case than on the disk"},
      {"5", "5区", "top5", false, false, "links to deployed folders"},
      {"6", "6区", "top6", false, false, "files where the folders belong"},
      {"7", "7区.", "top7.", false, false, "a trailing dot Windows would drop"},
      {"8", "..", "", false, false, "names of no folder of their own, though their paths exist"},
  };

  // Root of every path made by the fixture.
  testing::ScratchDirectory scratch_;
  ServerLayout layout_;
  // Owns the directory links made in the constructor.
  std::vector<std::unique_ptr<testing::DirectoryLink>> links_;
};

// For each case, the list row, both single probes and the lookup by section must give the same two
// states.
TEST_F(ZoneDeploymentState, TheListTheLookupAndTheProbesAgreeForEveryState) {
  const std::vector<ZoneRow> rows = ListZones(layout_);
  // If the counts differ, the ASSERT stops the test before kCases is indexed past its end.
  ASSERT_EQ(rows.size(), std::size(kCases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.why);
    EXPECT_EQ(rows[i].programDeployed, c.programDeployed);
    EXPECT_EQ(rows[i].databaseDeployed, c.databaseDeployed);
    EXPECT_EQ(IsZoneProgramDeployed(layout_, c.dir), c.programDeployed);
    EXPECT_EQ(IsZoneDatabaseDeployed(layout_, c.database), c.databaseDeployed);
    // Receives FindZone's refusal; every section here is registered, so only has_value is checked.
    OperationResult refusal;
    const auto zone = FindZone(layout_, c.section, refusal);
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->record.dir, c.dir);
    EXPECT_EQ(zone->programDeployed, c.programDeployed);
    EXPECT_EQ(zone->databaseDeployed, c.databaseDeployed);
  }
}

// Snapshot taken before zone 2 is deployed, so it can be compared with a later lookup.
TEST_F(ZoneDeploymentState, TheLookupReadsTheDiskWhenAskedAndRefusesAnUnknownZone) {
  const std::vector<ZoneRow> before = ListZones(layout_);
  MakeFixtureDirectory(layout_.GameServerFolder() + "\\2区\\Gameserver");
  WriteFixtureFile(layout_.GameServerFolder() + "\\2区\\Gameserver\\config.ini", "");
  OperationResult refusal;
  EXPECT_FALSE(before[1].programDeployed);
  // The old row still says "not deployed", while the lookup made after the change says "deployed".
  EXPECT_TRUE(FindZone(layout_, "2", refusal)->programDeployed) << "deployed since the list was read";

  // "1 " with a trailing blank must not match section "1", and "" matches none. The reason is the
  // fixed prefix followed by the unknown name exactly as given.
  for (const char* unknown : {"9", "", "1 "}) {
    EXPECT_FALSE(FindZone(layout_, unknown, refusal).has_value()) << unknown;
    EXPECT_EQ(refusal.outcome, OperationOutcome::Refused);
    EXPECT_EQ(refusal.reason, std::string("没有这个区：") + unknown);
  }
}

}  // namespace
}  // namespace velkarn
