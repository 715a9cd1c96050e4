#pragma once
// How a deployment replaces a folder whole: the new content is copied under a staging name
// first, then the old folder is renamed aside, the staged one renamed into its place and
// the old one deleted. Both names lie in a folder of the console's own on the target's
// volume (zones/zone_directory.h, kStagingFolderName), so a rename never copies and no
// zone or database can be named like them. A run that was cut short leaves at most these
// two names; the next run for the same target puts back what stood before from them.

#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

// The two names of a target folder inside the staging folder: "<name>.new" while the new
// content is made, "<name>.old" for the content it replaces until that is deleted. No
// target's name with one ending can equal another target's name with the other.
struct StagingNames {
  std::string fresh;
  std::string aside;
};
StagingNames StagingNamesFor(std::string_view targetName);

// What the disk shows for one target when a run starts.
struct StagingFound {
  bool target = false;  // anything at the target's own path
  bool fresh = false;
  bool aside = false;
};

enum class StagingRecoveryStep {
  RemoveFresh,   // new content that never took the target's place: whole or not, dropped
  PutAsideBack,  // the target was renamed aside and nothing took its place: renamed back
  RemoveAside,   // the target holds the new content: what it replaced is deleted
};

// The steps, in order, that leave the target as the last run found it or as it made it:
// a run cut short before the new content took the place is rolled back, one cut short
// after that is completed.
std::vector<StagingRecoveryStep> PlanStagingRecovery(const StagingFound& found);

}  // namespace velkarn
