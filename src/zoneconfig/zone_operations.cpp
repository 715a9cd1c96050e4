/*
 * Carries out the zone editor's save and delete against the registry and the disk. SaveZone
 * refuses a request before touching anything when a field is missing, when the Dir names no folder
 * of its own, or, in add mode, when it clashes with a listed zone. It then writes the section,
 * creates the folder and, in modify mode, rewrites the configuration files. RemoveZone asks first,
 * deletes the folder, then the section. Each file failure is passed through Report to the host.
 */
#include "zoneconfig/zone_operations.h"

#include "operations/file_failure.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_writer.h"
#include "zones/zone_directory.h"
#include "zones/zone_listing.h"
#include "zones/zone_registry.h"
#include "zones/zone_rules.h"

namespace velkarn {

OperationResult SaveZone(const ServerLayout& layout, const ZoneSaveRequest& request,
                         ZoneConfigOptions& configOptions, OperationHost& host) {
  if (auto missing = MissingFieldMessage(request.record, request.zoneNumber)) {
    return Report(host, OperationResult::Refused(std::move(*missing)));
  }
  // The directory name becomes a folder below GameServer, which a later delete removes.
  const auto directory = ZoneDirectoryPath(layout.serverRoot, request.record.dir);
  // Refused before anything is written, so an unsafe name never reaches the registry or the disk.
  if (!directory) return Report(host, OperationResult::Refused(kUnsafeDirMessage));
  if (request.mode == ZoneEditorMode::Add) {
    // Only in add mode: a modified zone keeps its own ports and number, which would otherwise
    // clash with its own listed entry.
    if (auto clash = DuplicateMessage(ListZones(layout), request.record, request.zoneNumber)) {
      return Report(host, OperationResult::Refused(std::move(*clash)));
    }
  }

  ZoneRecord record = request.record;
  // Whatever was typed, RunGateIcoIndex is replaced by the zone number.
  record.runGateIcoIndex = request.zoneNumber;
  const ZoneRegistry registry(layout);
  // The section is written before the folder is made, so if creating the folder fails, the written
  // section stays.
  if (!registry.WriteZoneRecord(request.zoneNumber, record)) {
    return Report(host, FileFailure("无法写入区服注册文件", registry.Path()));
  }
  if (!DirectoryExists(*directory) && !CreateDirectoryPath(*directory)) {
    return Report(host, FileFailure("无法创建区服目录", *directory));
  }
  if (request.mode == ZoneEditorMode::Modify) {
    // Uses configDir, the Dir listed when editing began, not the Dir just saved.
    return WriteZoneConfig(layout, {request.zoneNumber, request.configDir}, ZoneConfigWriter::Classic,
                           configOptions, host);
  }
  return OperationResult::Done();
}

OperationResult RemoveZone(const ServerLayout& layout, const ZoneTarget& zone, OperationHost& host) {
  if (!host.Ask({"是否删除该服务器？", "删除服务器", QuestionKind::YesNo})) {
    // Declining is returned without Report, so the host shows nothing.
    return OperationResult::Refused("操作已取消");
  }
  // Only a name that stays one folder below GameServer is ever deleted.
  if (const auto directory = ZoneDirectoryPath(layout.serverRoot, zone.dir)) {
    if (DirectoryExists(*directory) && !RemoveDirectoryTree(*directory)) {
      return Report(host, FileFailure("无法删除区服目录", *directory));
    }
  }
  // An empty section skips the registry step, so only the folder is removed.
  if (!zone.section.empty()) {
    const ZoneRegistry registry(layout);
    if (!registry.RemoveZoneSection(zone.section)) {
      return Report(host, FileFailure("无法写入区服注册文件", registry.Path()));
    }
  }
  return OperationResult::Done();
}

}  // namespace velkarn
