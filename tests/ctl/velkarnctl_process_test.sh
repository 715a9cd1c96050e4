#!/usr/bin/env bash
# Starts and stops the zones' programs, MySQL and the web server with the real
# velkarnctl.exe over the built stand-ins, and reads what they recorded: each start line
# beside the program, the ports they listen on, and the JSON states the commands print.
# Usage: velkarnctl_process_test.sh VELKARNCTL.EXE STANDINS-DIR wine-run --state DIR ...
set -u
exe=$1
standins=$2
shift 2
run=("$@" "$exe")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-process.XXXXXX")
# What runs from this test's folder, as Wine lists it (with / or \ between the names).
mine=$(basename "$tmp")
trap 'pkill -f "$mine" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/script_support.sh"

expect() {
  local want=$1
  shift
  "${run[@]}" "$@" --settings "$(winpath "$tmp/settings.ini")" >"$tmp/out" 2>"$tmp/err"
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
# started LOG: the number of start lines the program has recorded (waiting up to 20 s for one).
started() {
  for _ in $(seq 200); do [[ -s $1 ]] && break; sleep 0.1; done
  [[ -f $1 ]] && grep -c . "$1" || echo 0
}
running() { pgrep -f "$mine.*$1" >/dev/null; }

root="$tmp/VARazore"
mysql="$tmp/MySQL"
mkdir -p "$root/config"
printf '[Eail_bak]\nbiaoshi=1640服务端\n' | gbk >"$root/config/Config.ini"
# Zone 1 deployed, zone 2 not (no configuration file): only zone 1's programs start.
for zone in 1 2; do
  folder="$root/GameServer/${zone}区"
  mkdir -p "$folder/ACCServer" "$folder/Gameserver"
  cp "$standins/AccountServer.exe" "$folder/ACCServer/"
  cp "$standins/Npcserver.exe" "$folder/Gameserver/"
  win=$(winpath "$folder")
  printf '[%s]\nDir=%s区\nAccServer=%s\\ACCServer\\AccountServer.exe\nMsgServer=%s\\Gameserver\\none.exe\nNpcServer=%s\\Gameserver\\Npcserver.exe\n' \
    "$zone" "$zone" "$win" "$win" "$win"
done | gbk >"$root/config/DirSet.ini"
printf '[System]\r\n' >"$root/GameServer/1区/Gameserver/config.ini"
mkdir -p "$mysql/bin" "$root/WEB"
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld-nt.exe"
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld.exe"
cp "$standins/强制启动.exe" "$mysql/"
mysql_port=$(free_port)
printf '[mysqld]\r\nport=%s\r\n' "$mysql_port" >"$mysql/my.ini"
cp "$standins/ZeRovOduder.exe" "$root/WEB/"
web_port=$(free_port)
printf '[Server]\r\nPort=%s\r\n' "$web_port" >"$root/WEB/ZeRovOduder.ini"
echo served >"$root/WEB/index.txt"
printf '[Settings]\r\nServerRoot=%s\r\nMySqlDir=%s\r\n' "$(winpath "$root")" "$(winpath "$mysql")" >"$tmp/settings.ini"

expect 0 start --all --program-seconds 0 --zone-seconds 0
[[ $(started "$root/GameServer/1区/ACCServer/AccountServer.log") == 1 ]] || fail "zone 1's account server did not start once"
[[ $(started "$root/GameServer/1区/Gameserver/Npcserver.log") == 1 ]] || fail "zone 1's NPC server did not start once"
[[ ! -e $root/GameServer/2区/ACCServer/AccountServer.log ]] || fail "zone 2 is not deployed but started"
cut -f3 "$root/GameServer/1区/Gameserver/Npcserver.log" | grep -q 'Gameserver' || fail "the NPC server did not run in its folder"

running AccountServer.exe || fail "the account server is not listed as running"
expect 0 stop --all
json_is ended 2
running AccountServer.exe && fail "an account server still runs after stop --all"
running Npcserver.exe && fail "an NPC server still runs after stop --all"

expect 0 mysql status
json_is mysql stopped
expect 0 mysql start
json_is mysql running
listens "$mysql_port" || fail "nothing listens on my.ini's port $mysql_port"
expect 0 mysql status
json_is mysql running
expect 0 mysql stop
json_is mysql stopped
running mysqld-nt.exe && fail "MySQL still runs after mysql stop"

expect 0 web start
listens "$web_port" || fail "the web server does not serve its folder on $web_port"
[[ $(curl -s "http://127.0.0.1:$web_port/index.txt") == served ]] || fail "the web server served other bytes"
expect 0 web stop
json_is webServer stopped
running ZeRovOduder.exe && fail "the web server still runs after web stop"

# One zone behind its port gates: zone 3 with all three programs, its account server on
# LOGINLISTENPORT, its message server on the port patched into its program file.
zone3="$root/GameServer/3区"
mkdir -p "$zone3/ACCServer" "$zone3/Gameserver"
cp "$standins/AccountServer.exe" "$zone3/ACCServer/"
cp "$standins/Npcserver.exe" "$zone3/Gameserver/"
acc_port=$(free_port)
msg_port=$(free_port)
printf '[System]\r\nSERVER_TITLE=3\r\nLOGINLISTENPORT=%s\r\n' "$acc_port" >"$zone3/ACCServer/config.ini"
python3 - "$standins/MsgServer.exe" "$zone3/Gameserver/MsgServer.exe" "$msg_port" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"\x79\x00\xbb") + 3
data[at:at + 4] = struct.pack("<I", int(sys.argv[3]))
open(sys.argv[2], "wb").write(data)
PY
win=$(winpath "$zone3")
printf '[3]\nDir=3区\nSqlDBPort=%s\nAccPort=%s\nAccServer=%s\\ACCServer\\AccountServer.exe\nMsgServer=%s\\Gameserver\\MsgServer.exe\nNpcServer=%s\\Gameserver\\Npcserver.exe\n' \
  "$mysql_port" "$acc_port" "$win" "$win" "$win" | gbk >>"$root/config/DirSet.ini"
# steps_are STATE...: the last command's steps have these states, in order.
steps_are() {
  python3 - "$tmp/out" "$@" <<'PY' || fail "steps are not $*: $(cat "$tmp/out")"
import json, sys
steps = json.load(open(sys.argv[1], encoding="utf-8"))["steps"]
sys.exit(0 if [s["program"] + ":" + s["state"] for s in steps] == sys.argv[2:] else 1)
PY
}

# lines_reach FILE N: waits up to 30 s for FILE to hold N lines.
lines_reach() {
  for _ in $(seq 300); do (($(cat "$1" 2>/dev/null | grep -c .) >= $2)) && return 0; sleep 0.1; done
  return 1
}
# windows_up NPC-STARTS: the NPC server, which has no port to wait for, has recorded its
# start; a moment later every program of zone 3 has its window to be asked to close.
windows_up() { lines_reach "$zone3/Gameserver/Npcserver.log" "$1" && sleep 1; }

expect 64 zone-start 3 --timeout 0
expect 1 zone-start 9
json_is reason "没有这个区：9"
expect 2 zone-start 3 --timeout 1
json_is reason "等待MySQL在端口${mysql_port}就绪超过1秒，已停止启动该区"
steps_are MySQL:timed-out
[[ ! -e $zone3/ACCServer/AccountServer.log ]] || fail "the account server started without MySQL"
expect 0 mysql start
expect 0 zone-start 3
steps_are MySQL:ready AccServer:ready MsgServer:ready NpcServer:started
listens "$acc_port" || fail "zone 3's account server does not listen on $acc_port"
listens "$msg_port" || fail "zone 3's message server does not listen on $msg_port"
windows_up 1 || fail "zone-start 3 did not start the NPC server"
expect 0 zone-stop 3
steps_are NpcServer:closed MsgServer:closed AccServer:closed
running MsgServer.exe && fail "zone 3's message server still runs after zone-stop"
running mysqld-nt.exe || fail "zone-stop 3 ended MySQL"

# A message server that ignores the request to close is ended after --timeout seconds;
# the two others close.
printf '[OnClose]\r\nMsgServer=ignore\r\n' >"$zone3/Gameserver/standin.ini"
expect 0 zone-start 3
windows_up 2 || fail "zone-start 3 did not start the NPC server again"
expect 64 zone-stop 3 --timeout 0
stop_began=$(date +%s%N)
expect 0 zone-stop 3 --timeout 2
stop_ms=$((($(date +%s%N) - stop_began) / 1000000))
steps_are NpcServer:closed MsgServer:ended AccServer:closed
((stop_ms >= 2000 && stop_ms < 6000)) || fail "zone-stop 3 --timeout 2 took ${stop_ms} ms"
running MsgServer.exe && fail "zone 3's message server still runs after zone-stop --timeout 2"
rm "$zone3/Gameserver/standin.ini"

# The watch with one restart allowed: an NPC server killed from outside is started again,
# the second loss gives the zone up and stops it, and the command ends there.
printf 'ZoneRestarts=1\r\n' >>"$tmp/settings.ini"
expect 1 zone-watch 9
json_is reason "没有这个区：9"
npc_log=$zone3/Gameserver/Npcserver.log
npc_starts=$(($(grep -c . "$npc_log") + 1))
expect 0 zone-start 3
# text_in FILE TEXT COUNT: waits up to 30 s for TEXT to be in FILE COUNT times.
text_in() {
  for _ in $(seq 300); do (($(grep -c "$2" "$1" 2>/dev/null) >= $3)) && return 0; sleep 0.1; done
  return 1
}
# The NPC server has no port to wait for: its start line may come after zone-start ends.
lines_reach "$npc_log" "$npc_starts" || fail "zone-start 3 did not start the NPC server"
"${run[@]}" zone-watch 3 --seconds 90 --interval-ms 300 --settings "$(winpath "$tmp/settings.ini")" \
  >"$tmp/watch-out" 2>"$tmp/watch-err" &
watch_pid=$!
text_in "$tmp/watch-err" "3区：运行中" 1 || fail "the watch never saw zone 3 running"
pkill -9 -f "$mine.*Npcserver.exe"
lines_reach "$npc_log" $((npc_starts + 1)) || fail "the killed NPC server was not started again"
text_in "$tmp/watch-err" "3区：运行中" 2 || fail "zone 3 was not seen running after the restart"
pkill -9 -f "$mine.*Npcserver.exe"
wait "$watch_pid"
watch_exit=$?
[[ $watch_exit == 2 ]] || fail "zone-watch exited $watch_exit after giving the zone up, expected 2"
python3 - "$tmp/watch-out" <<'PY' || fail "zone-watch's result: $(cat "$tmp/watch-out" "$tmp/watch-err")"
import json, sys
result = json.load(open(sys.argv[1], encoding="utf-8"))
assert [z["state"] for z in result["zones"]] == ["已放弃"], result["zones"]
assert [(e["action"], e["restartsInWindow"], e["exited"]) for e in result["events"]] == [
    ("restart", 1, ["Npcserver.exe"]), ("give-up", 1, ["Npcserver.exe"])], result["events"]
PY
grep -q "已停止该区" "$tmp/watch-err" || fail "the operator was not told that zone 3 was stopped"
[[ $(grep -c . "$npc_log") == $((npc_starts + 1)) ]] || fail "the NPC server was started again after giving up"
running AccountServer.exe && fail "zone 3's account server still runs after the watch gave it up"
running MsgServer.exe && fail "zone 3's message server still runs after the watch gave it up"
running mysqld-nt.exe || fail "giving zone 3 up ended MySQL"
expect 0 mysql stop

((failures == 0)) && echo "all process commands behaved" || exit 1
