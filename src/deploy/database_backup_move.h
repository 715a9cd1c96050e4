#pragma once
// Backups that earlier versions kept in <MySqlDir>\backup, inside the folder "重装MySql"
// deletes, moved into the backup folder in effect (deploy/database_backup_folder.h). A
// folder is renamed when both lie on one volume, otherwise copied and then deleted through
// the deletion guard. A name already taken in the backup folder keeps both: the moved one
// takes its next free name. Links are left alone, the old folder itself too when it is one:
// deleting a link never touches what it points to.

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

struct MovedDatabaseBackups {
  OperationResult result;
  int moved = 0;  // folders and files now in the backup folder
};

// Moves every folder and file of <MySqlDir>\backup into the backup folder, then removes
// the old folder once it is empty. Nothing is done when the old folder is missing or the
// backup folder lies within it. What was moved is one progress line; a failure stops at
// the entry that failed (those before it are moved, it and the rest stay) and is given
// back untold, for callers that tell it in their own words.
MovedDatabaseBackups MoveOldDatabaseBackups(const ServerLayout& layout, OperationHost& host);

}  // namespace velkarn
