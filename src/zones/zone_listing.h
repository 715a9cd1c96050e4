#pragma once
// The zones as the zone list shows them, read from the registry: one row per section in
// file order, with the package label and both deployment states as the disk has them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zones/zone_record.h"

namespace velkarn {

struct ZoneRow {
  std::string section;  // the zone number
  ZoneRecord record;
  std::string packageLabel;
  bool programDeployed = false;
  bool databaseDeployed = false;

  ZoneTarget Target() const { return {section, record.dir}; }
};

// Reads DirSet.ini once, the package label once, and the deployment states from one
// listing each of GameServer and the data folder (zones/zone_deployment_state.h).
std::vector<ZoneRow> ListZones(const ServerLayout& layout);

// The zone of that section, as the registry holds it now, with its deployment states
// probed for it alone: what every front end acts on when the operator names one zone.
// nullopt, with the refusal "没有这个区：<section>" in `refusal`, when there is no such zone.
std::optional<ZoneRow> FindZone(const ServerLayout& layout, std::string_view section, OperationResult& refusal);

}  // namespace velkarn
