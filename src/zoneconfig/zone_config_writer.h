#pragma once
// Writes a zone's server configuration files: walks the steps of the classic or the
// extended writer, reading every value at the moment its key is written, and runs the
// MSG port patch, the shell files and the zone icon where the steps call for them.

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zoneconfig/package_label.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_record.h"

namespace velkarn {

// `zone` is fixed for the whole run, so a right click on another zone while a deployment
// writes can't send the remaining writes elsewhere. A directory name that leaves
// GameServer is refused. A file that can't be written doesn't stop the run: the others
// are still written, and the operator is told every file that failed. The writer None
// writes nothing and is done.
OperationResult WriteZoneConfig(const ServerLayout& layout, const ZoneTarget& zone, ZoneConfigWriter writer,
                                ZoneConfigOptions& options, OperationHost& host);

// The writer of the package label read now from Config.ini.
OperationResult WriteZoneConfigForPackage(const ServerLayout& layout, const ZoneTarget& zone,
                                          ZoneConfigOptions& options, OperationHost& host);

// The same, with the files written into `folder`, which holds a copy of the zone
// directory's files: a deployment writes them into the copy it stages before that takes
// the zone directory's place. The values are the zone's, as for its own directory.
OperationResult WriteZoneConfigForPackageInto(const ServerLayout& layout, const ZoneTarget& zone,
                                              const std::string& folder, ZoneConfigOptions& options,
                                              OperationHost& host);

}  // namespace velkarn
