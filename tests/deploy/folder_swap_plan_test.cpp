// The staging names of a folder replaced whole, and what the next run does with the names
// a run cut short left: every moment of a swap, and the order of its steps.

#include "deploy/folder_swap_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "deploy/database_backup_names.h"
#include "zones/zone_directory.h"

namespace velkarn {
namespace {

using Step = StagingRecoveryStep;

TEST(FolderSwapPlan, NoTargetsStagingNameIsAnotherTargetsStagingName) {
  const char* targets[] = {"1区", "1区.new", "1区.old", "1区.new.old", "top1", "top1.old", "1区.ne"};
  std::set<std::string> seen;
  for (const char* target : targets) {
    const StagingNames names = StagingNamesFor(target);
    EXPECT_EQ(names.fresh, std::string(target) + ".new");
    EXPECT_EQ(names.aside, std::string(target) + ".old");
    EXPECT_TRUE(seen.insert(names.fresh).second) << names.fresh;
    EXPECT_TRUE(seen.insert(names.aside).second) << names.aside;
  }
}

// Each row is a moment at which a swap of an existing target can be cut short, and what
// the disk then holds; the plan leaves the old folder or the new one, never a mix.
TEST(FolderSwapPlan, EveryMomentOfASwapEndsInTheOldFolderOrTheNewOne) {
  struct Case {
    const char* moment;
    StagingFound found;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nothing was left", {true, false, false}, {}},
      {"no deployment before and nothing left", {false, false, false}, {}},
      {"during the copy into the staging folder", {true, true, false}, {Step::RemoveFresh}},
      {"the first copy, where nothing stood", {false, true, false}, {Step::RemoveFresh}},
      {"after the old folder was renamed aside", {false, true, true}, {Step::RemoveFresh, Step::PutAsideBack}},
      {"after the new folder took the place", {true, false, true}, {Step::RemoveAside}},
      {"while the old folder was deleted", {true, false, true}, {Step::RemoveAside}},
      {"the place emptied by hand after the rename aside", {false, false, true}, {Step::PutAsideBack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    EXPECT_EQ(PlanStagingRecovery(c.found), c.steps);
  }
}

// A staged name is never what the lists of zones or backups take for theirs.
TEST(FolderSwapPlan, StagedNamesAreNoBackupsAndTheStagingFolderNoZone) {
  const std::string backup = DatabaseBackupName("top1", "20261216-081500", 2);
  EXPECT_FALSE(IsDatabaseBackupName(StagingNamesFor("top1").fresh, "top1"));
  EXPECT_FALSE(IsDatabaseBackupName(StagingNamesFor(backup).aside, "top1"));
  EXPECT_FALSE(ZoneDirectoryPath("D:\\VARazore", kStagingFolderName));
}

}  // namespace
}  // namespace velkarn
