// The consistency check over 1,000 deployed zones under Wine: the registry, five
// configuration files and a 64 KiB MsgServer.exe per zone. Goal: the whole check within
// 2 s. Printed beside a baseline that only reads the same files, so the ratio shows what
// the check adds to the reading.

#include <cstdio>
#include <string>

#include "bench_timing.h"

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_consistency.h"
#include "zoneconfig/zone_consistency_reader.h"

namespace {

using namespace velkarn;

constexpr int kZones = 1000;

// Creates the folder up to the path's last backslash first, so that each zone's files can be
// written into folders that do not exist yet.
void Write(const std::string& path, const std::string& bytes) {
  CreateDirectoryPath(path.substr(0, path.rfind('\\')));
  platform::ReplaceFileBytes(path, bytes);
}

}  // namespace

int main() {
  const std::string root = "D:\\velkarn-bench-check\\VARazore";
  std::string registry;
  std::string program(64 * 1024, 'x');
  program.replace(1000, 3, std::string("\x79\x00\xBB", 3));
  for (int zone = 1; zone <= kZones; ++zone) {
    // Account ports 7 apart, so that no zone's +500 and +800 tool ports meet another port.
    const int accPort = 10000 + 7 * zone;
    // For zone 1 the ports are AccPort 10007, MsgPort 20001 and PointPort 30001. The account ports
    // with their +800 tool ports reach at most 17800, below every MsgPort.
    const std::string n = std::to_string(zone), acc = std::to_string(accPort),
                      msg = std::to_string(20000 + zone), point = std::to_string(30000 + zone);
    registry += "[" + n + "]\r\nDir=" + n + "区\r\nAccPort=" + acc + "\r\nMsgPort=" + msg + "\r\nPointPort=" + point +
                "\r\nSqlDBPort=3306\r\nSqlDBName=top" + n + "\r\n";
    const std::string folder = root + "\\GameServer\\" + n + "区";
    // Each file repeats the registry's numbers and database name for its zone, so that a correct
    // check finds nothing to report.
    Write(folder + "\\ACCServer\\config.ini", "[System]\r\nSERVER_TITLE=" + n + "区\r\nLOGINLISTENPORT=" + acc +
                                                  "\r\nMsgPort=" + msg + "\r\nPOINTLISTENPORT=" + point + "\r\n");
    Write(folder + "\\ACCServer\\account.ini",
          "[Account1]\r\nMSGPORT=" + msg + "\r\nAccountDB=top" + n + "\r\nAccountDBPort=3306\r\n");
    Write(folder + "\\Gameserver\\config.ini",
          "[GameServer]\r\nGAMESERVER_PORT=" + msg + "\r\n[Database]\r\nDB_NAME=top" + n + "\r\n");
    Write(folder + "\\Gameserver\\shell.ini", "[Database]\r\nDB_DB=top" + n + "\r\n[AccountServer]\r\nACCOUNT_PORT=" +
                                                 point + "\r\n");
    Write(folder + "\\syconfig.ini", "[服务器配置]\r\nACC端口=" + acc + "\r\n列表端口=" + std::to_string(accPort + 500) +
                                         "\r\n补包端口=" + std::to_string(accPort + 800) + "\r\n[数据库配置]\r\nmy_表=top" +
                                         n + "\r\n");
    const int port = 20000 + zone;
    // Writes the MsgPort in little-endian order into bytes 1003 to 1006. For example, zone 1's
    // 20001 (0x4E21) becomes 21 4E 00 00.
    for (int i = 0; i < 4; ++i) program[1003 + i] = static_cast<char>((port >> (8 * i)) & 0xFF);
    Write(folder + "\\Gameserver\\MsgServer.exe", program);
  }
  // The registry text is built across all zones and written once, after every zone's folder
  // exists.
  Write(root + "\\config\\DirSet.ini", registry);
  const ServerLayout layout{root, "D:\\velkarn-bench-check\\MySQL"};

  // The baseline reads the same layout's inputs without checking them, so the ratio shows only
  // what the check itself adds.
  const double readOnly = bench::MedianMicroseconds([&] { ReadZoneConsistencyInput(layout); }, 3);
  std::vector<ConsistencyFinding> found;
  const double check = bench::MedianMicroseconds([&] { found = CheckZones(layout); }, 3);
  const std::size_t findings = found.size();
  // Only the first finding is printed, but the count covers them all.
  if (findings != 0) std::printf("unexpected finding: %s\n", found.front().text.c_str());
  std::printf("consistency check of %d zones: %.0f ms (goal <= 2000 ms), %zu findings; "
              "%.2fx reading its files alone (%.0f ms)\n",
              kZones, check / 1000, findings, check / readOnly, readOnly / 1000);
  RemoveDirectoryTree("D:\\velkarn-bench-check");
  // Any finding makes the run fail, because every placed zone is consistent by construction.
  return findings == 0 ? 0 : 1;
}
