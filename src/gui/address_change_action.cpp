/*
 * Detects the public address again and plans which zone files must change. It writes those files
 * through a window host, then stores the address in the settings file unless the write was
 * refused. While the files are written, the settings box holds the new address, so the options
 * read then include it.
 */
#include "gui/address_change_action.h"

#include "gui/window_operation_host.h"
#include "settings/network_settings.h"
#include "zoneconfig/zone_address_change.h"

namespace velkarn {

void RunAddressChange(Console& console, SettingsPage& settingsPage, ZoneListView& zoneList,
                      const ZoneConfigOptionsSource& options, platform::Window& owner) {
  WindowOperationHost host(console.windows, &owner, &zoneList.Notes());
  const std::string address = CallHook(console.hooks.detectExternalAddress);
  // An empty address, which is also what an unset hook gives through CallHook, stops the action
  // before any box or file changes.
  if (address.empty()) {
    host.Tell({"未能检测到外网IP，请检查网络或设置中的查询页地址（AddressEchoUrl）。", "更新外网IP", NoticeKind::Error});
    return;
  }
  const ServerLayout layout = console.settings.Layout();
  const AddressChangePlan plan = PlanAddressChange(layout, address, settingsPage.address2.Text());
  // The box shows the new address while the files are written with it, and the old one
  // again when nothing was.
  const std::string previous = settingsPage.address1.Text();
  settingsPage.address1.SetText(address);
  FixedZoneConfigOptions values = options();
  // The notes box shows only when some zone will change, and it is hidden again whatever the
  // result.
  zoneList.ShowNotes(!plan.zones.empty());
  const OperationResult result = ChangeZoneAddresses(layout, plan, values, host);
  zoneList.ShowNotes(false);
  // Only Refused puts the old address back; a failed write still goes on to save the new address.
  if (result.outcome == OperationOutcome::Refused) {
    settingsPage.address1.SetText(previous);
    return;
  }
  // Reads the file afresh and changes one field, so the other network settings in it are kept.
  NetworkSettings saved = ReadNetworkSettings(console.settingsFilePath);
  saved.address1 = address;
  const OperationResult stored = SaveNetworkSettings(console.settingsFilePath, saved);
  if (!stored.IsDone()) host.Tell({DescribeResult(stored), "更新外网IP", NoticeKind::Error});
}

}  // namespace velkarn
