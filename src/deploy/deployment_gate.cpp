#include "deploy/deployment_gate.h"

#include <atomic>

namespace velkarn {
namespace {

std::atomic<bool> deploymentRunning{false};

}  // namespace

DeploymentTurn::~DeploymentTurn() {
  if (held_) deploymentRunning = false;
}

std::optional<DeploymentTurn> TakeDeploymentTurn() {
  if (deploymentRunning.exchange(true)) return std::nullopt;
  return DeploymentTurn();
}

}  // namespace velkarn
