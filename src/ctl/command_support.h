#pragma once
// What several velkarnctl commands share: the zone configuration options from the saved
// settings.

#include "ctl/console_host.h"
#include "ctl/ctl_context.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn::ctl {

// The configuration options from the saved settings (the command line has no boxes);
// --no-msg-patch and --no-shell turn the two writers off where a command takes them.
FixedZoneConfigOptions SavedConfigOptions(const CtlContext& context);

}  // namespace velkarn::ctl
