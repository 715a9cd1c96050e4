// Reading one key from, and writing one key into, a DirSet.ini of 1,000 zones, each as a
// ratio to reading the file's bytes once. Goals: reading <= 3x, writing <= 6x.
// For context it also prints the cost of merely replacing the file with the same bytes,
// the floor under any write that never leaves a half-written file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "util/profile_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median of several timed rounds, in microseconds per call.
double MedianMicroseconds(const std::function<void()>& action, int callsPerRound) {
  constexpr int kRounds = 15;
  double rounds[kRounds];
  for (double& round : rounds) {
    const auto start = Clock::now();
    for (int i = 0; i < callsPerRound; ++i) action();
    round = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / callsPerRound;
  }
  std::sort(rounds, rounds + kRounds);
  return rounds[kRounds / 2];
}

std::string ZoneRegistryText(int zones) {
  std::string text;
  for (int zone = 1; zone <= zones; ++zone) {
    const std::string n = std::to_string(zone);
    text += "[" + n + "]\r\nServerName=魔域" + n + "\r\nDir=" + n + "区\r\nAccPort=" +
            std::to_string(7000 + zone) + "\r\nMsgPort=" + std::to_string(9528 + zone) +
            "\r\nPointPort=" + std::to_string(6000 + zone) +
            "\r\nSqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBPass=vjrx\r\n"
            "SqlDBName=top" + n + "\r\nAccServer=D:\\VARazore\\GameServer\\" + n +
            "区\\ACCServer\\AccountServer.exe\r\nMsgServer=D:\\VARazore\\GameServer\\" + n +
            "区\\Gameserver\\MsgServer.exe\r\nNpcServer=D:\\VARazore\\GameServer\\" + n +
            "区\\Gameserver\\NpcServer.exe\r\nAppMonitor=1\r\nEnabledDouble=0\r\nRunGateIcoIndex=" +
            n + "\r\n";
  }
  return text;
}

}  // namespace

int main() {
  const std::string folder = "D:\\velkarn-bench";
  velkarn::CreateDirectoryPath(folder);
  const std::string path = folder + "\\DirSet.ini";
  const std::string text = ZoneRegistryText(1000);
  if (!velkarn::platform::ReplaceFileBytes(path, text)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  const velkarn::ProfileFile registry(path);
  int toggle = 0;

  const double readBytes = MedianMicroseconds([&] { velkarn::platform::ReadFileBytes(path); }, 20);
  const double readKey = MedianMicroseconds([&] { registry.Read("1000", "RunGateIcoIndex"); }, 20);
  const double replaceFile =
      MedianMicroseconds([&] { velkarn::platform::ReplaceFileBytes(path, text); }, 20);
  const double writeKey =
      MedianMicroseconds([&] { registry.Write("500", "AccPort", std::to_string(toggle++)); }, 20);

  std::printf("DirSet.ini of 1000 zones, %zu bytes; reading its bytes once: %.0f us\n",
              text.size(), readBytes);
  std::printf("read one key:  %.2fx (goal <= 3)\n", readKey / readBytes);
  std::printf("write one key: %.2fx (goal <= 6)\n", writeKey / readBytes);
  std::printf("  of which replacing the file in one move costs %.2fx\n", replaceFile / readBytes);
  velkarn::RemoveDirectoryTree(folder);
  return 0;
}
