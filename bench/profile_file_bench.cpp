// Reading one key from, and writing one key into, a DirSet.ini of 1,000 zones, each as a
// ratio to reading the file's bytes once. Goals: reading <= 3x, writing <= 6x.
// For context it also prints the cost of merely replacing the file with the same bytes,
// the floor under any write that never leaves a half-written file.

#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "zone_registry_text.h"

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "util/profile_file.h"

int main() {
  const std::string folder = "D:\\velkarn-bench";
  velkarn::CreateDirectoryPath(folder);
  const std::string path = folder + "\\DirSet.ini";
  const std::string text = velkarn::bench::ZoneRegistryText(1000);
  if (!velkarn::platform::ReplaceFileBytes(path, text)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  const velkarn::ProfileFile registry(path);
  int toggle = 0;

  const double readBytes = velkarn::bench::MedianMicroseconds([&] { velkarn::platform::ReadFileBytes(path); }, 15, 20);
  const double readKey = velkarn::bench::MedianMicroseconds([&] { registry.Read("1000", "RunGateIcoIndex"); }, 15, 20);
  const double replaceFile =
      velkarn::bench::MedianMicroseconds([&] { velkarn::platform::ReplaceFileBytes(path, text); }, 15, 20);
  const double writeKey =
      velkarn::bench::MedianMicroseconds([&] { registry.Write("500", "AccPort", std::to_string(toggle++)); }, 15, 20);

  std::printf("DirSet.ini of 1000 zones, %zu bytes; reading its bytes once: %.0f us\n",
              text.size(), readBytes);
  std::printf("read one key:  %.2fx (goal <= 3)\n", readKey / readBytes);
  std::printf("write one key: %.2fx (goal <= 6)\n", writeKey / readBytes);
  std::printf("  of which replacing the file in one move costs %.2fx\n", replaceFile / readBytes);
  velkarn::RemoveDirectoryTree(folder);
  return 0;
}
