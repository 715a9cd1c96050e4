#pragma once
// Writer inputs held in memory. Every read looks at the members as they are now, so a test
// can change a value between two resolutions the way the operator or the registry would.

#include <map>
#include <string>
#include <string_view>

#include "zoneconfig/zone_config_inputs.h"

namespace velkarn {

class FakeZoneConfigInputs : public ZoneConfigInputs {
 public:
  std::map<std::string, std::string, std::less<>> record;
  std::string dir = "3区";
  std::string externalAddress1 = "203.0.113.7";
  std::string externalAddress2 = "198.51.100.9";
  std::string packageLabel = "345服务端";
  bool msgPortPatchSelected = true;
  bool shellFilesSelected = true;

  std::string ZoneValue(std::string_view key) override {
    auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
  }
  std::string ZoneDir() override { return dir; }
  std::string ExternalAddress1() override { return externalAddress1; }
  std::string ExternalAddress2() override { return externalAddress2; }
  std::string PackageLabel() override { return packageLabel; }
  bool MsgPortPatchSelected() override { return msgPortPatchSelected; }
  bool ShellFilesSelected() override { return shellFilesSelected; }
};

}  // namespace velkarn
