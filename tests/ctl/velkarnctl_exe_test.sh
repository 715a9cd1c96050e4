#!/usr/bin/env bash
# Runs the real velkarnctl.exe as an operator's script would: exit codes, UTF-8 output,
# GBK files, and Server.dat through a pipe between two processes.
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
kill "$service_pid"
wait "$service_pid" 2>/dev/null
expect 2 address --settings "$(winpath "$tmp/echo.ini")"
contains "$tmp/out" '"address": ""'

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "velkarnctl.exe: all checks passed"
