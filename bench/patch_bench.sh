#!/usr/bin/env bash
# The patch packer's benchmark: packing a 100 MB folder of 2,000 files with PackFolderToZip
# (patch_pack_once.exe, under Wine) against Debian's zip -r -6 -q on the same folder on the
# host, in interleaved rounds (medians), wall times with program starts on both sides (and
# the packing's own time, taken inside the program, beside them); and
# the packer's peak memory with a 25 MB and the 100 MB folder. Prints figures only; it
# never fails on timing.
# Usage: patch_bench.sh [BUILD_DIR]   (default build/windows; its wine state is used)
# The folders are made once into BUILD_DIR/bench-data and kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
state="$build/wine"
data="$build/bench-data"
drive_d="$state/drive-d"
scratch_name=velkarn-bench-patch
scratch="$drive_d/$scratch_name"
rounds=3
export LANG=${LANG:-C.UTF-8}

source "$root/bench/bench_support.sh"

session_here=""
cleanup() {
  rm -rf "$scratch" "$data/patch-zip-out.zip"
  [[ -z $session_here ]] || wine_session_end
}
trap cleanup EXIT
source "$root/tools/wine/session.sh"
if [[ -z ${DISPLAY:-} ]]; then
  session_here=1
  wine_session_begin "$state" || true
fi

# A folder as a patch's working folder holds it: the files of a generated package.
mkdir -p "$data"
make_folder() {  # NAME MEGABYTES FILES
  local folder="$data/$1"
  if [[ ! -d $folder || $root/bench/make_bench_package.py -nt $folder ]]; then
    rm -rf "$folder" "$folder.zip"
    python3 "$root/bench/make_bench_package.py" "$folder.zip" "$2" "$3"
    unzip -q "$folder.zip" -d "$folder.part"
    rm -f "$folder.zip"
    mv "$folder.part" "$folder"
  fi
}
make_folder patch-folder-100m 100 2000
make_folder patch-folder-25m 25 500
bin="$build/bin"
rm -rf "$scratch"
mkdir -p "$scratch"
run_wine cmd /c exit

pack() {  # FOLDER: prints patch_pack_once's line
  run_wine "$bin/patch_pack_once.exe" "$(windows_path "$1")" "D:\\$scratch_name\\patch.zip"
}
small_line=$(pack "$data/patch-folder-25m")
folder="$data/patch-folder-100m"
files=$(find "$folder" -type f | wc -l)
ours=() inside=() zip_s=()
load_before=$(cut -d' ' -f1 /proc/loadavg)
for ((round = 0; round < rounds; round++)); do
  rm -f "$scratch/patch.zip"
  start=$(now)
  large_line=$(pack "$folder")
  ours+=("$(seconds_since "$start")")
  inside+=("$(field seconds "$large_line")")
  if [[ $(unzip -Z1 "$scratch/patch.zip" | grep -vc '/$') != "$files" ]]; then
    echo "patch benchmark: the patch doesn't hold the folder's $files files" >&2
    exit 1
  fi
  rm -f "$data/patch-zip-out.zip"
  start=$(now)
  (cd "$folder" && zip -r -6 -q "$data/patch-zip-out.zip" .)
  zip_s+=("$(seconds_since "$start")")
done
ours_med=$(median "${ours[@]}")
inside_med=$(median "${inside[@]}")
zip_med=$(median "${zip_s[@]}")
echo "Patch packing: a folder of 100 MB in $files files; medians of $rounds interleaved rounds, wall times"
echo "  $(nproc) hardware threads; load average $load_before before the rounds, $(cut -d' ' -f1 /proc/loadavg) after (other work on the machine slows both sides)"
printf '  PackFolderToZip under Wine:      %6.2f s  (%s)\n' "$ours_med" "$(megabytes "$(stat -c %s "$scratch/patch.zip")")"
printf '  baseline: zip -r -6 -q (native)  %6.2f s  (%s)\n' "$zip_med" \
       "$(megabytes "$(stat -c %s "$data/patch-zip-out.zip")")"
printf '  PackFolderToZip / zip:           %6.2fx  (goal: at most 1.0x)\n' "$(ratio "$ours_med" "$zip_med")"
printf '  the packing alone, inside the program: %.2f s, %.2fx of zip (the rest is starting and ending a Wine process)\n' \
       "$inside_med" "$(ratio "$inside_med" "$zip_med")"
printf '  peak working set: %s with the 25 MB folder, %s with the 100 MB one' \
       "$(megabytes "$(field peak_working_set "$small_line")")" \
       "$(megabytes "$(field peak_working_set "$large_line")")"
printf ' (private bytes %s, %s; goal: at most 32 MB with the 100 MB one)\n' "$(megabytes "$(field peak_private "$small_line")")" \
       "$(megabytes "$(field peak_private "$large_line")")"
