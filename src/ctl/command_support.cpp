/*
 * Builds the fixed zone configuration options several commands share from Velkarn.ini, with
 * address defaults filled in, and from the two flags that turn the writers off.
 */
#include "ctl/command_support.h"

#include "settings/network_settings.h"

namespace velkarn::ctl {

FixedZoneConfigOptions SavedConfigOptions(const CtlContext& context) {
  const NetworkSettings network = WithAddressDefaults(ReadNetworkSettings(context.networkSettingsPath), "");
  return FixedZoneConfigOptions(network.address1, network.address2, !context.commandLine.Flag("no-msg-patch"),
                                !context.commandLine.Flag("no-shell"));
}

}  // namespace velkarn::ctl
