#pragma once
// Where a server installation lives: the server root with its config, GameServer, Tool
// and WEB folders, the MySQL folder whose data folder holds the zone databases, and the
// setting of the folder that keeps their backups (deploy/database_backup_folder.h). Every
// path is the setting followed by literal parts that begin with "\"; no setting carries a
// trailing "\".

#include <string>
#include <string_view>

namespace velkarn {

struct ServerLayout {
  std::string serverRoot;
  std::string mySqlDir;
  std::string databaseBackupDir;  // DatabaseBackupDir; empty: beside the MySQL folder

  std::string ConfigFolder() const { return serverRoot + "\\config"; }
  std::string RegistryPath() const { return serverRoot + "\\config\\DirSet.ini"; }
  // The server root's own settings file, Config.ini: package label and start intervals.
  std::string ServerConfigPath() const { return serverRoot + "\\config\\config.ini"; }
  std::string GameServerFolder() const { return serverRoot + "\\GameServer"; }
  std::string ToolFolder() const { return serverRoot + "\\Tool"; }
  std::string DatabaseFolder(std::string_view sqlDbName) const {
    return mySqlDir + "\\data\\" + std::string(sqlDbName);
  }
};

}  // namespace velkarn
