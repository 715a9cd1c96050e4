#pragma once
// Reinstalling the shared MySQL server from the installed package's MYSQL.dat.

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

// Stops MySQL, deletes the MySQL folder (only a real folder strictly below a drive root
// that doesn't hold the server root), unpacks MYSQL.dat into "D:\" and starts MySQL again,
// with its lines in the notes box (host.ShowNotes). The database backups survive it:
// refused while the backup folder lies within the MySQL folder, and before anything is stopped or deleted
// the backups earlier versions left in <MySqlDir>\backup are moved into the backup folder
// (a failed move ends the reinstallation with nothing deleted). The notes name the zone
// databases the deletion takes with it. A deletion that is refused or fails is told, and
// the steps after it still run.
OperationResult ReinstallMySql(const ServerLayout& layout, OperationHost& host);


}  // namespace velkarn
