#pragma once
// The zone configuration writers as ordered data. A writer run walks its steps in order:
// each profile write resolves its value (see step_resolution.h) right before the key is
// written, so every value is read at the moment of writing. Paths are relative to the
// zone directory <ServerRoot>\GameServer\<Dir>, begin with "\" and keep the letter case
// the server programs expect ("ACCServer", "Gameserver").

#include <span>
#include <string_view>
#include <variant>

#include "zoneconfig/package_label.h"

namespace velkarn {

// Where a written value comes from.
struct FromZoneKey {  // a key of the current zone's registry section
  std::string_view key;
  bool operator==(const FromZoneKey&) const = default;
};
struct FromZoneDir {  // the current zone's Dir
  bool operator==(const FromZoneDir&) const = default;
};
struct FromExternalAddress1 {
  bool operator==(const FromExternalAddress1&) const = default;
};
struct FromExternalAddress2 {
  bool operator==(const FromExternalAddress2&) const = default;
};
struct FromLiteral {
  std::string_view text;
  bool operator==(const FromLiteral&) const = default;
};
struct FromAccPortPlus {  // AccPort as an integer plus `addend`, as decimal text
  int addend = 0;
  bool operator==(const FromAccPortPlus&) const = default;
};
struct FromAccountIpRule {  // loopback or external address 1, by the package label
  bool operator==(const FromAccountIpRule&) const = default;
};
using ValueSource = std::variant<FromZoneKey, FromZoneDir, FromExternalAddress1,
                                 FromExternalAddress2, FromLiteral, FromAccPortPlus,
                                 FromAccountIpRule>;

// One key of a profile (INI) file, written with profile semantics.
struct ProfileWriteStep {
  std::string_view file;
  std::string_view section;
  std::string_view key;
  ValueSource value;
};

// gameserver.cfg replaced as a whole by its one line (see gameserver_cfg.h).
struct GameServerCfgStep {
  std::string_view file;
};

// A pause during which the window keeps handling its events.
struct PauseStep {
  int milliseconds = 0;
};

enum class ZoneConfigCall { PatchMsgServerPort, WriteShellFiles, AssignZoneIcon };
enum class CallCondition { Always, MsgPortPatchSelected, ShellFilesSelected, PackageLabelHas345 };

// One of the post-processing operations, run when its condition holds at that moment.
struct CallStep {
  ZoneConfigCall call;
  CallCondition condition;
};

using ZoneConfigStep = std::variant<ProfileWriteStep, GameServerCfgStep, PauseStep, CallStep>;

// WriteZoneConfig: packages 345 and 898, and the zone editor after a change.
std::span<const ZoneConfigStep> ClassicWriterSteps();
// WriteZoneConfigExtended: packages 1640, 1643 and 1655; adds syconfig.ini and never
// patches MsgServer.exe.
std::span<const ZoneConfigStep> ExtendedWriterSteps();
// The steps of the chosen writer; none for ZoneConfigWriter::None.
std::span<const ZoneConfigStep> WriterSteps(ZoneConfigWriter writer);

}  // namespace velkarn
