#include "ctl/command_support.h"

#include "settings/network_settings.h"

namespace velkarn::ctl {

FixedZoneConfigOptions SavedConfigOptions(const CtlContext& context) {
  const NetworkSettings network = WithAddressDefaults(ReadNetworkSettings(context.networkSettingsPath), "");
  return FixedZoneConfigOptions(network.address1, network.address2, !context.commandLine.Flag("no-msg-patch"),
                                !context.commandLine.Flag("no-shell"));
}

DownloadJobResult DownloadOnConsole(const DownloadJob& job, ConsoleHost& host) {
  return DownloadAndExtract(job, host, [&host](const DownloadProgress& report) {
    if (report.total > 0) host.SetProgress(static_cast<int>(report.received * 100 / report.total), 100);
    return true;
  });
}

}  // namespace velkarn::ctl
