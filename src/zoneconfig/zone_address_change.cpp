/*
 * Finds the deployed zones whose files announce addresses other than the new ones, and rewrites
 * them once the operator agrees. PlanAddressChange reads the package label and the zone snapshots
 * once. It keeps each zone that has at least one stale value, together with those values.
 * ChangeZoneAddresses then asks with that list and rewrites every planned zone through the
 * package's writer. A zone that fails is collected rather than stopping the run.
 */
#include "zoneconfig/zone_address_change.h"

#include "settings/server_config.h"
#include "zoneconfig/zone_config_writer.h"
#include "zoneconfig/zone_consistency_reader.h"

namespace velkarn {
namespace {

constexpr char kTitle[] = "更新外网IP";

}  // namespace

AddressChangePlan PlanAddressChange(const ServerLayout& layout, const std::string& address1,
                                    const std::string& address2) {
  AddressChangePlan plan;
  // The label is read once, so every zone is judged by the same rules for ACCOUNT_IP and for
  // whether syconfig.ini counts.
  const std::string label = ReadPackageLabel(layout);
  for (const ZoneSnapshot& zone : ReadZoneConsistencyInput(layout).zones) {
    // A zone without its folder has no files to compare or rewrite.
    if (!zone.folderExists) continue;
    std::vector<AddressValue> values = StaleAddressValues(zone, address1, address2, label);
    if (values.empty()) continue;
    plan.zones.push_back({zone.section, zone.record.dir});
    plan.values.insert(plan.values.end(), values.begin(), values.end());
  }
  return plan;
}

OperationResult ChangeZoneAddresses(const ServerLayout& layout, const AddressChangePlan& plan,
                                    ZoneConfigOptions& options, OperationHost& host) {
  if (plan.zones.empty()) {
    host.Tell({"各区配置文件中的外网IP都已是 " + options.ExternalAddress1() + "，无需更新。", kTitle,
               NoticeKind::Information});
    return OperationResult::Done();
  }
  std::string zones;
  // Joins the section names with the list separator, for example sections 1 and 3 give "1区、3区".
  for (const ZoneTarget& zone : plan.zones) zones += (zones.empty() ? "" : "、") + zone.section + "区";
  if (!host.Ask({"以下 " + std::to_string(plan.values.size()) + " 处地址与新的外网IP不同：\r\n\r\n" +
                     AddressValuesText(plan.values) + "\r\n将用区服配置重写 " + zones + " 的配置文件，是否继续？",
                 kTitle, QuestionKind::YesNo})) {
    return OperationResult::Refused("操作员取消了更新");
  }
  std::string failed;
  for (const ZoneTarget& zone : plan.zones) {
    host.AppendProgressLine(" 正在重写 " + zone.section + "区 的配置文件...");
    // A zone that fails doesn't end the loop: its name is added to the list and the remaining
    // zones are still rewritten.
    if (!WriteZoneConfigForPackage(layout, zone, options, host).IsDone()) {
      failed += (failed.empty() ? "" : "、") + zone.section + "区";
    }
  }
  if (!failed.empty()) {
    const std::string text = "以下区的配置文件未能全部重写：" + failed;
    host.Tell({text, kTitle, NoticeKind::Error});
    return OperationResult::Failed(text, "", "");
  }
  host.Tell({"已更新 " + zones + " 的外网IP为 " + options.ExternalAddress1() + "。", kTitle, NoticeKind::Information});
  return OperationResult::Done();
}

}  // namespace velkarn
