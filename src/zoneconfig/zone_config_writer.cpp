#include "zoneconfig/zone_config_writer.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "settings/server_config.h"
#include "util/profile_file.h"
#include "zoneconfig/gameserver_cfg.h"
#include "zoneconfig/msg_port_patch.h"
#include "zoneconfig/shell_record.h"
#include "zoneconfig/step_resolution.h"
#include "zoneconfig/zone_icon.h"
#include "zones/zone_directory.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

// What one writer run reads: the registry and the package label afresh on every value,
// the operator's options through `options`.
class RunInputs final : public ZoneConfigInputs {
 public:
  RunInputs(const ServerLayout& layout, const ZoneTarget& zone, ZoneConfigOptions& options)
      : layout_(layout), zone_(zone), options_(options) {}

  std::string ZoneValue(std::string_view key) override {
    return ZoneRegistry(layout_).ReadZoneKey(zone_.section, std::string(key));
  }
  std::string ZoneDir() override { return zone_.dir; }
  std::string ExternalAddress1() override { return options_.ExternalAddress1(); }
  std::string ExternalAddress2() override { return options_.ExternalAddress2(); }
  std::string PackageLabel() override { return ReadPackageLabel(layout_); }
  bool MsgPortPatchSelected() override { return options_.MsgPortPatchSelected(); }
  bool ShellFilesSelected() override { return options_.ShellFilesSelected(); }

 private:
  const ServerLayout& layout_;
  ZoneTarget zone_;
  ZoneConfigOptions& options_;
};

// The files of one run that could not be written, each once, in the order they failed.
class FailedWrites {
 public:
  void Check(bool written, const std::string& path) {
    if (written || !seen_.insert(path).second) return;
    failures_.push_back(FileFailure("无法写入文件", path));
  }
  OperationResult Result(OperationHost& host) const {
    if (failures_.empty()) return OperationResult::Done();
    std::string text = "以下配置文件未能写入：";
    constexpr std::size_t kListed = 8;
    for (std::size_t i = 0; i < failures_.size() && i < kListed; ++i) {
      text += "\r\n" + failures_[i].path + "  " + failures_[i].systemError;
    }
    if (failures_.size() > kListed) text += "\r\n……共" + std::to_string(failures_.size()) + "个文件";
    host.Tell({text, "错误", NoticeKind::Error});
    OperationResult first = failures_.front();
    first.reason = "有" + std::to_string(failures_.size()) + "个配置文件未能写入";
    return first;
  }

 private:
  std::set<std::string> seen_;
  std::vector<OperationResult> failures_;
};

// The key writes of consecutive steps, gathered per file and put on disk with one replace
// each before any other kind of step runs and at the end of the run: a writer killed half
// way leaves every file wholly old or wholly new. Each value is still resolved at its own
// step, and the files get the bytes that key-by-key writes would give them.
class PendingProfileWrites {
 public:
  void Add(std::string path, const ProfileWriteStep& step, std::string value) {
    auto file = std::find_if(files_.begin(), files_.end(), [&](const auto& pending) { return pending.first == path; });
    if (file == files_.end()) file = files_.insert(files_.end(), {std::move(path), {}});
    file->second.push_back({std::string(step.section), std::string(step.key), std::move(value)});
  }

  void Flush(FailedWrites& failed) {
    for (const auto& [path, writes] : files_) {
      const ProfileFile file(path);
      failed.Check(file.WriteInOrder(writes), path);
    }
    files_.clear();
  }

 private:
  std::vector<std::pair<std::string, std::vector<ProfileKeyWrite>>> files_;  // in first-write order
};

void PatchMsgServerPort(const std::string& zoneDirectory, ZoneConfigInputs& inputs, FailedWrites& failed) {
  const std::string program = zoneDirectory + std::string(kMsgServerProgram);
  auto bytes = platform::ReadFileBytes(program);
  // A zone without its message server has no port to patch.
  if (bytes && PatchMsgPortBytes(*bytes, inputs.ZoneValue("MsgPort")) == MsgPortPatch::Patched) {
    failed.Check(platform::ReplaceFileBytes(program, *bytes), program);
  }
}

void WriteShellFiles(const std::string& zoneDirectory, ZoneConfigInputs& inputs, FailedWrites& failed) {
  const std::string record = ShellRecordContent(inputs);
  for (std::string_view file : kShellRecordFiles) {
    const std::string path = zoneDirectory + std::string(file);
    failed.Check(platform::ReplaceFileBytes(path, record), path);
  }
}

void AssignZoneIcon(const ServerLayout& layout, const std::string& zoneDirectory, ZoneConfigInputs& inputs,
                    FailedWrites& failed) {
  const auto icon = ZoneIconFileName(inputs.ZoneDir());
  if (!icon) return;
  // A package without the icon leaves the account server's own icon in place.
  const auto bytes = platform::ReadFileBytes(layout.serverRoot + std::string(kZoneIconFolder) + "\\" + *icon);
  if (!bytes) return;
  const std::string target = zoneDirectory + std::string(kZoneIconTarget);
  failed.Check(platform::ReplaceFileBytes(target, *bytes), target);
}

// One writer run into `zoneDirectory`, the zone's own directory or a copy of it.
OperationResult WriteZoneConfigFiles(const ServerLayout& layout, const ZoneTarget& zone, ZoneConfigWriter writer,
                                     const std::string& zoneDirectory, ZoneConfigOptions& options,
                                     OperationHost& host) {
  RunInputs inputs(layout, zone, options);
  FailedWrites failed;
  PendingProfileWrites pending;
  for (const ZoneConfigStep& step : WriterSteps(writer)) {
    if (const auto* write = std::get_if<ProfileWriteStep>(&step)) {
      pending.Add(zoneDirectory + std::string(write->file), *write, ResolveValue(write->value, inputs));
      continue;
    }
    pending.Flush(failed);
    if (const auto* cfg = std::get_if<GameServerCfgStep>(&step)) {
      const std::string path = zoneDirectory + std::string(cfg->file);
      failed.Check(platform::ReplaceFileBytes(path, GameServerCfgContent(inputs)), path);
    } else if (const auto* pause = std::get_if<PauseStep>(&step)) {
      host.Pause(pause->milliseconds);
    } else if (const auto* call = std::get_if<CallStep>(&step)) {
      if (!CallConditionHolds(call->condition, inputs)) continue;
      switch (call->call) {
        case ZoneConfigCall::PatchMsgServerPort: PatchMsgServerPort(zoneDirectory, inputs, failed); break;
        case ZoneConfigCall::WriteShellFiles: WriteShellFiles(zoneDirectory, inputs, failed); break;
        case ZoneConfigCall::AssignZoneIcon: AssignZoneIcon(layout, zoneDirectory, inputs, failed); break;
      }
    }
  }
  pending.Flush(failed);
  return failed.Result(host);
}

}  // namespace

OperationResult WriteZoneConfig(const ServerLayout& layout, const ZoneTarget& zone, ZoneConfigWriter writer,
                                ZoneConfigOptions& options, OperationHost& host) {
  if (writer == ZoneConfigWriter::None) return OperationResult::Done();
  const auto zoneDirectory = ZoneDirectoryPath(layout.serverRoot, zone.dir);
  if (!zoneDirectory) {
    return Report(host, OperationResult::Refused("区服目录名不可用，配置文件未写入：" + zone.dir));
  }
  return WriteZoneConfigFiles(layout, zone, writer, *zoneDirectory, options, host);
}

OperationResult WriteZoneConfigForPackage(const ServerLayout& layout, const ZoneTarget& zone,
                                          ZoneConfigOptions& options, OperationHost& host) {
  return WriteZoneConfig(layout, zone, WriterForPackageLabel(ReadPackageLabel(layout)), options, host);
}

OperationResult WriteZoneConfigForPackageInto(const ServerLayout& layout, const ZoneTarget& zone,
                                              const std::string& folder, ZoneConfigOptions& options,
                                              OperationHost& host) {
  const ZoneConfigWriter writer = WriterForPackageLabel(ReadPackageLabel(layout));
  if (writer == ZoneConfigWriter::None) return OperationResult::Done();
  return WriteZoneConfigFiles(layout, zone, writer, folder, options, host);
}

}  // namespace velkarn
