#pragma once
// The named settings: where the server root and MySQL live, the web addresses the console
// talks to, and the display name. They are kept in "VelkarnSettings.ini" beside the
// program, created with the defaults below on first start, and read once at start-up.

#include <optional>
#include <string>

#include "settings/server_layout.h"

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
  std::string manifestPublicKey;       // ManifestPublicKey: 128 hex digits, X then Y
  std::string rarProgramPath;          // RarProgramPath: the RAR archiver of the 898 patch
  std::string zoneReadySeconds;        // ZoneReadySeconds: how long a zone start waits for a port
  std::string zoneStopSeconds;         // ZoneStopSeconds: how long a zone stop waits for programs to close
  std::string databaseBackupsKept;     // DatabaseBackupsKept: older database backups are listed
  std::string databaseBackupDir;       // DatabaseBackupDir: where backups go; empty: beside MySqlDir
  std::string zoneRestarts;            // ZoneRestarts: restarts of a watched zone within…
  std::string zoneRestartMinutes;      // ZoneRestartMinutes: …these minutes before giving it up
  std::string watchedZones;            // WatchedZones: the watched zones' sections, "1,3"
  std::string autoStartMySql;          // AutoStartMySql: "1" when the zone service starts MySQL
  std::string autoStartZones;          // AutoStartZones: the zones the service starts, in order, "1,3"
  std::string notifyUrl;               // NotifyUrl: where notifications are POSTed; empty: none
  std::string notifyFormat;            // NotifyFormat: "json", or "text" for chat robots

  ServerLayout Layout() const { return {serverRoot, mySqlDir, databaseBackupDir}; }
};

// The values a new settings file starts with. ManifestPublicKey starts empty: a package
// manifest is used only once the operator has set the key its publisher signs with.
// RarProgramPath starts empty: the 898 patch is packed once the operator has named a RAR
// archiver. ZoneReadySeconds starts at 60, ZoneStopSeconds at 30, DatabaseBackupsKept at 5,
// ZoneRestarts at 5 in ZoneRestartMinutes 30; WatchedZones starts empty. The zone service
// starts nothing until asked: AutoStartMySql starts at 0, AutoStartZones empty. NotifyUrl
// starts empty (no notifications), NotifyFormat at json. DatabaseBackupDir starts empty: the
// backups then live beside the MySQL folder, wherever MySqlDir (or --mysql-dir) puts it.
NamedSettings DefaultNamedSettings();

// Reads the settings file in `programDirectory`; a missing file is first created with the
// defaults, and a key that is missing or empty is written with its default.
NamedSettings LoadNamedSettings(const std::string& programDirectory);

// Writes the watched zones into the settings file in `programDirectory`.
bool SaveWatchedZones(const std::string& programDirectory, const std::string& text);

// Reads a settings file without writing anything, as ReadNamedSettingsFile does; nullopt
// when the file is missing or can't be read.
std::optional<NamedSettings> ReadExistingNamedSettingsFile(const std::string& path);

// Reads a settings file without writing anything: a missing file, key or value gives the
// default. For tools that must not change the console's files by looking at them.
NamedSettings ReadNamedSettingsFile(const std::string& path);

}  // namespace velkarn
