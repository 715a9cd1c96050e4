#include "zoneconfig/zone_config_writer.h"

#include "platform/file_system.h"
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

// What one writer run reads. The zone is fixed when the run starts, so a right click on
// another zone while a deployment writes can't send the remaining writes elsewhere.
class RunInputs final : public ZoneConfigInputs {
 public:
  RunInputs(Console& console, ZoneListPage& zoneList, SettingsPage& settingsPage)
      : console_(console),
        zoneList_(zoneList),
        settingsPage_(settingsPage),
        section_(zoneList.Current().sectionName),
        dir_(zoneList.Current().dir) {}

  std::string ZoneValue(std::string_view key) override {
    return ZoneRegistry(console_.settings.serverRoot).ReadZoneKey(section_, std::string(key));
  }
  std::string ZoneDir() override { return dir_; }
  std::string ExternalAddress1() override { return settingsPage_.address1.Text(); }
  std::string ExternalAddress2() override { return settingsPage_.address2.Text(); }
  std::string PackageLabel() override { return zoneList_.PackageLabel(); }
  bool MsgPortPatchSelected() override { return zoneList_.msgPortPatch.Checked(); }
  bool ShellFilesSelected() override { return zoneList_.shellFiles.Checked(); }

 private:
  Console& console_;
  ZoneListPage& zoneList_;
  SettingsPage& settingsPage_;
  std::string section_;
  std::string dir_;
};

void PatchMsgServerPort(const std::string& zoneDirectory, ZoneConfigInputs& inputs) {
  const std::string program = zoneDirectory + std::string(kMsgServerProgram);
  auto bytes = platform::ReadFileBytes(program);
  if (bytes && PatchMsgPortBytes(*bytes, inputs.ZoneValue("MsgPort")) == MsgPortPatch::Patched) {
    platform::ReplaceFileBytes(program, *bytes);
  }
}

void WriteShellFiles(const std::string& zoneDirectory, ZoneConfigInputs& inputs) {
  const std::string record = ShellRecordContent(inputs);
  for (std::string_view file : kShellRecordFiles) {
    platform::ReplaceFileBytes(zoneDirectory + std::string(file), record);
  }
}

void AssignZoneIcon(const std::string& serverRoot, const std::string& zoneDirectory,
                    ZoneConfigInputs& inputs) {
  const auto icon = ZoneIconFileName(inputs.ZoneDir());
  if (!icon) return;
  const auto bytes =
      platform::ReadFileBytes(serverRoot + std::string(kZoneIconFolder) + "\\" + *icon);
  if (bytes) platform::ReplaceFileBytes(zoneDirectory + std::string(kZoneIconTarget), *bytes);
}

}  // namespace

void ZoneConfigWriterRunner::WriteZoneConfig() { Run(ZoneConfigWriter::Classic); }

void ZoneConfigWriterRunner::WriteZoneConfigExtended() { Run(ZoneConfigWriter::Extended); }

void ZoneConfigWriterRunner::WriteZoneConfigForPackage() {
  Run(WriterForPackageLabel(zoneList_.PackageLabel()));
}

void ZoneConfigWriterRunner::Run(ZoneConfigWriter writer) {
  RunInputs inputs(console_, zoneList_, settingsPage_);
  const std::string& serverRoot = console_.settings.serverRoot;
  // A directory name that leaves GameServer gets nothing written.
  const auto zoneDirectory = ZoneDirectoryPath(serverRoot, inputs.ZoneDir());
  if (!zoneDirectory) return;
  for (const ZoneConfigStep& step : WriterSteps(writer)) {
    if (const auto* write = std::get_if<ProfileWriteStep>(&step)) {
      ProfileFile(*zoneDirectory + std::string(write->file))
          .Write(write->section, write->key, ResolveValue(write->value, inputs));
    } else if (const auto* cfg = std::get_if<GameServerCfgStep>(&step)) {
      platform::ReplaceFileBytes(*zoneDirectory + std::string(cfg->file), GameServerCfgContent(inputs));
    } else if (const auto* pause = std::get_if<PauseStep>(&step)) {
      console_.windows.Pause(pause->milliseconds);
    } else if (const auto* call = std::get_if<CallStep>(&step)) {
      if (!CallConditionHolds(call->condition, inputs)) continue;
      switch (call->call) {
        case ZoneConfigCall::PatchMsgServerPort: PatchMsgServerPort(*zoneDirectory, inputs); break;
        case ZoneConfigCall::WriteShellFiles: WriteShellFiles(*zoneDirectory, inputs); break;
        case ZoneConfigCall::AssignZoneIcon: AssignZoneIcon(serverRoot, *zoneDirectory, inputs); break;
      }
    }
  }
}

}  // namespace velkarn
