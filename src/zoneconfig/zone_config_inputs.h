#pragma once
// Everything the zone configuration writers read while they run. Each call reads afresh
// (the registry file, the settings page, Config.ini, the radio buttons), so a change made
// while a writer runs is seen by the writes that follow it.

#include <string>
#include <string_view>

namespace velkarn {

class ZoneConfigInputs {
 public:
  virtual ~ZoneConfigInputs() = default;

  // A key of the current zone's registry section; the empty text when it is missing.
  virtual std::string ZoneValue(std::string_view key) = 0;
  // The current zone's directory name as the zone list shows it (not the record's).
  virtual std::string ZoneDir() = 0;
  // The settings page's fields "服务器外网IP1：" and "服务器外网IP2：".
  virtual std::string ExternalAddress1() = 0;
  virtual std::string ExternalAddress2() = 0;
  virtual std::string PackageLabel() = 0;
  // The radio buttons "改MSG端口" and "生成shell".
  virtual bool MsgPortPatchSelected() = 0;
  virtual bool ShellFilesSelected() = 0;
};

}  // namespace velkarn
