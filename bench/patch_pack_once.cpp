// One packing of a folder with the patch builder's ZIP packer, run by bench/patch_bench.sh,
// which times it against Debian's zip on the host.
//   patch_pack_once.exe FOLDER ARCHIVE
// Prints "seconds=S peak_working_set=B peak_private=B" on one line; exit code 1 when the
// packing failed (its reason on standard error).

#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "process_memory.h"

#include "clienttools/patch_zip_packer.h"
#include "operations/operation_result.h"
#include "operations/silent_host.h"
#include "platform/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  using namespace velkarn;
  if (argc != 3) {
    std::fprintf(stderr, "usage: patch_pack_once.exe FOLDER ARCHIVE\n");
    return 64;
  }
  const std::string folder = platform::FromWideText(argv[1]);
  const std::string archive = platform::FromWideText(argv[2]);
  SilentHost host;
  OperationResult packed;
  const double micros = bench::ElapsedMicroseconds([&] { packed = PackFolderToZip(folder, archive, host); });
  if (!packed.IsDone()) {
    std::fprintf(stderr, "packing failed: %s\n", platform::GbkToUtf8Lossy(DescribeResult(packed)).c_str());
    return 1;
  }
  const bench::PeakMemory peak = bench::PeakMemoryOfThisProcess();
  std::printf("seconds=%.3f peak_working_set=%llu peak_private=%llu\n", micros / 1e6,
              static_cast<unsigned long long>(peak.workingSetBytes),
              static_cast<unsigned long long>(peak.privateBytes));
  return 0;
}
