#include "deploy/folder_swap_plan.h"

namespace velkarn {

StagingNames StagingNamesFor(std::string_view targetName) {
  const std::string name(targetName);
  return {name + ".new", name + ".old"};
}

std::vector<StagingRecoveryStep> PlanStagingRecovery(const StagingFound& found) {
  std::vector<StagingRecoveryStep> steps;
  // The fresh copy goes first: the aside one may have to take the target's place again.
  if (found.fresh) steps.push_back(StagingRecoveryStep::RemoveFresh);
  if (found.aside) {
    steps.push_back(found.target ? StagingRecoveryStep::RemoveAside : StagingRecoveryStep::PutAsideBack);
  }
  return steps;
}

}  // namespace velkarn
