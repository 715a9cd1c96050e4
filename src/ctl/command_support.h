#pragma once
// What several velkarnctl commands share: the zone configuration options from the saved
// settings, and the download job run without a window.

#include "ctl/console_host.h"
#include "ctl/ctl_context.h"
#include "packages/download_job.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn::ctl {

// The configuration options from the saved settings (the command line has no boxes);
// --no-msg-patch and --no-shell turn the two writers off where a command takes them.
FixedZoneConfigOptions SavedConfigOptions(const CtlContext& context);

// The download job without a window: the transfer's percentages and the job's lines on
// the error stream.
DownloadJobResult DownloadOnConsole(const DownloadJob& job, ConsoleHost& host);

}  // namespace velkarn::ctl
