#pragma once
// What the operator chose for a configuration write beyond the zone itself: the two
// external addresses the files announce and whether the MSG port patch and the shell
// files are made. The windows read them from the settings page and the zone list's radio
// buttons at the moment each value is written; the command line gives saved values.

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
  // The values `options` gives now: what a worker takes with it, since only the window's
  // thread may read the boxes behind a window's options.
  static FixedZoneConfigOptions Snapshot(ZoneConfigOptions& options) {
    return {options.ExternalAddress1(), options.ExternalAddress2(), options.MsgPortPatchSelected(),
            options.ShellFilesSelected()};
  }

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
