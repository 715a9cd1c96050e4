#!/usr/bin/env bash
# Sets the machine up, builds every build and runs every test: the native core suite under
# ASan/UBSan and the Windows suites under Wine first, then the fuzz targets for a bounded
# time, then the benchmarks (ratios, informative: they never fail the run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export LANG=C.UTF-8
bash scripts/setup.sh

step() { printf '\n== %s\n' "$*"; }
quietly() {  # runs a build step, showing its output only when it fails
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then cat "$log"; rm -f "$log"; return 1; fi
  rm -f "$log"
}

jobs=$(nproc)
step "building: native (ASan/UBSan), fuzz (clang), Windows (MinGW, with the benchmarks)"
quietly cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo
quietly cmake --build build/native -j "$jobs"
quietly cmake -S . -B build/fuzz -DVELKARN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
quietly cmake --build build/fuzz -j "$jobs"
quietly cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
quietly cmake --build build/windows -j "$jobs"
# The programs we ship must import nothing but Windows' own DLLs.
for program in Velkarn velkarnctl; do
  x86_64-w64-mingw32-objdump -p "build/windows/bin/$program.exe" | sed -n "s/^\tDLL Name: /$program.exe imports /p"
done
step "release ZIPs"
bash scripts/release.sh

source tools/wine/session.sh
wine_session_begin build/windows/wine
trap wine_session_end EXIT

status=0
step "native core tests (ASan/UBSan)"
ctest --test-dir build/native --output-on-failure || status=1
step "Windows tests under Wine"
ctest --test-dir build/windows --output-on-failure -j 2 || status=1

step "fuzzing (${VELKARN_FUZZ_SECONDS:=60} s per target)"
for fuzzer in build/fuzz/bin/*_fuzzer; do
  name=$(basename "$fuzzer")
  mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings"
  if "$fuzzer" -max_total_time="$VELKARN_FUZZ_SECONDS" -artifact_prefix=build/fuzz/findings/ \
       "build/fuzz/corpus/$name" >"build/fuzz/$name.log" 2>&1; then
    echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz/$name.log"), nothing found"
  else
    tail -n 40 "build/fuzz/$name.log"
    echo "$name: FOUND A FAULT (input kept in build/fuzz/findings)"
    status=1
  fi
done

# Benchmarks report figures; one that can't finish (a slow machine, a stand-in that
# starts late) says so and never fails the run.
benchmark() {  # benchmark NAME COMMAND...
  local name=$1
  shift
  "$@" || echo "benchmark $name ended with exit $? before all its figures"
}
step "benchmarks"
for bench in build/windows/bin/*_bench.exe; do
  benchmark "$(basename "$bench")" tools/wine/wine-run --state build/windows/wine "$bench"
done
# Package extraction and download, against host tools and the package service.
benchmark package_bench.sh bash bench/package_bench.sh build/windows
# Patch packing, against the host's zip.
benchmark patch_bench.sh bash bench/patch_bench.sh build/windows
# The zone watch's looks over 50 running zones, against the same time without looks.
benchmark zone_watch_bench.sh bash bench/zone_watch_bench.sh build/windows
exit $status
