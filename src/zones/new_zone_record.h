#pragma once
// What a new zone starts with, before the operator or the auto-fill changes anything: the
// zone editor's boxes in add mode, and velkarnctl's "zones add".

#include <string>

#include "zones/zone_record.h"

namespace velkarn {

// Server name "魔域", MySQL at 127.0.0.1:3306 as user "test" with the console's default
// database password, database "top1", monitoring on, the second line off; the rest empty.
ZoneRecord NewZoneRecord(std::string defaultDatabasePassword);

}  // namespace velkarn
