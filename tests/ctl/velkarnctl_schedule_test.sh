#!/usr/bin/env bash
# A maintenance schedule run with the real velkarnctl.exe over the MySQL stand-in and zone
# databases deployed from the demo template: MySQL is stopped for the copies and runs
# again afterwards, the schedule keeps its newest backup of each database and deletes its
# older ones, a backup made by hand stays, and MariaDB opens the new backups with the
# template's rows. Then the schedule's list, the record and the removal.
# Usage: velkarnctl_schedule_test.sh VELKARNCTL.EXE STANDINS-DIR wine-run --state DIR ...
set -u
exe=$1
standins=$2
shift 2
run=("$@" "$exe")
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-schedule.XXXXXX")
mine=$(basename "$tmp")
trap 'mariadb_stop; pkill -f "$mine" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/script_support.sh"
source "$here/mariadb_support.sh"

expect() {
  local want=$1
  shift
  "${run[@]}" "$@" --settings "$(winpath "$tmp/VelkarnSettings.ini")" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
# json PYTHON-EXPRESSION: the expression over the last command's JSON result `r`.
json() { python3 -c 'import json, sys; r = json.load(open(sys.argv[1], encoding="utf-8")); print(eval(sys.argv[2]))' "$tmp/out" "$1"; }

root="$tmp/VARazore"
mysql="$tmp/MySQL"
backups="$tmp/MySQLBackup"
mkdir -p "$root/config" "$mysql/data" "$mysql/bin"
printf '[Eail_bak]\nbiaoshi=1640服务端\n' | gbk >"$root/config/Config.ini"
for zone in 1 2; do
  mkdir -p "$root/GameServer/${zone}区/ACCServer" "$root/GameServer/${zone}区/Gameserver"
  printf '[%s]\nDir=%s区\nSqlDBIp=127.0.0.1\nSqlDBPort=3306\nSqlDBUser=test\nSqlDBPass=vjrx\nSqlDBName=top%s\n' \
    "$zone" "$zone" "$zone"
done | gbk >"$root/config/DirSet.ini"
bash "$here/../../tools/demo-packages/make-database-template.sh" "$root/Tool/数据库" ||
  { echo "FAIL: no database template"; exit 1; }
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld-nt.exe"
cp "$standins/mysqld-nt.exe" "$mysql/bin/mysqld.exe"
cp "$standins/强制启动.exe" "$mysql/"
mysql_port=$(free_port)
printf '[mysqld]\r\nport=%s\r\n' "$mysql_port" >"$mysql/my.ini"
printf '[Settings]\r\nServerRoot=%s\r\nMySqlDir=%s\r\n' "$(winpath "$root")" "$(winpath "$mysql")" \
  >"$tmp/VelkarnSettings.ini"

expect 0 deploy-db --all
# A backup by hand, and two older ones of schedule 1 that a keep of 1 leaves no room for.
expect 0 db backup 1
hand=$(ls "$backups")
[[ $hand =~ ^top1-[0-9]{8}-[0-9]{6}$ ]] || fail "the hand backup is '$hand'"
for old in top1-20200101-040000-plan1 top1-20200102-040000-plan1 top2-20200102-040000-plan2; do
  cp -r "$mysql/data/top1" "$backups/$old"
done
expect 0 mysql start
listens "$mysql_port" || fail "MySQL doesn't listen before the run"

expect 1 schedule add "maintenance daily 04:00 keep=0"
grep -q "保留的备份数须为正整数" "$tmp/err" || fail "a keep of 0 was not refused by name"
expect 0 schedule add "maintenance daily 04:00 keep=1"
[[ $(json 'r["schedule"]["id"]') == 1 ]] || fail "the schedule's id: $(cat "$tmp/out")"
[[ $(json 'r["schedule"]["nextRun"]') =~ ^20[0-9-]{8}\ 04:00$ ]] || fail "next run: $(cat "$tmp/out")"
grep -q '^1=maintenance daily 04:00 keep=1' <(tr -d '\r' <"$tmp/VelkarnSettings.ini") ||
  fail "the settings file lacks the schedule's line"

expect 0 schedule run 1
[[ $(json 'r["result"]') == done ]] || fail "the run: $(cat "$tmp/out")"
listens "$mysql_port" || fail "MySQL doesn't run again after the maintenance"
mapfile -t made < <(cd "$backups" && ls -d top?-*-plan1 | sort)
[[ ${#made[@]} == 2 && ${made[0]} =~ ^top1-[0-9]{8}-[0-9]{6}-plan1$ && ${made[1]} =~ ^top2-[0-9]{8}-[0-9]{6}-plan1$ ]] ||
  fail "schedule 1's backups afterwards: ${made[*]}"
[[ -d $backups/$hand && -d $backups/top2-20200102-040000-plan2 ]] ||
  fail "a backup the schedule didn't make is gone: $(ls "$backups")"
[[ ! -e $backups/top1-20200101-040000-plan1 && ! -e $backups/top1-20200102-040000-plan1 ]] ||
  fail "schedule 1's older backups are still there: $(ls "$backups")"

# MariaDB opens each new backup as the database it was copied from.
mkdir -p "$tmp/check"
cp -r "$backups/${made[0]}" "$tmp/check/top1"
cp -r "$backups/${made[1]}" "$tmp/check/top2"
mariadb_start "$tmp/check"
read_template_rows top1
read_template_rows top2
mariadb_stop

expect 0 schedule list
[[ $(json 'r["schedules"][0]["lastOutcome"]') == done ]] || fail "list: $(cat "$tmp/out")"
[[ $(json 'r["schedules"][0]["timing"]') == "每天 04:00" ]] || fail "list: $(cat "$tmp/out")"
# The record lies beside the program, with the other tests' lines before this one's.
expect 0 history
[[ $(json '" ".join(e["action"] for e in reversed(r["entries"][:9]))') == \
  "deploy-db deploy-db backup mysql-start mysql-stop backup backup mysql-start maintenance" ]] ||
  fail "the record: $(json '[e["action"] for e in reversed(r["entries"][:9])]')"
[[ $(json 'r["entries"][0]["reason"]') == *"已删除旧备份2个"* ]] || fail "the run's line: $(json 'r["entries"][0]')"

expect 0 schedule remove 1
expect 1 schedule remove 1
expect 0 schedule list
[[ $(json 'len(r["schedules"])') == 0 ]] || fail "removed, the schedule is still listed"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "velkarnctl schedule: a maintenance backs the databases up for MariaDB and keeps only its newest"
