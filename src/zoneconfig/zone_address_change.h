#pragma once
// A new public address for every zone: which values of the zones' files announce another
// address, and their rewrite through the configuration writer once the operator agreed.

#include <string>
#include <vector>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zoneconfig/zone_config_options.h"
#include "zoneconfig/zone_address_values.h"
#include "zones/zone_record.h"

namespace velkarn {

struct AddressChangePlan {
  std::vector<AddressValue> values;  // every value that differs
  std::vector<ZoneTarget> zones;     // the zones that hold them, in registry order
};

// Reads every deployed zone's files and compares their addresses with the two given.
AddressChangePlan PlanAddressChange(const ServerLayout& layout, const std::string& address1,
                                    const std::string& address2);

// Lists the values that will change and asks; then rewrites each zone of the plan with the
// package's configuration writer, whose options give the new addresses, one progress line
// per zone, and tells what was done. Nothing to change is told and done.
OperationResult ChangeZoneAddresses(const ServerLayout& layout, const AddressChangePlan& plan,
                                    ZoneConfigOptions& options, OperationHost& host);

}  // namespace velkarn
