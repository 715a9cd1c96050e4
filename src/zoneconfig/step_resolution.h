#pragma once
// Resolving a writer step at the moment it runs: the value a profile write writes and
// whether a call's condition holds. Each resolution reads its inputs afresh.

#include <string>

#include "zoneconfig/write_steps.h"
#include "zoneconfig/zone_config_inputs.h"

namespace velkarn {

std::string ResolveValue(const ValueSource& source, ZoneConfigInputs& inputs);

bool CallConditionHolds(CallCondition condition, ZoneConfigInputs& inputs);

}  // namespace velkarn
