#!/usr/bin/env bash
# Runs the real velkarnctl.exe as an operator's script would: exit codes, UTF-8 output,
# GBK files, Server.dat through a pipe between two processes, and the package manifest
# served by the demo's package service.
# Usage: velkarnctl_exe_test.sh VELKARNCTL.EXE [EMULATOR...]
set -u
exe=$1
shift
run=("$@" "$exe")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# A host path as the program sees it: Wine maps / to drive Z:.
winpath() {
  if command -v cygpath >/dev/null; then cygpath -w "$1"; else local p=${1//\//\\}; printf 'Z:%s' "$p"; fi
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect CODE ARGS...: runs the program, keeps its output in $tmp/out and $tmp/err.
expect() {
  local want=$1
  shift
  "${run[@]}" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/err"; }
}
contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }

root="$tmp/VARazore"
mkdir -p "$root/config" "$root/GameServer/1区"
r=$(winpath "$root")
settings=$(winpath "$tmp/VelkarnSettings.ini")

expect 0 help
contains "$tmp/out" "velkarnctl serverlist build"
expect 64 zones
[[ ! -s $tmp/out ]] || fail "a usage error printed a result"
expect 64 zones show 1 2 --server-root "$r"
expect 64 zones list --bogus 1

expect 0 zones list --server-root "$r" --settings "$settings"
contains "$tmp/out" '"zones": []'
expect 1 zones show 7 --server-root "$r" --settings "$settings"
contains "$tmp/out" '"reason": "没有这个区：7"'

expect 0 zones add --section 1 --ServerName 魔域一区 --Dir 1区 --AccPort 7001 --MsgPort 9529 --PointPort 6001 \
  --server-root "$r" --settings "$settings"
iconv -f GBK -t UTF-8 "$root/config/DirSet.ini" >"$tmp/registry" || fail "DirSet.ini is not GBK"
contains "$tmp/registry" "ServerName=魔域一区"
expect 0 zones list --server-root "$r" --settings "$settings"
contains "$tmp/out" '"ServerName": "魔域一区"'
expect 1 zones add --section 2 --Dir 1区 --AccPort 7002 --MsgPort 9530 --PointPort 6002 \
  --server-root "$r" --settings "$settings"
contains "$tmp/out" '该区所在目录已经分配'

# The action record beside the program: the zone's stop leaves its line, history prints it.
expect 0 zone-stop 1 --server-root "$r" --settings "$settings"
expect 0 history --zone 1 --since "$(date -d yesterday +%F)"
contains "$tmp/out" '"frontEnd": "velkarnctl"'
contains "$tmp/out" '"action": "stop"'
expect 64 history --since yesterday

# Server.dat: JSON in, file out, then the file through dump | build into another file.
cat >"$tmp/list.json" <<'JSON'
{"editions": [{"bigZones": [{"name": "电信", "smallZones": [{"name": "一区", "serverName": "魔域一区",
 "accountAddress": "1.2.3.4", "address1": "1.2.3.4", "address2": "", "extraNumber": "150",
 "extraAddress": "1.2.3.4"}]}]}]}
JSON
expect 0 serverlist build "$(winpath "$tmp/list.json")" "$(winpath "$tmp/first.dat")"
"${run[@]}" serverlist dump "$(winpath "$tmp/first.dat")" 2>/dev/null |
  "${run[@]}" serverlist build - "$(winpath "$tmp/second.dat")" >"$tmp/out" 2>"$tmp/err" ||
  fail "dump | build: $(cat "$tmp/err")"
cmp -s "$tmp/first.dat" "$tmp/second.dat" || fail "dump | build changed Server.dat"
[[ -s $tmp/first.dat ]] || fail "no Server.dat was written"

# Extraction: a clean archive is done; one with an entry that climbs out is failed, its
# other entries are written and nothing lands outside the target.
python3 - "$tmp" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + "/clean.zip", "w") as z:
    z.writestr("模板/config.ini", "[System]\r\n")
with zipfile.ZipFile(sys.argv[1] + "/hostile.zip", "w") as z:
    z.writestr("ok.txt", "ok")
    z.writestr("../escaped.txt", "x")
PY
expect 0 extract "$(winpath "$tmp/clean.zip")" "$(winpath "$tmp/clean")"
[[ -f $tmp/clean/模板/config.ini ]] || fail "the clean archive was not extracted"
expect 2 extract "$(winpath "$tmp/hostile.zip")" "$(winpath "$tmp/hostile")"
[[ -f $tmp/hostile/ok.txt ]] || fail "the harmless entry was not extracted"
[[ ! -e $tmp/escaped.txt ]] || fail "an entry landed outside the target"
contains "$tmp/out" '"name": "../escaped.txt"'
contains "$tmp/err" '拒绝解压'

# The public address, from an echo page served on a free port.
service=$(dirname "$0")/../../tools/package-service/package_service.py
mkdir -p "$tmp/served"
python3 "$service" --root "$tmp/served" --port 0 --port-file "$tmp/port" --echo-address 203.0.113.9 &
service_pid=$!
for _ in $(seq 100); do [[ -s $tmp/port ]] && break; sleep 0.1; done
printf '[Settings]\r\nAddressEchoUrl=http://127.0.0.1:%s/ip\r\n' "$(cat "$tmp/port")" >"$tmp/echo.ini"
expect 0 address --settings "$(winpath "$tmp/echo.ini")"
contains "$tmp/out" '"address": "203.0.113.9"'

# A new public address from the echo page counts only as a dotted quad, blanks trimmed:
# anything else changes no zone file. Zone 1's files are written first with no address.
mkdir -p "$root/GameServer/1区/ACCServer" "$root/GameServer/1区/Gameserver"
printf '[System]\r\n' >"$root/GameServer/1区/ACCServer/config.ini"
printf '[Eail_bak]\r\nbiaoshi=1640\r\n' >"$root/config/Config.ini"
expect 0 zones write-config 1 --no-msg-patch --no-shell --server-root "$r" --settings "$settings"
zone_files() { find "$root/GameServer/1区" -type f -print0 | sort -z | xargs -0 cat | md5sum; }
echo_page() {  # echo_page NAME TEXT: a settings file whose echo page names TEXT
  printf '<html>%s<h2>%s</h2></html>' "$(printf '您的本地上网IP是：' | iconv -f UTF-8 -t GBK)" "$2" >"$tmp/served/$1.html"
  printf '[Settings]\r\nAddressEchoUrl=http://127.0.0.1:%s/%s.html\r\nServerRoot=%s\r\n' \
    "$(cat "$tmp/port")" "$1" "$r" >"$tmp/$1.ini"
}
echo_page padded ' 5.6.7.8 '
echo_page injected $'1.2.3.4\r\n[x]'
echo_page words abc
: >"$tmp/served/empty.html"
printf '[Settings]\r\nAddressEchoUrl=http://127.0.0.1:%s/empty.html\r\nServerRoot=%s\r\n' "$(cat "$tmp/port")" "$r" >"$tmp/empty.ini"
before=$(zone_files)
expect 0 zones change-address --no-msg-patch --no-shell --settings "$(winpath "$tmp/padded.ini")"
contains "$tmp/out" '"address": "5.6.7.8"'
iconv -f GBK -t UTF-8 "$root/GameServer/1区/ACCServer/config.ini" | grep -q 'LoginIP1=5.6.7.8' ||
  fail "the trimmed address is not in ACCServer/config.ini"
[[ $(zone_files) != "$before" ]] || fail "a good address changed no file"
changed=$(zone_files)
for page in injected words empty; do
  expect 1 zones change-address --no-msg-patch --no-shell --settings "$(winpath "$tmp/$page.ini")"
  [[ $(zone_files) == "$changed" ]] || fail "the echo page $page changed the zone's files"
  expect 2 address --settings "$(winpath "$tmp/$page.ini")"
done
expect 1 zones change-address --address $'1.2.3.4\r\nLoginIP2=6.6.6.6' --settings "$(winpath "$tmp/padded.ini")"
contains "$tmp/err" '--address 不是IPv4地址'
[[ $(zone_files) == "$changed" ]] || fail "a bad --address changed the zone's files"

kill "$service_pid"
wait "$service_pid" 2>/dev/null
expect 2 address --settings "$(winpath "$tmp/echo.ini")"
contains "$tmp/out" '"address": ""'

# The package manifest: the demo's packages, signed with a key made here, served on a free
# port. The temporary files of verify land in the Wine prefix's temporary folder, when the
# emulator names one.
tools=$(dirname "$0")/../../tools
wine_state=""
[[ $# -ge 3 && ${1##*/} == wine-run && $2 == --state ]] && wine_state=$3
leftover_downloads() {
  if [[ -n $wine_state ]]; then find "$wine_state/prefix/drive_c" -name 'vk*.tmp' 2>/dev/null | wc -l; else echo 0; fi
}
bash "$tools/manifest/make-key.sh" "$tmp/key" >/dev/null || fail "make-key.sh"
packages="$tmp/packages"
mkdir -p "$packages"
python3 "$service" --root "$packages" --port 0 --port-file "$tmp/packages-port" &
service_pid=$!
for _ in $(seq 100); do [[ -s $tmp/packages-port ]] && break; sleep 0.1; done
port=$(cat "$tmp/packages-port")
printf 'MZ stand-in\r\n' >"$tmp/AccountServer.exe"
python3 "$tools/demo-packages/build-demo-packages.py" --output "$packages" --port "$port" \
  --account-server "$tmp/AccountServer.exe" \
  --sign-command "bash $tools/manifest/sign.sh $tmp/key/manifest-private.pem" >/dev/null ||
  fail "the demo packages were not built and signed"
printf '[Settings]\r\nManifestAddress=http://127.0.0.1:%s/packages.txt\r\n' "$port" >"$tmp/manifest.ini"
python3 "$tools/manifest/set-public-key.py" "$tmp/manifest.ini" "$tmp/key/manifest-public.hex" ||
  fail "set-public-key.py"
manifest_settings=$(winpath "$tmp/manifest.ini")
gm_sha256=$(sha256sum "$packages/gm-tool.zip" | cut -d' ' -f1)

expect 0 manifest show --settings "$manifest_settings"
contains "$tmp/out" '"signature": "valid"'
contains "$tmp/out" "\"address\": \"http://127.0.0.1:$port/gm-tool.zip\""
contains "$tmp/out" "\"sha256\": \"$gm_sha256\""
contains "$tmp/out" "\"size\": $(stat -c %s "$packages/gm-tool.zip")"
[[ $(grep -c '"number"' "$tmp/out") == 10 ]] || fail "show lists $(grep -c '"number"' "$tmp/out") entries, not 10"

before=$(leftover_downloads)
expect 0 manifest verify --settings "$manifest_settings"
[[ $(grep -c '"result": "done"' "$tmp/out") == 11 ]] || fail "verify: not every entry held"
contains "$tmp/err" "条目11：文件与清单相符"
[[ $(leftover_downloads) == "$before" ]] || fail "verify left downloaded files behind"

# One byte of the manifest changed after signing: refused, nothing listed.
cp "$packages/packages.txt" "$tmp/packages.orig"
python3 - "$packages/packages.txt" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[data.index(b"[size-4]") + 8] ^= 1
open(sys.argv[1], "wb").write(bytes(data))
PY
for command in show verify; do
  expect 1 manifest "$command" --settings "$manifest_settings"
  contains "$tmp/out" '"signature": "wrong-signature"'
  contains "$tmp/out" '"entries": []'
  contains "$tmp/err" "签名不符"
done
cp "$tmp/packages.orig" "$packages/packages.txt"

# An archive replaced by another file: verify names its entry, the others hold.
cp "$packages/gm-tool.zip" "$tmp/gm-tool.orig"
cp "$packages/web-server.zip" "$packages/gm-tool.zip"
expect 1 manifest verify --settings "$manifest_settings"
contains "$tmp/out" '"reason": "条目5的文件与清单不符"'
[[ $(grep -c '"result": "refused"' "$tmp/out") == 2 ]] || fail "verify: not exactly entry 5 refused"
contains "$tmp/err" "条目5：下载的文件"
[[ $(leftover_downloads) == "$before" ]] || fail "a refused download was left behind"
cp "$tmp/gm-tool.orig" "$packages/gm-tool.zip"

kill "$service_pid"
wait "$service_pid" 2>/dev/null
expect 2 manifest show --settings "$manifest_settings"
contains "$tmp/out" '"reached": false'

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "velkarnctl.exe: all checks passed"
