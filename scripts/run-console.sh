#!/usr/bin/env bash
# Sets the machine up, builds the console and starts Velkarn.exe under Wine with a drive
# D: inside the build tree (build/demo/drive-d). On a desktop the window stays open until
# you close it; without a display it runs on a private Xvfb, a screenshot is saved and
# the console is closed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export LANG=${LANG:-C.UTF-8}
bash scripts/setup.sh
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows -j "$(nproc)" --target Velkarn >/dev/null

state=build/demo
exe=build/windows/bin/Velkarn.exe
if [[ -n ${DISPLAY:-} ]]; then
  exec tools/wine/wine-run --state "$state" --timeout 86400 "$exe"
fi

source tools/wine/session.sh
wine_session_begin "$state"
trap wine_session_end EXIT
tools/wine/wine-run --state "$state" --timeout 120 "$exe" &
console=$!
sleep "${VELKARN_SCREENSHOT_DELAY:-8}"
shot="$root/$state/screenshot.png"
import -window root "$shot"
echo "Velkarn is running without a display; screenshot saved to $shot"
kill "$console" 2>/dev/null || true
