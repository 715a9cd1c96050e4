#!/usr/bin/env bash
# Packs a release from the Windows build into build/release:
#   Velkarn-<version>.zip        the shipped programs (stripped) and README.md
#   Velkarn-<version>-debug.zip  their debug information (<program>.exe.debug)
# Both hold the one folder Velkarn-<version>, so unpacking the second over the first puts
# every .debug file beside its program, where debuggers and crash tools look for it.
# Reuses build/windows (configuring it for the MinGW cross build when it doesn't exist yet)
# and builds the shipped programs, those marked with velkarn_ship_program().
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/windows
out=build/release

version=$(sed -n 's/.*kVersionText = "\([0-9.]*\)".*/\1/p' src/update/product_version.h)
if [[ -z $version ]]; then
  echo "release: no kVersionText in src/update/product_version.h" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target shipped_programs >"$log" 2>&1 || { cat "$log"; exit 1; }

objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
mapfile -t programs < "$build/shipped-programs.txt"
name=Velkarn-$version
stage=$out/stage
rm -rf "$stage" "$out/$name.zip" "$out/$name-debug.zip"
mkdir -p "$stage/programs/$name" "$stage/debug/$name"

for program in "${programs[@]}"; do
  file=$build/bin/$program
  # A shipped program carries no DWARF sections, only the link to its debug file.
  sections=$("$objdump" -h "$file")
  if grep -q ' \.debug_' <<<"$sections" || ! grep -q ' \.gnu_debuglink ' <<<"$sections"; then
    echo "release: $program is not stripped or lacks its debug link" >&2
    exit 1
  fi
  cp "$file" "$stage/programs/$name/"
  cp "$file.debug" "$stage/debug/$name/"
  echo "$program: $(wc -c <"$file") bytes, $program.debug: $(wc -c <"$file.debug") bytes"
done
cp README.md "$stage/programs/$name/"

(cd "$stage/programs" && cmake -E tar cf "../../$name.zip" --format=zip "$name")
(cd "$stage/debug" && cmake -E tar cf "../../$name-debug.zip" --format=zip "$name")
rm -rf "$stage"
for zip in "$out/$name.zip" "$out/$name-debug.zip"; do
  echo "$zip: $(wc -c <"$zip") bytes"
done
