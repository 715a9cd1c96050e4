// One extraction of a package with ExtractZipArchive, run by bench/package_bench.sh, which
// times it against copying the extracted files and inflating the archive on the host.
//   extract_once.exe ARCHIVE TARGET
// Prints "seconds=S peak_working_set=B peak_private=B" on one line; exit code 1 when the
// extraction failed (its reason on standard error).

#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "process_memory.h"

#include "packages/zip_extraction.h"
#include "operations/operation_result.h"
#include "operations/silent_host.h"
#include "platform/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  using namespace velkarn;
  if (argc != 3) {
    std::fprintf(stderr, "usage: extract_once.exe ARCHIVE TARGET\n");
    return 64;
  }
  const std::string archive = platform::FromWideText(argv[1]);
  const std::string target = platform::FromWideText(argv[2]);
  SilentHost host;
  ZipExtraction extraction;
  const double micros =
      bench::ElapsedMicroseconds([&] { extraction = ExtractZipArchive(archive, target, host); });
  if (!extraction.result.IsDone()) {
    std::fprintf(stderr, "extraction failed: %s\n",
                 platform::GbkToUtf8Lossy(DescribeResult(extraction.result)).c_str());
    return 1;
  }
  const bench::PeakMemory peak = bench::PeakMemoryOfThisProcess();
  std::printf("seconds=%.3f peak_working_set=%llu peak_private=%llu\n", micros / 1e6,
              static_cast<unsigned long long>(peak.workingSetBytes),
              static_cast<unsigned long long>(peak.privateBytes));
  return 0;
}
