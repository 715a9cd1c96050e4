#pragma once
// The zone registry <ServerRoot>\config\DirSet.ini: one section per zone, named by the
// zone number, with the sixteen keys of ZoneRecord. Nothing is cached: every call reads
// the file afresh, and writes replace it in one move.

#include <string>
#include <string_view>
#include <vector>

#include "settings/server_layout.h"
#include "util/profile_file.h"
#include "util/profile_snapshot.h"
#include "zones/zone_record.h"

namespace velkarn {

class ZoneRegistry {
 public:
  explicit ZoneRegistry(const ServerLayout& layout) : file_(layout.RegistryPath()) {}

  const std::string& Path() const { return file_.Path(); }
  std::vector<std::string> ListZoneSections() const { return file_.SectionNames(); }
  std::string ReadZoneKey(const std::string& section, const std::string& key) const {
    return file_.Read(section, key);
  }
  // The whole registry read once, for a refresh that needs every zone.
  ProfileSnapshot Snapshot() const { return ProfileSnapshot(file_.ReadBytes()); }
  // Writes the sixteen keys in the editor's order, in one replace of the file; false when
  // the file could not be written (LastSystemError tells why).
  bool WriteZoneRecord(const std::string& zoneNumber, const ZoneRecord& record) const;
  // Removes the zone's section; the rest of the file stays byte for byte. False when the
  // file could not be rewritten; a missing file or section is no failure.
  bool RemoveZoneSection(const std::string& zoneNumber) const;

 private:
  ProfileFile file_;
};

// The record of one section of a registry read once.
ZoneRecord RecordFromSnapshot(const ProfileSnapshot& registry, const std::string& section);

// The zone a recorded action on a database names: the first section, in file order, whose
// SqlDBName is `databaseName` (ASCII case ignored), with its database password, which the
// record keeps out of its line. Both empty when no zone uses the database.
struct DatabaseZone {
  std::string section;
  std::string databasePassword;
};
DatabaseZone ZoneOfDatabase(const ServerLayout& layout, std::string_view databaseName);

}  // namespace velkarn
