// What the zone service does after a boot, decided from its settings' texts and the
// registry's zones: MySQL or not, the zones in their order, and what is left out and why.

#include "process/service_boot_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkarn {
namespace {

// Flattens the plan's skipped notes into one text so that a case can compare them in a single
// string. Each note becomes its section, then " ! " for a problem or " - " otherwise, then its
// text, and notes are joined by " | ". For example, a repeated zone 3 gives "3 - …".
std::string Skipped(const ServiceBootPlan& plan) {
  std::string text;
  for (const ServiceNote& note : plan.skipped) {
    text += (text.empty() ? "" : " | ") + note.section + (note.problem ? " ! " : " - ") + note.text;
  }
  return text;
}

TEST(ServiceBootPlan, TheZonesStartInTheSettingsOrderAndUnknownOrRepeatedOnesAreLeftOutWithAReason) {
  const std::vector<std::string> registry = {"1", "2", "3", "10"};
  struct Case {
    std::string mySql;
    std::string zones;
    bool startMySql;
    std::vector<std::string> started;
    std::string skipped;
  };
  // The cases show how the texts are read. Spaces around values and names are trimmed. Zones keep
  // the settings' order, not the registry's. "01" doesn't match "1", so zones are matched as text.
  // ",," yields no zones and no notes. A MySQL value other than 0 or 1 gives a problem note with
  // an empty section.
  const Case cases[] = {
      {"1", "3,1", true, {"3", "1"}, ""},
      {"0", " 10 , 2 ", false, {"10", "2"}, ""},
      {"", "", false, {}, ""},
      {" 1 ", "1,9,3", true, {"1", "3"}, "9 ! AutoStartZones中的9区不在区列表中，未启动"},
      {"1", "3,3,1", true, {"3", "1"}, "3 - AutoStartZones中3区重复，只启动一次"},
      {"yes", "2", false, {"2"}, " ! AutoStartMySql=yes 不是0或1，未启动MySQL"},
      {"1", ",,", true, {}, ""},
      {"1", "01", true, {}, "01 ! AutoStartZones中的01区不在区列表中，未启动"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("AutoStartMySql=" + c.mySql + " AutoStartZones=" + c.zones);
    const ServiceBootPlan plan = PlanServiceBoot(c.mySql, c.zones, registry);
    EXPECT_EQ(plan.startMySql, c.startMySql);
    EXPECT_EQ(plan.zones, c.started);
    EXPECT_EQ(Skipped(plan), c.skipped);
  }
}

TEST(ServiceBootPlan, MySqlsPortIsMyIniSMysqldPortOr3306) {
  // Only a port under [mysqld] counts, and spaces around '=' are allowed. A [client] port, an
  // out-of-range 70000, a non-number and an empty file all fall back to 3306.
  const std::pair<std::string, int> cases[] = {
      {"[mysqld]\r\nport=3307\r\n", 3307},
      {"[client]\r\nport=1\r\n[mysqld]\r\nbasedir=D:/MySQL\r\nport = 13306\r\n", 13306},
      {"[client]\r\nport=3310\r\n", 3306},
      {"[mysqld]\r\nport=70000\r\n", 3306},
      {"[mysqld]\r\nport=33o6\r\n", 3306},
      {"", 3306},
  };
  for (const auto& [ini, port] : cases) {
    SCOPED_TRACE(ini);
    EXPECT_EQ(MySqlPortFromIni(ini), port);
  }
}

}  // namespace
}  // namespace velkarn
