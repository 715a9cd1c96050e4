#pragma once
// The server root's settings file Config.ini: the package label that the installation
// writes (section Eail_bak, key biaoshi) and the start intervals the settings page saves
// (section Time).

#include <string>
#include <string_view>

#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

// The package label, such as "1640服务端"; empty when the file or key is missing. Read
// afresh on every call.
std::string ReadPackageLabel(const ServerLayout& layout);

// Writes the package label (what an installation installed) to Eail_bak/biaoshi.
OperationResult SavePackageLabel(const ServerLayout& layout, std::string_view label);

// Seconds between the programs of one zone and between zones, as the operator typed them.
struct StartIntervals {
  std::string programSeconds = "10";
  std::string zoneSeconds = "20";
};

// Run_time and Run_time1 of section Time, as stored (empty when missing).
StartIntervals ReadStartIntervals(const ServerLayout& layout);

// Writes Run_time and Run_time1 of section Time. A server root without its config folder
// (no package installed yet) keeps nothing, and that is no failure: the operator sets the
// console up before the first installation.
OperationResult SaveStartIntervals(const ServerLayout& layout, const StartIntervals& intervals);

}  // namespace velkarn
