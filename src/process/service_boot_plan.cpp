/*
 * Turns the service's autostart settings into a plan: whether to start MySQL, and which zones to
 * start and in what order. Each value it can't use gets a skipped entry with its message.
 */
#include "process/service_boot_plan.h"

#include <algorithm>

#include "process/zone_supervision.h"
#include "util/gbk_text.h"
#include "util/profile_snapshot.h"
#include "util/text_rules.h"

namespace velkarn {

ServiceBootPlan PlanServiceBoot(std::string_view autoStartMySql, const std::string& autoStartZones,
                                const std::vector<std::string>& registrySections) {
  ServiceBootPlan plan;
  const std::string_view mySql = TrimBlanks(autoStartMySql);
  plan.startMySql = mySql == "1";
  // A blank value means no start and no note. For example, " 2 " trims to "2", which leaves
  // startMySql false and adds a skipped entry.
  if (!mySql.empty() && mySql != "0" && mySql != "1") {
    plan.skipped.push_back({"", "AutoStartMySql=" + std::string(mySql) + " 不是0或1，未启动MySQL", true});
  }
  for (const std::string& section : WatchedZonesFromText(autoStartZones)) {
    if (std::find(registrySections.begin(), registrySections.end(), section) == registrySections.end()) {
      plan.skipped.push_back({section, "AutoStartZones中的" + section + "区不在区列表中，未启动", true});
    } else if (std::find(plan.zones.begin(), plan.zones.end(), section) != plan.zones.end()) {
      plan.skipped.push_back({section, "AutoStartZones中" + section + "区重复，只启动一次", false});
    } else {
      plan.zones.push_back(section);
    }
  }
  return plan;
}

int MySqlPortFromIni(std::string_view bytes) {
  const std::string text = ProfileSnapshot(bytes).Value("mysqld", "port");
  const std::string_view digits = TrimBlanks(text);
  // Capping the length at 5 digits keeps TextToNumber within int. The range check below then sends
  // "0" or "70000" to kDefaultMySqlPort.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return kDefaultMySqlPort;
  }
  const int port = TextToNumber(digits);
  return port >= 1 && port <= 65535 ? port : kDefaultMySqlPort;
}

}  // namespace velkarn
