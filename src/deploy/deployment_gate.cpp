/*
 * Hands out deployment turns from one gate, a function-local static shared by every caller in the
 * process.
 */
#include "deploy/deployment_gate.h"

namespace velkarn {

std::optional<DeploymentTurn> TakeDeploymentTurn() {
  static OperationGate deployments;
  return deployments.TryTake();
}

}  // namespace velkarn
