#pragma once
// Whether a zone is deployed, read from the disk when asked: its programs when its
// directory is a real folder (no junction or link) holding Gameserver\config.ini, its
// database when <MySqlDir>\data\<SqlDBName> is a real folder. A name that names no folder
// of its own (zones/zone_directory.h) is never deployed. Every deployment, start and list
// decides by these two, and the list shows the state as "已部署" or "未部署".

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "settings/server_layout.h"

namespace velkarn {

inline constexpr const char* kDeployed = "已部署";
inline constexpr const char* kNotDeployed = "未部署";

inline const char* DeploymentStateText(bool deployed) { return deployed ? kDeployed : kNotDeployed; }

bool IsZoneProgramDeployed(const ServerLayout& layout, std::string_view dir);
bool IsZoneDatabaseDeployed(const ServerLayout& layout, std::string_view sqlDbName);

// The same answers for a whole list of zones from one listing of GameServer and one of
// the data folder, so a list of many zones probes only the config.ini of the folders it
// found. A name the listings don't hold as it is written (another case of its letters, a
// folder made since) is probed on its own, as Windows would find it.
class DeployedFolders {
 public:
  static DeployedFolders Read(const ServerLayout& layout);

  bool ProgramDeployed(std::string_view dir) const;
  bool DatabaseDeployed(std::string_view sqlDbName) const;

 private:
  explicit DeployedFolders(const ServerLayout& layout) : layout_(layout) {}

  ServerLayout layout_;
  // The real folders each listing found, by name; nullopt when the folder couldn't be listed.
  std::optional<std::set<std::string, std::less<>>> zoneFolders_;
  std::optional<std::set<std::string, std::less<>>> databaseFolders_;
};

}  // namespace velkarn
