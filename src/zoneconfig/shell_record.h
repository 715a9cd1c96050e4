#pragma once
// The shell record written to shell.dat and shell.cfg: 68 bytes, four 16-byte text
// fields and a 4-byte port.
//
//   0  account server address, always "127.0.0.1"
//  16  ServerName     32  SqlDBUser     48  SqlDBPass
//  64  PointPort, 32-bit little-endian signed
//
// Texts are laid in trimmed of ASCII and full-width blanks, zero-filled, without a length
// or terminator. Laying in replaces as many bytes as the value has: a text longer than its
// field runs on into the next one, which the next value overwrites as far as it reaches,
// and a value running past the end makes the record longer.

#include <array>
#include <string>
#include <string_view>

#include "zoneconfig/zone_config_inputs.h"

namespace velkarn {

// Both files get the same bytes, each replaced as a whole, in this order.
inline constexpr std::array<std::string_view, 2> kShellRecordFiles = {
    "\\Gameserver\\shell.dat", "\\Gameserver\\shell.cfg"};

// `pointPort` goes through the leading-integer rule; text that is no number gives 0.
std::string BuildShellRecord(std::string_view serverName, std::string_view sqlDbUser,
                             std::string_view sqlDbPass, std::string_view pointPort);

// The record of the current zone.
std::string ShellRecordContent(ZoneConfigInputs& inputs);

}  // namespace velkarn
