/*
 * Gathers the console's settings into one JSON answer for "settings show": the named settings, the
 * network choices from Velkarn.ini beside the settings file, the registry path, the package label
 * and the start intervals. The handler reads each source once, builds the payload and ends with a
 * done result. SettingsCommands exposes the one-entry table to the dispatcher.
 */
#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "net/notification_message.h"
#include "deploy/database_backup_folder.h"
#include "settings/network_settings.h"
#include "settings/server_config.h"

namespace velkarn::ctl {
namespace {

int ShowSettings(CtlContext& context, const std::vector<std::string>&) {
  const NamedSettings& s = context.settings;
  const ServerLayout layout = context.Layout();
  // The network file comes from the path the context derived beside the settings file, not from
  // the server layout, so --server-root doesn't move it.
  const NetworkSettings network = ReadNetworkSettings(context.networkSettingsPath);
  const StartIntervals intervals = ReadStartIntervals(layout);
  ConsoleHost host(context.err);
  // Of the settings, only DefaultDatabasePassword goes through SecretJson. An empty NotifyUrl is
  // written as an empty string without calling ShownNotifyAddress. DatabaseBackupDir is derived
  // from the layout rather than read from the settings.
  Json payload = {
      {"settingsFile", JsonText(context.namedSettingsPath)},
      {"settings",
       {{"ServerRoot", JsonText(s.serverRoot)},
        {"MySqlDir", JsonText(s.mySqlDir)},
        {"ManifestAddress", JsonText(s.manifestAddress)},
        {"OfficialSiteAddress", JsonText(s.officialSiteAddress)},
        {"AdvertisementAddress", JsonText(s.advertisementAddress)},
        {"SystemName", JsonText(s.systemName)},
        {"AddressEchoUrl", JsonText(s.addressEchoUrl)},
        {"DefaultDatabasePassword", SecretJson(s.defaultDatabasePassword)},
        {"UpdateServiceAddress", JsonText(s.updateServiceAddress)},
        {"ManifestPublicKey", JsonText(s.manifestPublicKey)},
        {"RarProgramPath", JsonText(s.rarProgramPath)},
        {"ZoneReadySeconds", JsonText(s.zoneReadySeconds)},
        {"ZoneStopSeconds", JsonText(s.zoneStopSeconds)},
        {"DatabaseBackupsKept", JsonText(s.databaseBackupsKept)},
        {"DatabaseBackupDir", JsonText(DatabaseBackupFolder(layout))},
        {"NotifyUrl", JsonText(s.notifyUrl.empty() ? std::string() : ShownNotifyAddress(s.notifyUrl))},
        {"NotifyFormat", JsonText(s.notifyFormat)}}},
      {"networkSettingsFile", JsonText(context.networkSettingsPath)},
      {"network",
       {{"address1", JsonText(network.address1)},
        {"address2", JsonText(network.address2)},
        {"wideNetwork", network.wideNetwork},
        {"singleMachine", network.singleMachine}}},
      {"registry", JsonText(layout.RegistryPath())},
      {"packageLabel", JsonText(ReadPackageLabel(layout))},
      {"startIntervals",
       {{"programSeconds", JsonText(intervals.programSeconds)}, {"zoneSeconds", JsonText(intervals.zoneSeconds)}}},
  };
  return FinishCommand(context.out, OperationResult::Done(), host, std::move(payload));
}

// Fields in the order the dispatcher reads them: the words, the argument text for the usage line,
// the help summary, the positional count (0), the accepted options and flags, and the handler.
const std::array<Command, 1> kCommands = {{
    {{"settings", "show"}, "", "显示设置：命名设置、Velkarn.ini 的外网地址和网络方式、引擎版本和启动间隔", 0, {}, {},
     ShowSettings},
}};

}  // namespace

std::span<const Command> SettingsCommands() { return kCommands; }

}  // namespace velkarn::ctl
