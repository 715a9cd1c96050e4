#!/usr/bin/env bash
# The package benchmarks: extraction and download, each as a ratio to a baseline measured
# in the same run, in interleaved rounds (medians), so a slow stretch of the machine weighs
# on both sides alike. Prints figures only; it never fails on timing.
#   Extraction of a 200 MiB package of 2,000 files with ExtractZipArchive (extract_once.exe),
#   against copying the extracted tree under Wine (xcopy) plus inflating the archive on the
#   host (unzip -p); native unzip -q for reference. Wall times, program starts included on
#   both sides. Peak memory of a 50 MiB and the 200 MiB package.
#   Download of 100 MiB from the package service over loopback with DownloadFile
#   (download_once.exe), against a bare WinINet loop of 10240-byte reads in the same prefix;
#   native curl for reference. Times taken inside the programs; curl's from outside.
# Usage: package_bench.sh [BUILD_DIR]   (default build/windows; its wine state is used)
# The test data is made once into BUILD_DIR/bench-data and kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
state="$build/wine"
data="$build/bench-data"
drive_d="$state/drive-d"
scratch_name=velkarn-bench-packages
scratch="$drive_d/$scratch_name"
extraction_rounds=3
download_rounds=5
export LANG=${LANG:-C.UTF-8}

source "$root/bench/bench_support.sh"

service_pid=""
session_here=""
cleanup() {
  [[ -z $service_pid ]] || { kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; }
  rm -rf "$scratch" "$data/unzip-out"
  [[ -z $session_here ]] || wine_session_end
}
trap cleanup EXIT

# One display and one warm wineserver: the caller's (scripts/test.sh), or our own.
source "$root/tools/wine/session.sh"
if [[ -z ${DISPLAY:-} ]]; then
  session_here=1
  wine_session_begin "$state" || true  # a server that is already running serves as well
fi

mkdir -p "$data"
make_package() {  # NAME MEGABYTES FILES
  local zip="$data/$1.zip"
  if [[ ! -f $zip || $root/bench/make_bench_package.py -nt $zip ]]; then
    python3 "$root/bench/make_bench_package.py" "$zip" "$2" "$3"
  fi
}
make_package package-200m 200 2000
make_package package-50m 50 500  # the same shape, a quarter of the size
download_file="$data/serve/download-100m.bin"
if [[ ! -f $download_file ]]; then
  mkdir -p "$data/serve"
  head -c $((100 << 20)) /dev/urandom >"$download_file.part"
  mv "$download_file.part" "$download_file"
fi
bin="$build/bin"
rm -rf "$scratch" "$data/unzip-out"
mkdir -p "$scratch"
run_wine cmd /c exit  # starts the server when the caller has none

# ---- extraction
extract() {  # ARCHIVE: prints extract_once's line
  run_wine "$bin/extract_once.exe" "$(windows_path "$1")" "D:\\$scratch_name\\out"
}
file_bytes() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

small_line=$(extract "$data/package-50m.zip")
rm -rf "$scratch/out"

package="$data/package-200m.zip"
cat "$package" >/dev/null  # read from the page cache in every round, by both sides
declared=$(unzip -l "$package" | awk 'END { print $1 }')
ours=() xcopy=() inflate=() unzip_q=()
for ((round = 0; round < extraction_rounds; round++)); do
  start=$(now)
  large_line=$(extract "$package")
  ours+=("$(seconds_since "$start")")
  if [[ $(file_bytes "$scratch/out") != "$declared" ]]; then
    echo "package benchmark: the extracted files don't hold the archive's $declared bytes" >&2
    exit 1
  fi
  start=$(now)
  run_wine cmd /c xcopy /E /I /Q "D:\\$scratch_name\\out" "D:\\$scratch_name\\copy" >/dev/null
  xcopy+=("$(seconds_since "$start")")
  rm -rf "$scratch/out" "$scratch/copy"
  start=$(now)
  unzip -p "$package" >/dev/null
  inflate+=("$(seconds_since "$start")")
  start=$(now)
  unzip -q "$package" -d "$data/unzip-out"
  unzip_q+=("$(seconds_since "$start")")
  rm -rf "$data/unzip-out"
done
ours_s=$(median "${ours[@]}")
xcopy_s=$(median "${xcopy[@]}")
inflate_s=$(median "${inflate[@]}")
unzip_s=$(median "${unzip_q[@]}")
baseline_s=$(awk -v a="$xcopy_s" -v b="$inflate_s" 'BEGIN { printf "%.3f", a + b }')
echo "Package extraction: 200 MiB in 2000 files, a $(megabytes "$(stat -c %s "$package")") archive;" \
     "medians of $extraction_rounds interleaved rounds, wall times"
printf '  ExtractZipArchive under Wine:            %6.2f s\n' "$ours_s"
printf '  baseline: xcopy of the files under Wine  %6.2f s + unzip -p on the host %.2f s = %.2f s\n' \
       "$xcopy_s" "$inflate_s" "$baseline_s"
printf '  ExtractZipArchive / baseline:            %6.2fx  (goal: at most 1.2x)\n' "$(ratio "$ours_s" "$baseline_s")"
printf '  ExtractZipArchive / native unzip -q:     %6.2fx  (unzip -q %.2f s)\n' \
       "$(ratio "$ours_s" "$unzip_s")" "$unzip_s"
printf '  peak working set: %s with the 50 MiB package, %s with the 200 MiB one' \
       "$(megabytes "$(field peak_working_set "$small_line")")" \
       "$(megabytes "$(field peak_working_set "$large_line")")"
printf ' (private bytes %s, %s)\n' "$(megabytes "$(field peak_private "$small_line")")" \
       "$(megabytes "$(field peak_private "$large_line")")"

# ---- download
port_file="$data/service-port"
rm -f "$port_file"
python3 "$root/tools/package-service/package_service.py" --root "$data/serve" --port 0 \
  --port-file "$port_file" >/dev/null 2>&1 &
service_pid=$!
for _ in {1..100}; do
  [[ -s $port_file ]] && break
  sleep 0.1
done
address="http://127.0.0.1:$(cat "$port_file")/$(basename "$download_file")"
size=$(stat -c %s "$download_file")

bare=() product=() curl_s=()
for ((round = 0; round < download_rounds; round++)); do
  bare_line=$(run_wine "$bin/download_once.exe" bare "$address")
  bare+=("$(field seconds "$bare_line")")
  if [[ $(field bytes "$bare_line") != "$size" ]]; then
    echo "package benchmark: the bare loop read $(field bytes "$bare_line") of $size bytes" >&2
    exit 1
  fi
  product_line=$(run_wine "$bin/download_once.exe" product "$address" "D:\\$scratch_name\\download.zip")
  product+=("$(field seconds "$product_line")")
  if [[ $(stat -c %s "$scratch/download.zip") != "$size" ]]; then
    echo "package benchmark: DownloadFile saved $(stat -c %s "$scratch/download.zip") of $size bytes" >&2
    exit 1
  fi
  rm -f "$scratch/download.zip"
  start=$(now)
  curl -sf -o /dev/null "$address"
  curl_s+=("$(seconds_since "$start")")
done
throughput() { awk -v s="$1" -v b="$size" 'BEGIN { printf "%.0f", b / s / 1e6 }'; }
bare_s=$(median "${bare[@]}")
product_s=$(median "${product[@]}")
curl_med=$(median "${curl_s[@]}")
echo "Package download: 100 MiB from the package service over loopback;" \
     "medians of $download_rounds interleaved rounds"
printf '  bare InternetReadFile loop, 10240-byte reads: %5s MB/s (%.2f s)\n' "$(throughput "$bare_s")" "$bare_s"
printf '  DownloadFile:                                 %5s MB/s (%.2f s)\n' "$(throughput "$product_s")" "$product_s"
printf '  DownloadFile / bare loop throughput:          %5sx  (goal: at least 0.8x)\n' \
       "$(ratio "$bare_s" "$product_s")"
printf '  native curl, for reference:                   %5s MB/s (DownloadFile reaches %sx of it)\n' \
       "$(throughput "$curl_med")" "$(ratio "$curl_med" "$product_s")"
printf '  peak working set: DownloadFile %s, bare loop %s (private bytes %s, %s)\n' \
       "$(megabytes "$(field peak_working_set "$product_line")")" \
       "$(megabytes "$(field peak_working_set "$bare_line")")" \
       "$(megabytes "$(field peak_private "$product_line")")" \
       "$(megabytes "$(field peak_private "$bare_line")")"
