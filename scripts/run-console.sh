#!/usr/bin/env bash
# Sets the machine up, builds the console and starts Velkarn.exe under Wine with a drive
# D: inside the build tree (build/demo/drive-d) and the demo package service on
# 127.0.0.1:8080 (build/demo/packages, its manifest signed with a key made into
# build/demo/keys), which the console's default settings point at.
# On a desktop the window stays open until you close it; without a display it runs on a
# private Xvfb, a screenshot is saved and the console is closed again. The package
# service ends with the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export LANG=${LANG:-C.UTF-8}
bash scripts/setup.sh
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows -j "$(nproc)" --target Velkarn standins >/dev/null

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

# The demo's signing key, made once into the build tree and never committed. The manifest
# carries each archive's SHA-256 and size and is signed with it; the console's settings
# (VelkarnSettings.ini beside Velkarn.exe) get its public key, their other values stay.
keys="$state/keys"
if [[ ! -f $keys/manifest-private.pem || ! -f $keys/manifest-public.hex ]]; then
  rm -f "$keys/manifest-private.pem" "$keys/manifest-public.hex"
  bash tools/manifest/make-key.sh "$keys" >/dev/null
fi

# The packages the console downloads, with the built stand-ins of the server programs,
# MySQL, the web server and the tools; rebuilt when the builder, a stand-in or the key is
# newer, or the signature is missing.
packages="$state/packages"
builder=tools/demo-packages/build-demo-packages.py
standins=build/windows/standins
account_server=$standins/AccountServer.exe
if [[ ! -f $packages/packages.txt || ! -f $packages/packages.txt.sig ||
      $builder -nt $packages/packages.txt ||
      -n $(find "$standins" -maxdepth 1 -name '*.exe' -newer "$packages/packages.txt") ||
      $keys/manifest-public.hex -nt $packages/packages.txt ]]; then
  python3 "$builder" --output "$packages" --account-server "$account_server" \
    --standin-dir "$standins" --port 8080 \
    --database-template "$state/database-template" \
    --sign-command "bash tools/manifest/sign.sh $keys/manifest-private.pem"
fi
# The patch builder's RAR archiver: the stand-in, which packs a ZIP, on the demo's drive D:.
mkdir -p "$state/drive-d/Tools"
cp "$standins/Rar.exe" "$state/drive-d/Tools/Rar.exe"
python3 tools/manifest/set-public-key.py "$(dirname "$exe")/VelkarnSettings.ini" "$keys/manifest-public.hex" \
  'RarProgramPath=D:\Tools\Rar.exe'


# The update service's answer names the running version (docs/update-service.md), signed
# with the same key, so the console starts without an offer.
version=$(sed -n 's/.*kVersionText = "\(.*\)";/\1/p' src/update/product_version.h)
if [[ ! -f $packages/update.txt || $exe -nt $packages/update.txt ||
      $keys/manifest-public.hex -nt $packages/update.txt ]]; then
  cp "$exe" "$packages/Velkarn-$version.exe"
  python3 tools/update/update_answer.py offer --version "$version" \
    --address "http://127.0.0.1:8080/Velkarn-$version.exe" --program "$exe" \
    --private-key "$keys/manifest-private.pem" --output "$packages/update.txt"
fi

# The package service lives as long as this script.
service_pid=
port_file="$state/package-service.port"
stop_package_service() {
  if [[ -n $service_pid ]]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    service_pid=
  fi
  rm -f "$port_file"
}
rm -f "$port_file"
python3 tools/package-service/package_service.py --root "$packages" --port 8080 \
  --port-file "$port_file" --log "$state/package-service.log" >/dev/null &
service_pid=$!
trap stop_package_service EXIT
for _ in $(seq 50); do
  if [[ -f $port_file ]] || ! kill -0 "$service_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [[ -f $port_file ]]; then
  echo "Demo package service: http://127.0.0.1:8080/ (requests in $state/package-service.log)"
else
  echo "Demo package service did not start (is port 8080 taken?); the console runs without it"
  stop_package_service
fi

if [[ -n ${DISPLAY:-} ]]; then
  tools/wine/wine-run --state "$state" --timeout 86400 "$exe"
  exit
fi

source tools/wine/session.sh
wine_session_begin "$state"
trap 'stop_package_service; wine_session_end' EXIT
tools/wine/wine-run --state "$state" --timeout 120 "$exe" &
console=$!
sleep "${VELKARN_SCREENSHOT_DELAY:-8}"
shot="$root/$state/screenshot.png"
import -window root "$shot"
echo "Velkarn is running without a display; screenshot saved to $shot"
kill "$console" 2>/dev/null || true
