#!/usr/bin/env bash
# The zone service under Wine's own service manager, driven with the real velkarnctl.exe
# over the built stand-ins: installed and started, it starts the MySQL stand-in and two
# zones one after another behind their port gates (a third between them fails its gate
# and the last one still starts), restarts a zone program killed from outside, holds the
# watch's lock that zone-watch yields to (the console's side: service_page_tests), leaves the
# zones running when it is stopped, and starts them again when the manager starts it as
# at a boot (the prefix's server ended and begun again). The test runs in a copy of the
# test prefix of its own, so its service and its named lock reach no other test.
# Usage: velkarnctl_service_test.sh VELKARNCTL.EXE STANDINS-DIR wine-run --state DIR ...
set -u
exe=$1
standins=$2
shift 2
wine_run=$1
state=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do [[ ${args[i]} == --state ]] && state=${args[i + 1]}; done
[[ -n $state ]] || { echo "no --state in the emulator's arguments"; exit 2; }
if [[ -z ${DISPLAY:-} ]]; then exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$exe" "$standins" "$@"; fi
"$wine_run" --state "$state" --prepare

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-service.XXXXXX")
mine=$(basename "$tmp")
cp -a "$state/prefix" "$tmp/prefix"
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
cleanup() {
  wine "$tmp/app/velkarnctl.exe" service stop </dev/null >/dev/null 2>&1
  wine "$tmp/app/velkarnctl.exe" service uninstall </dev/null >/dev/null 2>&1
  wineserver -k 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
# Wine's own background programs (the service manager among them) keep the output files
# of the program that started them open: none of them may hold ctest's pipe.
wineserver -p >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
failures=0
source "$(dirname "$0")/script_support.sh"

ctl() { timeout 120 wine "$tmp/app/velkarnctl.exe" "$@" </dev/null; }
expect() {
  local want=$1
  shift
  ctl "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
# json_is KEY VALUE: the last command's JSON result has that value at that key.
json_is() {
  python3 - "$tmp/out" "$1" "$2" <<'PY' || fail "JSON $1 is not $2: $(cat "$tmp/out")"
import json, sys
sys.exit(0 if str(json.load(open(sys.argv[1], encoding="utf-8")).get(sys.argv[2])) == sys.argv[3] else 1)
PY
}
running() { pgrep -f "$mine.*$1" >/dev/null; }
# lines_reach FILE N: waits up to 60 s for FILE to hold N lines.
lines_reach() {
  for _ in $(seq 600); do (($(cat "$1" 2>/dev/null | grep -c .) >= $2)) && return 0; sleep 0.1; done
  return 1
}
lines() { cat "$1" 2>/dev/null | grep -c .; }
# started_at FILE N: the local time of the Nth start line, as text that sorts.
started_at() { sed -n "${2}p" "$1" | cut -f1; }

app="$tmp/app"
root="$tmp/VARazore"
mysql="$tmp/MySQL"
mkdir -p "$app" "$root/config" "$mysql/bin"
cp "$exe" "$app/velkarnctl.exe"
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld-nt.exe"
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld.exe"
cp "$standins/强制启动.exe" "$mysql/"
mysql_port=$(free_port)
printf '[mysqld]\r\nport=%s\r\n' "$mysql_port" >"$mysql/my.ini"

# Zones 1 and 2 with their three programs, each listening on its own ports.
for zone in 1 2; do
  folder="$root/GameServer/${zone}区"
  mkdir -p "$folder/ACCServer" "$folder/Gameserver"
  cp "$standins/AccountServer.exe" "$folder/ACCServer/"
  cp "$standins/Npcserver.exe" "$folder/Gameserver/"
  acc_port=$(free_port)
  msg_port=$(free_port)
  printf '[System]\r\nSERVER_TITLE=%s\r\nLOGINLISTENPORT=%s\r\n' "$zone" "$acc_port" >"$folder/ACCServer/config.ini"
  python3 - "$standins/MsgServer.exe" "$folder/Gameserver/MsgServer.exe" "$msg_port" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"\x79\x00\xbb") + 3
data[at:at + 4] = struct.pack("<I", int(sys.argv[3]))
open(sys.argv[2], "wb").write(data)
PY
  win=$(winpath "$folder")
  printf '[%s]\nDir=%s区\nSqlDBPort=%s\nAccPort=%s\nAccServer=%s\\ACCServer\\AccountServer.exe\nMsgServer=%s\\Gameserver\\MsgServer.exe\nNpcServer=%s\\Gameserver\\Npcserver.exe\n' \
    "$zone" "$zone" "$mysql_port" "$acc_port" "$win" "$win" "$win"
done | gbk >"$root/config/DirSet.ini"
# Zone 3's account server never listens on its AccPort: its gate fails and the next zone
# still starts.
zone3="$root/GameServer/3区"
mkdir -p "$zone3/ACCServer" "$zone3/Gameserver"
cp "$standins/AccountServer.exe" "$zone3/ACCServer/"
cp "$standins/MsgServer.exe" "$standins/Npcserver.exe" "$zone3/Gameserver/"
win=$(winpath "$zone3")
printf '[3]\nDir=3区\nSqlDBPort=%s\nAccPort=%s\nAccServer=%s\\ACCServer\\AccountServer.exe\nMsgServer=%s\\Gameserver\\MsgServer.exe\nNpcServer=%s\\Gameserver\\Npcserver.exe\n' \
  "$mysql_port" "$(free_port)" "$win" "$win" "$win" | gbk >>"$root/config/DirSet.ini"
printf '[Settings]\r\nServerRoot=%s\r\nMySqlDir=%s\r\nZoneReadySeconds=3\r\nAutoStartMySql=1\r\nAutoStartZones=2,9,3,1\r\nWatchedZones=1,2\r\n' \
  "$(winpath "$root")" "$(winpath "$mysql")" >"$app/VelkarnSettings.ini"
mysql_log=$mysql/bin/mysqld-nt.log
log_of() { echo "$root/GameServer/$1区/$2"; }

expect 0 service status
json_is service not-installed
expect 1 service uninstall
expect 1 service run
grep -q "服务管理器" "$tmp/out" || fail "service run outside the manager did not say who starts it: $(cat "$tmp/out")"

expect 0 service install
expect 1 service install
json_is reason "服务VelkarnZones已经安装"
expect 0 service status
json_is service stopped
json_is startsWithSystem True
python3 - "$tmp/out" "$(winpath "$app")" <<'PY' || fail "the registered command line: $(cat "$tmp/out")"
import json, sys
line = json.load(open(sys.argv[1], encoding="utf-8"))["commandLine"]
assert line.lower() == ('"' + sys.argv[2] + '\\velkarnctl.exe" service run').lower(), line
PY

expect 0 service start
expect 0 service status
json_is service running
json_is watchLock True
# MySQL first, then zone 2 and zone 1 in the settings' order, each behind its gates.
lines_reach "$mysql_log" 1 || fail "the service did not start MySQL"
lines_reach "$(log_of 1 Gameserver/Npcserver.log)" 1 || fail "the service did not start zone 1"
lines_reach "$(log_of 2 Gameserver/Npcserver.log)" 1 || fail "the service did not start zone 2"
# Each program's own log line tells when it came up; the NPC server has no port to wait
# for, so the next zone may begin while it is still starting: it is only held after its
# zone's message server.
[[ -e $(log_of 3 Gameserver/MsgServer.log) ]] && fail "zone 3's message server started without its account server's port"
in_order() {
  local order=("$@") i before after
  for ((i = 1; i < ${#order[@]}; i++)); do
    before=$(started_at "${order[i - 1]}" 1)
    after=$(started_at "${order[i]}" 1)
    [[ -n $after && ! $after < $before ]] || fail "${order[i]} started at '$after', before ${order[i - 1]} at '$before'"
  done
}
in_order "$mysql_log" "$(log_of 2 ACCServer/AccountServer.log)" "$(log_of 2 Gameserver/MsgServer.log)" \
  "$(log_of 3 ACCServer/AccountServer.log)" "$(log_of 1 ACCServer/AccountServer.log)" "$(log_of 1 Gameserver/MsgServer.log)"
in_order "$(log_of 2 Gameserver/MsgServer.log)" "$(log_of 2 Gameserver/Npcserver.log)"
in_order "$(log_of 1 Gameserver/MsgServer.log)" "$(log_of 1 Gameserver/Npcserver.log)"

# zone-watch run meanwhile leaves the restarts to the service.
ctl zone-watch 1,2 --seconds 8 --interval-ms 300 >"$tmp/watch-out" 2>"$tmp/watch-err" &
watch_pid=$!
sleep 3
npc2=$(log_of 2 Gameserver/Npcserver.log)
pkill -9 -f "$mine.*2区.*Npcserver.exe"
lines_reach "$npc2" 2 || fail "the service did not restart zone 2's killed NPC server"
wait "$watch_pid"
grep -q "区服守护服务正在监控" "$tmp/watch-err" || fail "zone-watch did not say the service watches: $(cat "$tmp/watch-err")"
sleep 4
[[ $(lines "$npc2") == 2 ]] || fail "zone 2's NPC server was started $(lines "$npc2") times, expected 2"

# Watching is read again at every look: zone 1 unwatched, its loss is left alone.
sed -i 's/^WatchedZones=.*/WatchedZones=2\r/' "$app/VelkarnSettings.ini"
sleep 4
npc1=$(log_of 1 Gameserver/Npcserver.log)
pkill -9 -f "$mine.*1区.*Npcserver.exe"
sleep 7
[[ $(lines "$npc1") == 1 ]] || fail "zone 1 was restarted after it was unwatched"

# A schedule set a minute ahead: when the minute comes, the service restarts zone 2 through
# the zone's stop and start, and its watch, which leaves the zone alone meanwhile, doesn't
# start it a second time.
while ((10#$(date +%S) > 50)); do sleep 1; done
expect 0 schedule add "restart daily $(date -d '+1 minute' +%H:%M) zones=2"
for _ in $(seq 80); do [[ $(lines "$npc2") == 3 ]] && break; sleep 1; done
[[ $(lines "$npc2") == 3 ]] || fail "the service did not run the schedule that came due"
sleep 7
[[ $(lines "$npc2") == 3 ]] || fail "zone 2's NPC server was started $(lines "$npc2") times after the schedule, expected 3"
grep -q '"action":"schedule-restart","outcome":"done"' "$app"/history/velkarn-*.log ||
  fail "the schedule's run is not in the record: $(tail -3 "$app"/history/velkarn-*.log)"

expect 1 service uninstall
grep -q "正在运行" "$tmp/out" || fail "uninstall of a running service did not say why: $(cat "$tmp/out")"
begun=$(date +%s%N)
expect 0 service stop
stop_ms=$((($(date +%s%N) - begun) / 1000000))
echo "service stop took ${stop_ms} ms"
expect 0 service status
json_is service stopped
json_is watchLock False
running "2区.*AccountServer.exe" || fail "stopping the service ended zone 2's account server"
running "2区.*Npcserver.exe" || fail "stopping the service ended zone 2's NPC server"
running mysqld-nt.exe || fail "stopping the service ended MySQL"
# The record holds each of the service's actions once, under its own name.
python3 - "$app" <<'PY' || fail "the record after the service's run: $(cat "$app"/history/*.log)"
import glob, json, sys
lines = [json.loads(line) for path in glob.glob(sys.argv[1] + "/history/velkarn-*.log") for line in open(path, encoding="utf-8")]
kept = [(e["frontEnd"], e["zone"], e["action"], e["outcome"]) for e in lines if e["action"] in ("mysql-start", "start", "restart", "give-up")]
expected = [("service", "9", "start", "refused"), ("service", "", "mysql-start", "done"), ("service", "2", "start", "done"), ("service", "3", "start", "failed"),
            ("service", "1", "start", "done"), ("service", "2", "restart", "done"), ("service", "2", "start", "done")]
assert kept == expected, kept
PY

# A boot: every program of the prefix ends with its server; the next program begun starts
# the manager, which starts the automatic service, which starts MySQL and the zones.
wineserver -k
sleep 1
running mysqld-nt.exe && fail "MySQL outlived the prefix's server"
wine cmd /c exit </dev/null >/dev/null 2>&1
expect 0 service status
lines_reach "$mysql_log" 2 || fail "the service did not start MySQL at the boot"
lines_reach "$npc1" 2 || fail "the service did not start zone 1 at the boot"
lines_reach "$npc2" 4 || fail "the service did not start zone 2 at the boot"
expect 0 service status
json_is service running

expect 0 service stop
expect 0 service uninstall
expect 0 service status
json_is service not-installed

((failures == 0)) && echo "the zone service behaved" || exit 1
