/*
 * Reads and writes zone sections of DirSet.ini. A write gathers the sixteen key/value pairs in
 * kZoneRecordKeys order and passes them to a single WriteKeys call. A removal works on the raw
 * bytes: RemoveZoneSectionText cuts the section, and the file is replaced only when something was
 * cut.
 */
#include "zones/zone_registry.h"

#include <array>
#include <utility>

#include "platform/file_system.h"
#include "util/gbk_text.h"
#include "zones/zone_section_removal.h"

namespace velkarn {

bool ZoneRegistry::WriteZoneRecord(const std::string& zoneNumber, const ZoneRecord& record) const {
  // The views point into the static key names and into `record`, which both outlive the WriteKeys
  // call.
  std::array<std::pair<std::string_view, std::string_view>, kZoneRecordKeyCount> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = {kZoneRecordKeys[i].name, record.*kZoneRecordKeys[i].field};
  }
  return file_.WriteKeys(zoneNumber, keys);
}

bool ZoneRegistry::RemoveZoneSection(const std::string& zoneNumber) const {
  const auto text = platform::ReadFileBytes(Path());
  // A missing file has no section to remove; one that exists but can't be read is a failure.
  if (!text) return !platform::QueryPathAttributes(Path());
  if (const auto removed = RemoveZoneSectionText(*text, zoneNumber)) {
    return platform::ReplaceFileBytes(Path(), *removed);
  }
  // The section was not found, so the file is left as it is and that counts as success.
  return true;
}

ZoneRecord RecordFromSnapshot(const ProfileSnapshot& registry, const std::string& section) {
  ZoneRecord record;
  // Keys missing from the section become empty text.
  for (const ZoneRecordKey& key : kZoneRecordKeys) record.*key.field = registry.Value(section, key.name);
  return record;
}

DatabaseZone ZoneOfDatabase(const ServerLayout& layout, std::string_view databaseName) {
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  for (const std::string& section : registry.SectionNames()) {
    // Only the first match in file order counts; later zones using the same database are never
    // reported.
    if (EqualsIgnoringAsciiCase(registry.Value(section, "SqlDBName"), databaseName)) {
      return {section, registry.Value(section, "SqlDBPass")};
    }
  }
  return {};
}

}  // namespace velkarn
