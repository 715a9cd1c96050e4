#!/usr/bin/env bash
# Kills the real velkarnctl.exe at several moments of a zone deployment, a database
# deployment, a backup and a restore, as a closed console or a power cut would stop it:
# after the kill the zone lists as deployed only when its folder is wholly the old or the
# new deployment, no half-made backup is listed, and a plain rerun completes with exactly
# the files an uninterrupted run gives.
# Usage: deploy_kill_test.sh VELKARNCTL.EXE [EMULATOR...]
set -u
exe=$(realpath "$1")
shift
run=("$@" "$exe")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-deploy-kill.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/script_support.sh"


root="$tmp/VARazore"
mysql="$tmp/MySQL"
backups="$tmp/MySQLBackup"
zone="$root/GameServer/1区"
database="$mysql/data/top1"
staging="$root/GameServer/.velkarn-staging"
db_staging="$mysql/.velkarn-staging"
paths=(--server-root "$(winpath "$root")" --mysql-dir "$(winpath "$mysql")" --settings "$(winpath "$tmp/VelkarnSettings.ini")")

# A 1640 server root with one zone; templates of many files, so that a kill lands mid-copy.
mkdir -p "$root/config" "$mysql/data" "$zone"
printf '[Eail_bak]\nbiaoshi=1640服务端\n' | gbk >"$root/config/Config.ini"
{
  printf '[1]\nServerName=魔域1区\nDir=1区\nAccPort=7201\nMsgPort=9721\nPointPort=6201\n'
  printf 'SqlDBIp=127.0.0.1\nSqlDBPort=3306\nSqlDBUser=test\nSqlDBPass=x\nSqlDBName=top1\n'
} | gbk >"$root/config/DirSet.ini"
python3 - "$root/Tool" <<'PY'
import os, sys
tool = sys.argv[1]
for template, count in (("模板", 2400), ("数据库", 1600)):
    for i in range(count):
        folder = os.path.join(tool, template, "ACCServer" if i % 2 else "Gameserver", f"part{i % 24}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"{i}.dat"), "wb") as f:
            f.write(bytes([i % 251]) * (512 + i % 1500))
with open(os.path.join(tool, "模板", "Gameserver", "config.ini"), "wb") as f:
    f.write(b"[System]\r\n")
PY
program_files=$(find "$root/Tool/模板" -type f | wc -l)
database_files=$(find "$root/Tool/数据库" -type f | wc -l)

# ctl ARGS...: runs velkarnctl to its end, its output in $tmp/out and $tmp/err.
ctl() { "${run[@]}" "$@" "${paths[@]}" >"$tmp/out" 2>"$tmp/err"; }
expect() {
  local want=$1
  shift
  ctl "$@"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
digest() { [[ -d $1 ]] && (cd "$1" && find . -type f -exec md5sum {} + | sort); }
count() { find "$1" -type f 2>/dev/null | wc -l; }
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    descendants "$child"
    echo "$child"
  done
}
# start_ctl ARGS...: starts velkarnctl in the background; $ctl_pid is its launcher, left
# out of the shell's jobs so that its kill is not reported.
start_ctl() {
  "${run[@]}" "$@" "${paths[@]}" >/dev/null 2>&1 &
  ctl_pid=$!
  disown "$ctl_pid"
}
# kill_when CONDITION...: polls the disk until CONDITION holds, then kills the program
# started last with everything it started; says whether the kill came before its end.
kill_when() {
  until "$@"; do
    sleep 0.01
    kill -0 "$ctl_pid" 2>/dev/null || { echo "ended before the kill"; return; }
  done
  local pids
  pids=$(descendants "$ctl_pid")
  kill -9 $pids "$ctl_pid" 2>/dev/null
  local pid
  for pid in $pids "$ctl_pid"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  done
  echo "killed"
}
# told WHAT HOW: one line per kill, so the log shows which moments were caught.
told() { echo "$1: $2" >&2; }
at_least() { (($(count "$1") >= $2)); }
exists() { [[ -e $1 ]]; }
gone() { [[ ! -e $1 ]]; }
listed() {  # FIELD: programDeployed or databaseDeployed of zone 1
  ctl zones list || { fail "zones list failed"; return 1; }
  python3 -c 'import json, sys
print([z[sys.argv[2]] for z in json.load(open(sys.argv[1], encoding="utf-8"))["zones"] if z["section"] == "1"][0])' \
    "$tmp/out" "$1"
}

# The files of an uninterrupted deployment of zone 1: the template with the zone's
# configuration files written in.
expect 0 deploy 1
reference=$(digest "$zone")
[[ $(count "$zone") -ge $program_files ]] || fail "the first deployment left $(count "$zone") files"
[[ ! -e $staging ]] || fail "the staging folder stayed after a deployment"
rm -rf "$zone" && mkdir "$zone"

# A first deployment killed during its copy, once early and once late: the zone folder is
# still the empty one, the zone not deployed; a plain rerun deploys it whole.
for files in 30 $((program_files * 3 / 4)); do
  start_ctl deploy 1
  how=$(kill_when at_least "$staging/1区.new" "$files")
  told "at_least $staging/1区.new $files" "$how"
  [[ $(count "$zone") == 0 ]] || fail "deploy killed after $files staged files ($how): $(count "$zone") files in the zone folder"
  [[ $(listed programDeployed) == False ]] || fail "deploy killed after $files staged files ($how): listed as deployed"
  expect 0 deploy 1
  [[ $(digest "$zone") == "$reference" ]] || fail "the rerun after a kill at $files files did not deploy the zone whole"
  [[ ! -e $staging ]] || fail "the rerun after a kill at $files files left the staging folder"
  rm -rf "$zone" && mkdir "$zone"
done

# A redeployment killed as the new copy takes the place: the zone folder is wholly the old
# deployment or wholly the new one, or missing and not deployed; a rerun with --redeploy
# leaves exactly the new one.
expect 0 deploy 1
printf 'old' >"$zone/old-marker.txt"
old=$(digest "$zone")
start_ctl deploy 1 --redeploy
how=$(kill_when exists "$staging/1区.old")
told "exists $staging/1区.old" "$how"
state=$(listed programDeployed)
now=$(digest "$zone")
if [[ $now == "$old" || $now == "$reference" ]]; then
  [[ $state == True ]] || fail "redeploy killed in the swap ($how): a whole deployment listed as not deployed"
elif [[ -e $zone ]]; then
  fail "redeploy killed in the swap ($how): the zone folder is neither the old deployment nor the new one"
else
  [[ $state == False ]] || fail "redeploy killed in the swap ($how): a missing zone folder listed as deployed"
fi
expect 0 deploy 1 --redeploy
[[ $(digest "$zone") == "$reference" ]] || fail "the redeployment after a kill in the swap is not the new deployment"
[[ ! -e $staging ]] || fail "the redeployment after a kill in the swap left the staging folder"

# The same for the database: a first deployment killed mid-copy leaves no database.
start_ctl deploy-db 1
how=$(kill_when at_least "$db_staging/top1.new" 40)
told "at_least $db_staging/top1.new 40" "$how"
[[ ! -e $database ]] || fail "deploy-db killed mid-copy ($how): $database exists"
[[ $(listed databaseDeployed) == False ]] || fail "deploy-db killed mid-copy ($how): listed as deployed"
ls "$mysql/data" | grep -q . && fail "deploy-db killed mid-copy ($how): the data folder holds $(ls "$mysql/data")"
expect 0 deploy-db 1
diff -r "$root/Tool/数据库" "$database" >/dev/null || fail "the rerun of deploy-db is not the database template"
[[ ! -e $db_staging ]] || fail "deploy-db left its staging folder"

# A database redeployment killed in the swap, then "deploy-db --all": the database is the
# old one or the new one, whole, never a torn copy.
printf 'game rows' >"$database/cq_game.MYD"
old_db=$(digest "$database")
start_ctl deploy-db 1 --redeploy
how=$(kill_when exists "$db_staging/top1.old")
told "exists $db_staging/top1.old" "$how"
expect 0 deploy-db --all
grep -qF "操作完成" "$tmp/err" || fail "deploy-db --all after a kill did not complete"
now=$(digest "$database")
[[ $now == "$old_db" || $now == "$(digest "$root/Tool/数据库")" ]] ||
  fail "deploy-db --all after a redeployment killed in the swap ($how) left a database that is neither"
[[ ! -e $db_staging ]] || fail "deploy-db --all left the staging folder"

# A backup killed mid-copy is never listed; the next backup removes what it left.
rm -rf "$database" && cp -r "$root/Tool/数据库" "$database" && printf 'game rows' >"$database/cq_game.MYD"
rm -rf "$backups"
start_ctl db backup 1
how=$(kill_when at_least "$backups" 40)
told "at_least $backups 40" "$how"
listed_backups() {
  expect 0 db backups 1
  python3 -c 'import json, sys
for b in json.load(open(sys.argv[1]))["backups"]: print(b["name"])' "$tmp/out"
}
for backup in $(listed_backups); do
  diff -r "$database" "$backups/$backup" >/dev/null || fail "the backup killed mid-copy ($how) is listed as $backup"
done
expect 0 db backup 1
ls "$backups" | grep -q '\.part$' && fail "the next backup left the copy of the killed one"
[[ -n $(listed_backups) ]] || fail "the backup after a killed one is not listed"
for backup in $(listed_backups); do
  diff -r "$database" "$backups/$backup" >/dev/null || fail "the listed backup $backup is not the database"
done

# A restore killed in the swap leaves the old database or the restored one.
backup=$(listed_backups | head -n 1)
printf 'changed rows' >"$database/cq_game.MYD"
before=$(digest "$database")
start_ctl db restore 1 "$backup"
how=$(kill_when exists "$db_staging/top1.old")
told "exists $db_staging/top1.old" "$how"
expect 0 deploy-db --all
now=$(digest "$database")
[[ $now == "$before" || $now == "$(digest "$backups/$backup")" ]] ||
  fail "a restore killed in the swap ($how) left a database that is neither the old one nor the backup"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "velkarnctl killed mid-deployment, mid-backup and mid-restore: every zone and database is whole"
