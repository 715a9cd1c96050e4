#pragma once
// The checks a zone passes before it is saved, and the proposal of the next zone: rules
// over the record and the listed zones only, without files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zones/zone_listing.h"
#include "zones/zone_record.h"

namespace velkarn {

// The message for the first empty required field, in the order the editor tests them:
// server name, ACC port, MSG port, internal port, zone number, directory.
std::optional<std::string> MissingFieldMessage(const ZoneRecord& record, std::string_view zoneNumber);

// The message for an unusable directory name (see ZoneDirectoryPath).
inline constexpr const char* kUnsafeDirMessage =
    "区服目录只能是GameServer下的一个文件夹名，不能含有\\、/、:，不能以.或空格结尾，也不能是.或..";

// The first clash of a new zone with a listed one, row by row: ACC port, MSG port, zone
// number, directory, each compared as text.
std::optional<std::string> DuplicateMessage(const std::vector<ZoneRow>& rows, const ZoneRecord& record,
                                            std::string_view zoneNumber);

// What "一键" proposes after the listed zones: the next zone number, its directory and
// database names, and ports one above the last row's (read by the leading-integer rule).
struct ZoneProposal {
  std::string zoneNumber;
  std::string dir;
  std::string accPort;
  std::string msgPort;
  std::string pointPort;
  std::string sqlDbName;
};
ZoneProposal ProposeNextZone(const std::vector<ZoneRow>& rows);

// The three program paths of a zone directory below the server root.
struct ZoneProgramPaths {
  std::string accServer;
  std::string msgServer;
  std::string npcServer;
};
ZoneProgramPaths ZoneProgramPathsFor(std::string_view serverRoot, std::string_view dir);

}  // namespace velkarn
