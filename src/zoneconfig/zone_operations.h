#pragma once
// Adding, changing and removing a zone: the operations behind the zone editor's save and
// the zone list's "删除", and behind `velkarnctl zones`. They read the registry, never a
// list control, and tell the operator through the host what went wrong.

#include <string>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_record.h"

namespace velkarn {

enum class ZoneEditorMode { Add, Modify };

struct ZoneSaveRequest {
  ZoneEditorMode mode = ZoneEditorMode::Add;
  std::string zoneNumber;
  // As typed; RunGateIcoIndex is always written as the zone number.
  ZoneRecord record;
  // Modify: the directory whose configuration files are rewritten afterwards, the zone's
  // Dir as it was listed when the change began (not the Dir being saved).
  std::string configDir;
};

// Checks the fields (each refusal told as an "错误" box), and in add mode the clashes with
// the registered zones; writes the zone's section in one replace, creates its directory
// when missing and, in modify mode, rewrites its configuration files with the classic
// writer and `configOptions`. Tells nothing when done: the front end refreshes and says so.
OperationResult SaveZone(const ServerLayout& layout, const ZoneSaveRequest& request,
                         ZoneConfigOptions& configOptions, OperationHost& host);

// Asks "是否删除该服务器？"; on Yes removes the zone's directory (only a name that stays one
// folder below GameServer) and then its section. Declining is a refusal that tells
// nothing. Tells nothing when done.
OperationResult RemoveZone(const ServerLayout& layout, const ZoneTarget& zone, OperationHost& host);

}  // namespace velkarn
