/*
 * Gathers everything the consistency check compares, straight from disk. Each registry row from
 * ListZones becomes a snapshot carrying its section and record, whether its folder exists, the
 * text of each checked configuration file found there and the port read from its MsgServer
 * program. The folder names below GameServer are listed last, without the staging folder.
 * CheckZones runs this read and hands the result to CheckZoneConsistency.
 */
#include "zoneconfig/zone_consistency_reader.h"

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "zoneconfig/msg_port_patch.h"
#include "zones/zone_directory.h"
#include "zones/zone_listing.h"

namespace velkarn {

ZoneConsistencyInput ReadZoneConsistencyInput(const ServerLayout& layout) {
  ZoneConsistencyInput input;
  const std::vector<std::string_view> files = CheckedConfigFiles();
  for (ZoneRow& row : ListZones(layout)) {
    ZoneSnapshot zone{std::move(row.section), std::move(row.record)};
    // A Dir that leaves the zones' folder names no folder of the zone's own.
    const auto folder = ZoneDirectoryPath(layout.serverRoot, zone.record.dir);
    // A Dir that ZoneDirectoryPath refuses counts as a missing folder, so nothing is read for that
    // zone.
    zone.folderExists = folder && DirectoryExists(*folder);
    if (zone.folderExists) {
      for (std::string_view file : files) {
        // A file that is absent or can't be read is left out of the map rather than stored as
        // empty text.
        if (auto text = platform::ReadFileBytes(*folder + std::string(file))) {
          zone.configFiles.emplace(std::string(file), std::move(*text));
        }
      }
      if (const auto program = platform::ReadFileBytes(*folder + std::string(kMsgServerProgram))) {
        // msgServerPort stays nullopt when the program file can't be read.
        zone.msgServerPort = ReadMsgPortBytes(*program);
      }
    }
    input.zones.push_back(std::move(zone));
  }
  // ZoneFolderNames removes the staging folder, so it is never reported as an unregistered folder.
  input.zoneFolders = ZoneFolderNames(SubdirectoryNames(layout.GameServerFolder()));
  return input;
}

std::vector<ConsistencyFinding> CheckZones(const ServerLayout& layout) {
  const ZoneConsistencyInput input = ReadZoneConsistencyInput(layout);
  return CheckZoneConsistency(input.zones, input.zoneFolders);
}

}  // namespace velkarn
