#pragma once
// Deploying a zone: its programs (the template "Tool\模板" copied into its directory below
// GameServer) or its database (the template "Tool\数据库" copied into MySQL's data folder),
// then its configuration files written for the installed package. Each deployment has a
// part on the operator's side (the questions, the checks) and a part that does the work,
// which the windows run on a worker thread while the page shows the copy's progress.

#include <cstdint>
#include <string>
#include <vector>

#include "deploy/database_backup_names.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_record.h"

namespace velkarn {

// The zone a deployment works on, as the zone list showed it when it was chosen.
struct ZoneDeploymentTarget {
  ZoneTarget zone;           // section and directory name
  std::string databaseName;  // SqlDBName
  bool programDeployed = false;   // the list's program state read "已部署"
  bool databaseDeployed = false;  // the list's database state read "已部署"
  int databaseBackupsKept = kDefaultDatabaseBackupsKept;  // backups beyond it are listed
};

// What the progress tick measures: the target folder's size against the source's.
struct DeploymentProgress {
  std::int64_t sourceSize = 0;  // of the template, measured once; 0 or -1 when unknown
  std::string target;
};

// The front end's progress display: shown while the copy runs, measured every second.
class DeploymentWatch {
 public:
  virtual ~DeploymentWatch() = default;
  virtual void Started(const DeploymentProgress& progress) = 0;
  virtual void Ended() = 0;
};

// The percentage a tick shows: the target's size against the source's, cut toward zero,
// kept within 0 and 100; 0 when the source's size is unknown.
int DeploymentPercent(std::int64_t sourceSize, std::int64_t targetSize);

// The templates, each measured with a trailing "\" and copied without one.
std::string ProgramTemplateFolder(const ServerLayout& layout);
std::string DatabaseTemplateFolder(const ServerLayout& layout);

// Asks before a redeployment and checks that the zone directory exists. Refused (nothing
// to do) when the operator declines or the directory is missing or unusable; that was told.
OperationResult ConfirmZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                      OperationHost& host);

// Empties the zone directory when it was deployed, copies the program template into it and
// writes the zone's configuration files. Ends with "服务器部署完成！" when all of it was
// done; a failed step is told instead.
OperationResult RunZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                  ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch);

// Asks the two questions of a database redeployment, one after the other, and creates the
// database folder when it is missing. Refused when the operator declines or the database
// name names no folder of its own.
OperationResult ConfirmZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                              OperationHost& host);

// Backs the database folder up and deletes it when it was deployed (a backup that can't
// be made stops the redeployment with nothing deleted), copies the database template into it
// and writes the zone's configuration files; ends with "数据库部署完成！".
OperationResult RunZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                          ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch);

// Copies the database template for every listed database name, in order, whose folder is
// missing; existing folders are left alone and no configuration is written. Ends with
// "操作完成".
OperationResult DeployAllZoneDatabases(const ServerLayout& layout, const std::vector<std::string>& databaseNames,
                                       OperationHost& host);

}  // namespace velkarn
