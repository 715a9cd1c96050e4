#pragma once
// What the zone service does after a boot, decided from its settings and the registry's
// zones before anything starts: whether MySQL starts, which zones start in which order,
// and which named zones are left out and why. The reasons the service keeps for the
// operator (a zone left out, a gate not met, settings it couldn't read) are notes.

#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

inline constexpr int kDefaultMySqlPort = 3306;

// One thing the zone service did or couldn't do, kept for the operator.
struct ServiceNote {
  std::string section;   // the zone concerned; empty for MySQL or the service itself
  std::string text;      // what happened, as the operator reads it
  bool problem = false;  // something was not done
};

struct ServiceBootPlan {
  bool startMySql = false;
  std::vector<std::string> zones;  // started one after another, in this order
  std::vector<ServiceNote> skipped;
};

// AutoStartMySql "1" starts MySQL; "0" or nothing doesn't, any other value doesn't and is
// noted. AutoStartZones ("1,3") names the zones in their order; a zone the registry
// doesn't list, or one named twice, is left out with a note.
ServiceBootPlan PlanServiceBoot(std::string_view autoStartMySql, const std::string& autoStartZones,
                                const std::vector<std::string>& registrySections);

// The port MySQL listens on by its my.ini: the [mysqld] section's port, 3306 when the
// file has none that is 1-65535.
int MySqlPortFromIni(std::string_view bytes);

}  // namespace velkarn
