// The zone service's boot and looks when its settings ask for what can't be done: settings
// it can't read, a zone the registry doesn't list, a zone whose Dir leaves GameServer, a
// zone whose programs are missing. Each is noted once, the other zones go on, and nothing
// is deleted.

#include "process/zone_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "zones/zone_rules.h"

namespace velkarn {
namespace {

using testing::ReadFixtureFile;
using testing::WriteFixtureFile;

// A manager that never asks the service to stop.
class RunningControl final : public platform::ServiceControl {
 public:
  // Each wait sleeps its full time and then reports no stop, so the service's waits take real time
  // but never end early; StopRequested likewise always answers false.
  bool WaitForStop(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return false;
  }
  bool StopRequested() const override { return false; }
};

// Joins the notes one per line with no trailing newline, each as section, then " ! " for a problem
// or " - " otherwise, then the text; an empty vector gives "", and a note with an empty section
// starts with the marker itself.
std::string Shown(const std::vector<ServiceNote>& notes) {
  std::string text;
  for (const ServiceNote& note : notes) {
    text += (text.empty() ? "" : "\n") + note.section + (note.problem ? " ! " : " - ") + note.text;
  }
  return text;
}

// The settings file doesn't exist yet when the service is built and booted.
TEST(ZoneService, SettingsItCantReadAreNotedOnceAndFollowedOnceTheyAppear) {
  testing::ScratchDirectory scratch("zone-service-settings");
  const std::string settingsPath = scratch / "VelkarnSettings.ini";
  RunningControl control;
  ZoneService service(settingsPath, control);

  // The boot's note has no section, so its line starts directly with " ! ".
  EXPECT_EQ(Shown(service.Boot()), " ! 无法读取设置文件" + settingsPath + "，服务等设置文件可读后再继续");
  // A second look while the settings are still unreadable adds nothing.
  EXPECT_EQ(Shown(service.Look()), "") << "the same reason is noted once";
  EXPECT_FALSE(FileExists(settingsPath)) << "the service wrote a settings file of its own";

  // Once readable settings with WatchedZones=1 appear, the next look notes nothing and the watch
  // lock is held.
  WriteFixtureFile(settingsPath, "[Settings]\r\nServerRoot=" + (scratch / "VARazore") + "\r\nWatchedZones=1\r\n");
  EXPECT_EQ(Shown(service.Look()), "");
  EXPECT_TRUE(service.HoldsWatchLock());
}

// Zone 1's Dir climbs out of GameServer; zone 2's folder exists but holds only kept.txt, none of
// its programs.
TEST(ZoneService, ZonesThatCantStartAreNotedAndTheOthersStillTriedInOrderWithNothingDeleted) {
  testing::ScratchDirectory scratch("zone-service-boot");
  const std::string root = scratch / "VARazore";
  const std::string registry =
      "[1]\r\nDir=..\r\nAccServer=" + root + "\\GameServer\\1区\\ACCServer\\AccountServer.exe\r\n"
      "[2]\r\nDir=2区\r\nAccPort=7002\r\nSqlDBPort=3306\r\nAccServer=" + root +
      "\\GameServer\\2区\\ACCServer\\AccountServer.exe\r\nMsgServer=" + root +
      "\\GameServer\\2区\\Gameserver\\MsgServer.exe\r\nNpcServer=" + root +
      "\\GameServer\\2区\\Gameserver\\Npcserver.exe\r\n";
  // The empty suffix makes the root folder itself.
  for (const char* folder : {"", "\\config", "\\GameServer", "\\GameServer\\2区"}) {
    testing::MakeFixtureDirectory(root + folder);
  }
  WriteFixtureFile(root + "\\config\\DirSet.ini", registry);
  WriteFixtureFile(root + "\\GameServer\\2区\\kept.txt", "zone 2's file");
  const std::string settingsPath = scratch / "VelkarnSettings.ini";
  // AutoStartMySql=2 is outside 0 and 1, and AutoStartZones names 9 (not in the registry), 1
  // (unsafe Dir) and 2 (missing programs), in that order.
  const std::string settings = "[Settings]\r\nServerRoot=" + root + "\r\nMySqlDir=" + (scratch / "MySQL") +
                               "\r\nAutoStartMySql=2\r\nAutoStartZones=9,1,2\r\nZoneReadySeconds=1\r\n";
  WriteFixtureFile(settingsPath, settings);
  RunningControl control;
  ZoneService service(settingsPath, control);

  // Four notes in all: the MySQL setting first, then one per zone in AutoStartZones order.
  const std::vector<ServiceNote> notes = service.Boot();
  ASSERT_EQ(notes.size(), 4u) << Shown(notes);
  EXPECT_EQ(Shown({notes[0], notes[1], notes[2]}),
            " ! AutoStartMySql=2 不是0或1，未启动MySQL\n"
            "9 ! AutoStartZones中的9区不在区列表中，未启动\n"
            "1 ! 1区未启动：" + std::string(kUnsafeDirMessage));
  EXPECT_EQ(notes[3].section, "2");
  EXPECT_TRUE(notes[3].problem);
  // Only the start of zone 2's reason is pinned; the rest is left unchecked.
  EXPECT_TRUE(notes[3].text.starts_with("2区未启动：")) << notes[3].text;

  // The registry, zone 2's own file and the settings are all read back byte for byte after the
  // boot.
  EXPECT_EQ(ReadFixtureFile(root + "\\config\\DirSet.ini"), registry);
  EXPECT_EQ(ReadFixtureFile(root + "\\GameServer\\2区\\kept.txt"), "zone 2's file");
  EXPECT_EQ(ReadFixtureFile(settingsPath), settings);
}

}  // namespace
}  // namespace velkarn
