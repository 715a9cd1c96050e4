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

# A first run gets a small server root to look at: two zones of a 1640 package.
demo_root="$state/drive-d/VARazore"
if [[ ! -d $demo_root ]]; then
  mkdir -p "$demo_root/config" "$demo_root/GameServer/1区/Gameserver" "$demo_root/GameServer/2区" \
           "$state/drive-d/MySQL/data/top1"
  gbk() { iconv -f UTF-8 -t GBK; }
  printf '[Eail_bak]\r\nbiaoshi=1640服务端\r\n' | gbk > "$demo_root/config/Config.ini"
  : > "$demo_root/GameServer/1区/Gameserver/config.ini"
  for zone in 1 2; do
    printf '[%s]\r\nServerName=魔域%s区\r\nDir=%s区\r\nAccPort=700%s\r\nMsgPort=952%s\r\nPointPort=600%s\r\nSqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBPass=vjrx\r\nSqlDBName=top%s\r\n' \
      "$zone" "$zone" "$zone" "$zone" "$zone" "$zone" "$zone"
  done | gbk > "$demo_root/config/DirSet.ini"
fi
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
