#pragma once
// The named settings: where the server root and MySQL live, the web addresses the console
// talks to, and the display name. They are kept in "VelkarnSettings.ini" beside the
// program, created with the defaults below on first start, and read once at start-up.

#include <string>

namespace velkarn {

inline constexpr const char* kNamedSettingsFileName = "VelkarnSettings.ini";
inline constexpr const char* kNamedSettingsSection = "Settings";

struct NamedSettings {
  std::string serverRoot;              // ServerRoot, no trailing "\"
  std::string mySqlDir;                // MySqlDir, no trailing "\"
  std::string manifestAddress;         // ManifestAddress
  std::string officialSiteAddress;     // OfficialSiteAddress
  std::string advertisementAddress;    // AdvertisementAddress
  std::string systemName;              // SystemName
  std::string addressEchoUrl;          // AddressEchoUrl
  std::string defaultDatabasePassword;  // DefaultDatabasePassword
  std::string updateServiceAddress;    // UpdateServiceAddress
};

// The values a new settings file starts with.
NamedSettings DefaultNamedSettings();

// Reads the settings file in `programDirectory`; a missing file is first created with the
// defaults, and a key that is missing or empty is written with its default.
NamedSettings LoadNamedSettings(const std::string& programDirectory);

}  // namespace velkarn
