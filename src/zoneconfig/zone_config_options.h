#pragma once
// What the operator chose for a configuration write beyond the zone itself: the two
// external addresses the files announce and whether the MSG port patch and the shell
// files are made. The windows take them from the settings page and the zone list's radio
// buttons when an operation starts, the command line from the saved settings; tests may
// give other values at each read.

#include <string>

namespace velkarn {

class ZoneConfigOptions {
 public:
  virtual ~ZoneConfigOptions() = default;
  virtual std::string ExternalAddress1() = 0;
  virtual std::string ExternalAddress2() = 0;
  virtual bool MsgPortPatchSelected() = 0;
  virtual bool ShellFilesSelected() = 0;
};

// Options fixed when the write starts.
class FixedZoneConfigOptions final : public ZoneConfigOptions {
 public:
  FixedZoneConfigOptions(std::string address1, std::string address2, bool msgPortPatch, bool shellFiles)
      : address1_(std::move(address1)),
        address2_(std::move(address2)),
        msgPortPatch_(msgPortPatch),
        shellFiles_(shellFiles) {}

  std::string ExternalAddress1() override { return address1_; }
  std::string ExternalAddress2() override { return address2_; }
  bool MsgPortPatchSelected() override { return msgPortPatch_; }
  bool ShellFilesSelected() override { return shellFiles_; }

 private:
  std::string address1_;
  std::string address2_;
  bool msgPortPatch_;
  bool shellFiles_;
};

}  // namespace velkarn
