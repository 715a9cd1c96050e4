#pragma once
// The game server data file gameserver.cfg: one line of thirteen fields separated by
// single blanks, without a line end. Values go in as stored, so an empty one leaves two
// blanks in a row.

#include <string>
#include <string_view>

#include "zoneconfig/zone_config_inputs.h"

namespace velkarn {

std::string GameServerCfgLine(std::string_view sqlDbIp, std::string_view sqlDbUser,
                              std::string_view sqlDbPass, std::string_view sqlDbName,
                              std::string_view sqlDbPort);

// The line for the current zone, its five keys read in the line's order.
std::string GameServerCfgContent(ZoneConfigInputs& inputs);

}  // namespace velkarn
