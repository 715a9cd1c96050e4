#pragma once
// One deployment at a time: an installation, a zone deployment or a database deployment
// shares the progress display and the template folders with every other, so a second one
// is refused while one runs.

#include <optional>

#include "operations/operation_gate.h"

namespace velkarn {

inline constexpr char kDeploymentRunningText[] = "已有部署任务正在进行，请等它完成后再试。";

using DeploymentTurn = OperationGate::Turn;

// The turn for one deployment, held until it is destroyed; nullopt while another runs.
std::optional<DeploymentTurn> TakeDeploymentTurn();

}  // namespace velkarn
