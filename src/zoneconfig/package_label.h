#pragma once
// Rules on the package label, the value of biaoshi in section Eail_bak of
// <ServerRoot>\config\Config.ini, such as "1640服务端". Every rule tests the label as it is
// read at that moment; callers read it afresh each time.

#include <string_view>

namespace velkarn {

enum class ZoneConfigWriter { None, Classic, Extended };

// The writer a package runs, by substring: "345", "898", "1640", "1643", "1655" are
// tested in this order and the first hit decides, so a label holding both "898" and
// "1640" selects the classic writer.
ZoneConfigWriter WriterForPackageLabel(std::string_view label);

// ACCOUNT_IP of shell.ini is the loopback address only for a label that is exactly
// "898"; the installers write "898服务端", which keeps the external address.
bool AccountIpIsLoopback(std::string_view label);

// The classic writer assigns the zone icon only for labels containing "345".
bool ClassicWriterAssignsIcon(std::string_view label);

}  // namespace velkarn
