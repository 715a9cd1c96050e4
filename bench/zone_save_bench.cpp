// Saving one zone in the middle of a DirSet.ini of 1,000 zones: "before", the sixteen keys
// written one at a time (sixteen replaces of the file), and "after", WriteZoneRecord (one
// replace). Each is printed as a ratio to reading the file's bytes once; they are timed in
// interleaved rounds, and the medians of the rounds are compared, so a slow stretch of the
// machine weighs on all of them alike. For context it also prints the cost of replacing
// the file with the same bytes, flush included: the floor under any save.

#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "zone_registry_text.h"

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "util/profile_file.h"
#include "zones/zone_registry.h"

namespace {

using velkarn::ZoneRecord;

ZoneRecord SavedZone(int variant) {
  const std::string zone = "D:\\VARazore\\GameServer\\500区";
  const std::string tag = std::to_string(variant);
  return ZoneRecord{
      .serverName = "魔域500",
      .dir = "500区",
      .accPort = std::to_string(7500 + variant),
      .msgPort = std::to_string(10028 + variant),
      .pointPort = "6500",
      .sqlDbIp = "127.0.0.1",
      .sqlDbPort = "3306",
      .sqlDbUser = "test",
      .sqlDbPass = "vjrx" + tag,
      .sqlDbName = "top500",
      .accServer = zone + "\\ACCServer\\AccountServer.exe",
      .msgServer = zone + "\\Gameserver\\MsgServer.exe",
      .npcServer = zone + "\\Gameserver\\NpcServer.exe",
      .appMonitor = "1",
      .enabledDouble = tag,
      .runGateIcoIndex = "500",
  };
}

// The save as the zone editor did it before: one write, and one replace, per key.
void SaveKeyByKey(const velkarn::ProfileFile& file, const ZoneRecord& record) {
  for (const auto& key : velkarn::kZoneRecordKeys) file.Write("500", key.name, record.*key.field);
}

}  // namespace

int main() {
  using namespace velkarn;
  const std::string root = "D:\\velkarn-bench-save";
  const std::string config = root + "\\config";
  CreateDirectoryPath(config);
  const std::string text = bench::ZoneRegistryText(1000);
  const ZoneRegistry registry(ServerLayout{root, root + "\\MySQL"});
  const ProfileFile file(registry.Path());

  // Both ways must leave the same bytes, or the comparison means nothing.
  const std::string keyByKeyPath = config + "\\KeyByKey.ini";
  platform::ReplaceFileBytes(keyByKeyPath, text);
  SaveKeyByKey(ProfileFile(keyByKeyPath), SavedZone(1));
  if (!platform::ReplaceFileBytes(registry.Path(), text) ||
      !registry.WriteZoneRecord("500", SavedZone(1)) ||
      platform::ReadFileBytes(registry.Path()) != platform::ReadFileBytes(keyByKeyPath)) {
    std::fprintf(stderr, "the two ways of saving a zone give different files\n");
    RemoveDirectoryTree(root);
    return 1;
  }

  constexpr int kRounds = 21;
  constexpr int kReadsPerRound = 20;
  std::vector<double> read, before, after, replace;
  int variant = 0;
  for (int round = 0; round < kRounds; ++round) {
    read.push_back(bench::ElapsedMicroseconds([&] {
      for (int i = 0; i < kReadsPerRound; ++i) platform::ReadFileBytes(registry.Path());
    }) / kReadsPerRound);
    before.push_back(
        bench::ElapsedMicroseconds([&] { SaveKeyByKey(file, SavedZone(++variant % 2)); }));
    after.push_back(bench::ElapsedMicroseconds(
        [&] { registry.WriteZoneRecord("500", SavedZone(++variant % 2)); }));
    replace.push_back(
        bench::ElapsedMicroseconds([&] { platform::ReplaceFileBytes(registry.Path(), text); }));
  }
  const double readOnce = bench::Median(read);
  const double keyByKey = bench::Median(before);
  const double oneReplace = bench::Median(after);
  const double floor = bench::Median(replace);
  std::printf("DirSet.ini of 1000 zones, %zu bytes, saving zone 500; "
              "medians of %d interleaved rounds\n",
              text.size(), kRounds);
  std::printf("one read of DirSet.ini:                  %.0f us\n", readOnce);
  std::printf("before, sixteen writes of one key:       %.0f us = %.2fx one read\n", keyByKey,
              keyByKey / readOnce);
  std::printf("after, WriteZoneRecord in one replace:   %.0f us = %.2fx one read\n", oneReplace,
              oneReplace / readOnce);
  std::printf("before / after:                          %.2fx\n", keyByKey / oneReplace);
  std::printf("  replacing the file with the same bytes costs %.2fx one read\n",
              floor / readOnce);
  RemoveDirectoryTree(root);
  return 0;
}
