#pragma once
// What the settings page keeps in Velkarn.ini beside the program, section TIME: the two
// external addresses the zone files announce and the network mode, as "真"/"假".

#include <string>

#include "operations/operation_result.h"

namespace velkarn {

inline constexpr const char* kConsoleSettingsFileName = "Velkarn.ini";

struct NetworkSettings {
  std::string address1;  // Q_IP
  std::string address2;  // Q_IP1
  bool wideNetwork = false;    // 外网
  bool singleMachine = false;  // 单机
};

// The stored values as they are; missing keys give empty addresses and false.
NetworkSettings ReadNetworkSettings(const std::string& path);

// Writes the four keys in one replace of the file.
OperationResult SaveNetworkSettings(const std::string& path, const NetworkSettings& settings);

// The addresses the zone files get when the settings page fills its boxes from the file:
// an empty first address becomes `detectedAddress`, an empty second one "0.0.0.0".
NetworkSettings WithAddressDefaults(NetworkSettings settings, const std::string& detectedAddress);

}  // namespace velkarn
