/*
 * Maps the settings file's keys onto NamedSettings members through one table, so loading,
 * defaulting and read-only reading all walk the same list. LoadNamedSettings fills each member
 * from the stored file and falls back to DefaultNamedSettings for empty values. It then writes
 * those defaults back in a single WriteKeys call. SettingsFromBytes does the same filling without
 * writing, for the two read-only entry points.
 */
#include "settings/named_settings.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "util/profile_file.h"
#include "util/profile_snapshot.h"

namespace velkarn {
namespace {

// Key names in the file, in the order a new file lists them.
constexpr std::pair<const char*, std::string NamedSettings::*> kKeys[] = {
    {"ServerRoot", &NamedSettings::serverRoot},
    {"MySqlDir", &NamedSettings::mySqlDir},
    {"ManifestAddress", &NamedSettings::manifestAddress},
    {"OfficialSiteAddress", &NamedSettings::officialSiteAddress},
    {"AdvertisementAddress", &NamedSettings::advertisementAddress},
    {"SystemName", &NamedSettings::systemName},
    {"AddressEchoUrl", &NamedSettings::addressEchoUrl},
    {"DefaultDatabasePassword", &NamedSettings::defaultDatabasePassword},
    {"UpdateServiceAddress", &NamedSettings::updateServiceAddress},
    {"ManifestPublicKey", &NamedSettings::manifestPublicKey},
    {"RarProgramPath", &NamedSettings::rarProgramPath},
    {"ZoneReadySeconds", &NamedSettings::zoneReadySeconds},
    {"ZoneStopSeconds", &NamedSettings::zoneStopSeconds},
    {"DatabaseBackupsKept", &NamedSettings::databaseBackupsKept},
    {"DatabaseBackupDir", &NamedSettings::databaseBackupDir},
    {"ZoneRestarts", &NamedSettings::zoneRestarts},
    {"ZoneRestartMinutes", &NamedSettings::zoneRestartMinutes},
    {"WatchedZones", &NamedSettings::watchedZones},
    {"AutoStartMySql", &NamedSettings::autoStartMySql},
    {"AutoStartZones", &NamedSettings::autoStartZones},
    {"NotifyUrl", &NamedSettings::notifyUrl},
    {"NotifyFormat", &NamedSettings::notifyFormat},
};

}  // namespace

// Members not set here keep an empty string, so their keys default to empty.
NamedSettings DefaultNamedSettings() {
  NamedSettings defaults;
  defaults.serverRoot = "D:\\VARazore";
  defaults.mySqlDir = "D:\\MySQL";
  defaults.manifestAddress = "http://127.0.0.1:8080/packages.txt";
  defaults.officialSiteAddress = "http://127.0.0.1:8080/";
  defaults.advertisementAddress = "http://127.0.0.1:8080/about.html";
  defaults.systemName = "魔域架设控制台";
  defaults.addressEchoUrl = "http://127.0.0.1:8080/ip";
  defaults.defaultDatabasePassword = "vjrx";
  defaults.updateServiceAddress = "http://127.0.0.1:8080/update";
  defaults.zoneReadySeconds = "60";
  defaults.zoneStopSeconds = "30";
  defaults.databaseBackupsKept = "5";
  defaults.zoneRestarts = "5";
  defaults.zoneRestartMinutes = "30";
  defaults.autoStartMySql = "0";
  defaults.notifyFormat = "json";
  return defaults;
}

NamedSettings LoadNamedSettings(const std::string& programDirectory) {
  const ProfileFile file(programDirectory + "\\" + kNamedSettingsFileName);
  // The snapshot is taken once, so every key is read from the same file contents.
  const ProfileSnapshot stored(file.ReadBytes());
  const NamedSettings defaults = DefaultNamedSettings();
  NamedSettings settings;
  // Missing keys get their defaults written, all in one replace of the file.
  std::vector<std::pair<std::string_view, std::string_view>> missing;
  for (const auto& [key, member] : kKeys) {
    settings.*member = stored.Value(kNamedSettingsSection, key);
    // An empty stored value counts as missing and takes the default.
    if ((settings.*member).empty()) {
      settings.*member = defaults.*member;
      // The views point into settings' own strings, which are not changed again before WriteKeys,
      // so they stay valid. Keys whose default is empty are also listed, with an empty value, on
      // every load.
      missing.emplace_back(key, settings.*member);
    }
  }
  file.WriteKeys(kNamedSettingsSection, missing);
  return settings;
}

bool SaveWatchedZones(const std::string& programDirectory, const std::string& text) {
  // Returns Write's result directly, and only this one key is touched.
  return ProfileFile(programDirectory + "\\" + kNamedSettingsFileName).Write(kNamedSettingsSection, "WatchedZones", text);
}

namespace {

NamedSettings SettingsFromBytes(const std::string& bytes) {
  const ProfileSnapshot stored(bytes);
  // Starts from the defaults and replaces only the non-empty stored values, giving the same values
  // as LoadNamedSettings without the write.
  NamedSettings settings = DefaultNamedSettings();
  for (const auto& [key, member] : kKeys) {
    std::string value = stored.Value(kNamedSettingsSection, key);
    if (!value.empty()) settings.*member = std::move(value);
  }
  return settings;
}

}  // namespace

NamedSettings ReadNamedSettingsFile(const std::string& path) { return SettingsFromBytes(ProfileFile(path).ReadBytes()); }

std::optional<NamedSettings> ReadExistingNamedSettingsFile(const std::string& path) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  // Only this entry point gives nullopt for a file that can't be read; otherwise it applies the
  // same defaulting as ReadNamedSettingsFile.
  if (!bytes) return std::nullopt;
  return SettingsFromBytes(*bytes);
}

}  // namespace velkarn
