#pragma once
// Deploying a zone: its programs (the template "Tool\模板" copied into its directory below
// GameServer) or its database (the template "Tool\数据库" copied into MySQL's data folder),
// then its configuration files written for the installed package. Each deployment has a
// part on the operator's side (the questions, the checks) and a part that does the work,
// which the windows run on a worker thread while the page shows the copy's progress.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "deploy/database_backup_names.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_record.h"

namespace velkarn {

// The zone a deployment works on. Whether it is deployed is looked up on the disk when
// the deployment asks and again when it works, never taken from the zone list's text.
struct ZoneDeploymentTarget {
  ZoneTarget zone;           // section and directory name
  std::string databaseName;  // SqlDBName
  int databaseBackupsKept = kDefaultDatabaseBackupsKept;  // backups beyond it are listed
};

// The target of the zone of that section as the registry holds it now (FindZone); nullopt,
// with the refusal in `refusal`, when there is no such zone.
std::optional<ZoneDeploymentTarget> FindDeploymentTarget(const ServerLayout& layout, std::string_view section,
                                                         int databaseBackupsKept, OperationResult& refusal);

// What the progress tick measures: the size of the folder the copy goes to (the staged
// copy) against the source's.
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

// Every deployment first puts back what one of the same target that was cut short left
// (deploy/folder_swap.h): the zone directory or database folder as it stood before, or
// the new content once it had taken the place. Refused for an unusable name; a leftover
// that can't be deleted or put back is named in a failure.
OperationResult RecoverZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target);
OperationResult RecoverZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target);

// Checks that the zone directory is a real folder, then asks before a redeployment.
// Refused (nothing to do) when the directory is missing, unusable, a junction or link or a
// file, or the operator declines; a refusal other than the operator's is told. What a
// deployment cut short left is put back first (RecoverZoneDeployment).
OperationResult ConfirmZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                      OperationHost& host);

// Copies the program template into the staging folder (over a copy of what the zone
// directory holds when it is not deployed), writes the zone's configuration files there,
// then puts that copy in the zone directory's place and deletes the old one. Ends with
// "服务器部署完成！" when all of it was done; a failed step is told instead, and before the
// swap it leaves the zone directory as it was. A zone directory that has become a
// junction, link or file since the questions is refused with nothing written.
OperationResult RunZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                  ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch);

// Asks the two questions of a database redeployment, one after the other, when the
// database folder is a real folder. Refused when the operator declines, the database name
// names no folder of its own, or a junction, link or file stands where the folder belongs
// (told). A missing folder is made by the deployment. What a deployment cut short left
// is put back first (RecoverZoneDatabaseDeployment).
OperationResult ConfirmZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                              OperationHost& host);

// Backs the database folder up when it is deployed (a backup that can't be made stops the
// redeployment with nothing changed), copies the database template into the staging folder
// beside MySQL's data folder, puts it in the database folder's place and deletes the old
// one, then writes the zone's configuration files; ends with "数据库部署完成！". A junction,
// link or file where the folder belongs is refused with nothing written.
OperationResult RunZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                          ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch);

// Copies the database template for every zone of DirSet.ini, in file order, whose database
// folder is missing, each through the staging folder; existing folders are left alone and
// no configuration is written. A junction, link or file where a database folder belongs
// counts as present: it is skipped, never written through, and each skip is a line. Ends
// with "操作完成", followed by the skips' lines when there were any.
OperationResult DeployAllZoneDatabases(const ServerLayout& layout, OperationHost& host);

}  // namespace velkarn
