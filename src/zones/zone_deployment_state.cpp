/*
 * Decides whether a zone's programs and database are deployed by asking the file system for path
 * attributes. A path counts only when it is a directory and not a link. DeployedFolders lists
 * GameServer and MySQL's data folder once in Read. A name found in those listings is treated as a
 * real folder without probing it again. Any other name, or any lookup when a listing failed, falls
 * back to the single-zone probes.
 */
#include "zones/zone_deployment_state.h"

#include "platform/file_system.h"
#include "zones/zone_directory.h"

namespace velkarn {
namespace {

bool IsRealFolder(const std::string& path) {
  const auto attributes = platform::QueryPathAttributes(path);
  // A junction or symbolic link to a folder does not count, even when its target exists.
  return attributes && attributes->directory && !attributes->link;
}

bool HoldsProgramConfig(const std::string& zoneFolder) {
  const auto attributes = platform::QueryPathAttributes(zoneFolder + "\\Gameserver\\config.ini");
  // config.ini must exist and be a file; a folder of that name does not count.
  return attributes && !attributes->directory;
}

// The real folders of `parent`, by name.
std::optional<std::set<std::string, std::less<>>> RealFolderNames(const std::string& parent) {
  const auto entries = platform::ListMatchingEntries(parent + "\\*");
  // A failed listing gives nullopt rather than an empty set, so later lookups probe each name
  // instead of reporting nothing as deployed.
  if (!entries) return std::nullopt;
  std::set<std::string, std::less<>> names;
  for (const platform::DirectoryEntry& entry : *entries) {
    // The same test as IsRealFolder, taken from the listing's own attributes.
    if (entry.attributes.directory && !entry.attributes.link) names.insert(entry.name);
  }
  return names;
}

}  // namespace

bool IsZoneProgramDeployed(const ServerLayout& layout, std::string_view dir) {
  const auto folder = ZoneDirectoryPath(layout.serverRoot, dir);
  // The name is checked before any probe, so an unsafe Dir never touches the disk.
  return folder && IsRealFolder(*folder) && HoldsProgramConfig(*folder);
}

bool IsZoneDatabaseDeployed(const ServerLayout& layout, std::string_view sqlDbName) {
  const auto folder = ZoneDatabasePath(layout.mySqlDir, sqlDbName);
  return folder && IsRealFolder(*folder);
}

DeployedFolders DeployedFolders::Read(const ServerLayout& layout) {
  DeployedFolders folders(layout);
  // Both listings are taken only here, so they show the disk as it was when Read ran.
  folders.zoneFolders_ = RealFolderNames(layout.GameServerFolder());
  folders.databaseFolders_ = RealFolderNames(layout.mySqlDir + "\\data");
  return folders;
}

bool DeployedFolders::ProgramDeployed(std::string_view dir) const {
  const auto folder = ZoneDirectoryPath(layout_.serverRoot, dir);
  if (!folder) return false;
  // The transparent comparator lets the string_view be looked up without copying. The match is
  // byte for byte, so a name that differs only in letter case falls back to a direct probe.
  if (!zoneFolders_ || !zoneFolders_->contains(dir)) return IsZoneProgramDeployed(layout_, dir);
  // The listing already showed a real folder, so only its config.ini is probed.
  return HoldsProgramConfig(*folder);
}

bool DeployedFolders::DatabaseDeployed(std::string_view sqlDbName) const {
  // Unsafe names are refused before the set is consulted, matching IsZoneDatabaseDeployed.
  if (!ZoneDatabasePath(layout_.mySqlDir, sqlDbName)) return false;
  if (!databaseFolders_ || !databaseFolders_->contains(sqlDbName)) return IsZoneDatabaseDeployed(layout_, sqlDbName);
  // Being in the listing means a real folder was found, and a database needs nothing more.
  return true;
}

}  // namespace velkarn
