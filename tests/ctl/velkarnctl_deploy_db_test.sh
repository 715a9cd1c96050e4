#!/usr/bin/env bash
# Deploys zone databases with the real velkarnctl.exe and reads them with a real MariaDB
# server: the demo packages' database template (made by MariaDB) copied to
# <MySqlDir>\data\<SqlDBName> must be a database the server opens, with the template's rows,
# under the name the zone's configuration files give the game servers; a database restored
# from the backup a redeployment made must open with the game's rows.
# Usage: velkarnctl_deploy_db_test.sh VELKARNCTL.EXE [EMULATOR...]
set -u
exe=$(realpath "$1")
shift
run=("$@" "$exe")
here=$(cd "$(dirname "$0")" && pwd)
tools="$here/../../tools"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-deploy-db.XXXXXX")
trap 'mariadb_stop; rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/script_support.sh"
source "$here/mariadb_support.sh"

# expect CODE ARGS...: runs velkarnctl, keeps its output in $tmp/out and $tmp/err.
expect() {
  local want=$1
  shift
  "${run[@]}" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }

# A 1640 server root with two zones and the database template; MySQL's data folder empty.
# The backups go beside the MySQL folder.
root="$tmp/VARazore"
mysql="$tmp/MySQL"
backups="$tmp/MySQLBackup"
mkdir -p "$root/config" "$mysql/data"
for zone in 1 2; do mkdir -p "$root/GameServer/${zone}区/ACCServer" "$root/GameServer/${zone}区/Gameserver"; done
printf '[Eail_bak]\nbiaoshi=1640服务端\n' | gbk >"$root/config/Config.ini"
for zone in 1 2; do
  folder="D:\\VARazore\\GameServer\\${zone}区"
  printf '[%s]\nServerName=魔域%s区\nDir=%s区\nAccPort=720%s\nMsgPort=972%s\nPointPort=620%s\n' \
    "$zone" "$zone" "$zone" "$zone" "$zone" "$zone"
  printf 'SqlDBIp=127.0.0.1\nSqlDBPort=3306\nSqlDBUser=test\nSqlDBPass=vjrx\nSqlDBName=top%s\n' "$zone"
  printf 'AccServer=%s\\ACCServer\\AccountServer.exe\nMsgServer=%s\\Gameserver\\MsgServer.exe\n' "$folder" "$folder"
  printf 'NpcServer=%s\\Gameserver\\NpcServer.exe\nAppMonitor=1\nEnabledDouble=0\nRunGateIcoIndex=%s\n' "$folder" "$zone"
done | gbk >"$root/config/DirSet.ini"
template="$root/Tool/数据库"
bash "$tools/demo-packages/make-database-template.sh" "$template" || { echo "FAIL: no database template"; exit 1; }
paths=(--server-root "$(winpath "$root")" --mysql-dir "$(winpath "$mysql")" --settings "$(winpath "$tmp/VelkarnSettings.ini")")

# Zone 1 alone: the template's files become the folder top1, and the zone's files name it.
expect 0 deploy-db 1 "${paths[@]}"
contains "$tmp/out" '"result": "done"'
contains "$tmp/err" "数据库部署完成！"
[[ ! -e $mysql/data/top2 ]] || fail "deploy-db 1 made the database of zone 2"
same_files() {
  diff -r "$template" "$1" >/dev/null || fail "$1 is not a copy of the database template"
}
same_files "$mysql/data/top1"
database=$(tr -d '\r' <"$root/GameServer/1区/ACCServer/account.ini" | sed -n 's/^UserDB=//p')
[[ $database == top1 ]] || fail "account.ini names the database '$database', not top1"

# Every zone whose database is missing: top2 is made, top1 is left as it is.
touch -d '2020-01-01' "$mysql/data/top1/cq_user.MYD"
expect 0 deploy-db --all "${paths[@]}"
contains "$tmp/out" '"result": "done"'
same_files "$mysql/data/top2"
[[ $(stat -c %Y "$mysql/data/top1/cq_user.MYD") == $(date -d '2020-01-01' +%s) ]] ||
  fail "deploy-db --all touched the existing database top1"

mariadb_start "$mysql/data"
read_template_rows "$database"
read_template_rows top2
# The game changes its database: zone 1's player loses his money, a table is added.
query "changing top1" "UPDATE top1.cq_user SET money = 0 WHERE id = 1000001;
  CREATE TABLE top1.cq_log (id INT NOT NULL) ENGINE=MyISAM;
  SELECT money FROM top1.cq_user WHERE id = 1000001" "0"
query "top2 apart from top1" "SELECT money FROM top2.cq_user WHERE id = 1000001" "1000"
mariadb_stop

# A redeployment clears the zone's database and gives back the template's rows.
expect 1 deploy-db 1 "${paths[@]}"
contains "$tmp/out" "--redeploy"
[[ -e $mysql/data/top1/cq_log.frm ]] || fail "a refused redeployment changed top1"
expect 0 deploy-db 1 --redeploy "${paths[@]}"
contains "$tmp/out" '"result": "done"'
[[ ! -e $mysql/data/top1/cq_log.frm ]] || fail "the redeployment kept the game's own table"
same_files "$mysql/data/top1"
mariadb_start "$mysql/data"
read_template_rows top1
mariadb_stop

# The redeployment copied the game's database aside first; restoring that backup gives
# MariaDB the game's rows and table again.
backups_field() {  # FIELD: one line per listed backup
  python3 -c 'import json, sys
for b in json.load(open(sys.argv[1]))["backups"]: print(b[sys.argv[2]])' "$tmp/out" "$1"
}
expect 0 db backups 1 "${paths[@]}"
mapfile -t names < <(backups_field name)
((${#names[@]} == 1)) || fail "db backups 1 lists ${#names[@]} backups after one redeployment, not 1"
game_backup=${names[0]:-none}
[[ $game_backup =~ ^top1-[0-9]{8}-[0-9]{6}$ ]] || fail "the backup's name is '$game_backup'"
[[ -e $backups/$game_backup/cq_log.frm ]] || fail "the backup lacks the game's own table"
folder_digest() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
before=$(folder_digest "$mysql/data/top1")
expect 1 db restore 1 ../data/top2 "${paths[@]}"
contains "$tmp/err" "不是数据库“top1”的备份"
[[ $(folder_digest "$mysql/data/top1") == "$before" ]] || fail "a refused restore changed top1"
expect 0 db restore 1 "$game_backup" "${paths[@]}"
contains "$tmp/out" '"result": "done"'
diff -r "$backups/$game_backup" "$mysql/data/top1" >/dev/null || fail "top1 differs from the restored backup"
mariadb_start "$mysql/data"
query "restored top1" "SELECT money FROM top1.cq_user WHERE id = 1000001" "0"
query "restored tables" "SHOW TABLES FROM top1" $'cq_config\ncq_item\ncq_log\ncq_user'
query "restored check" "CHECK TABLE top1.cq_user, top1.cq_log" \
  "top1.cq_user${tab}check${tab}status${tab}OK
top1.cq_log${tab}check${tab}status${tab}OK"
mariadb_stop

# The restore backed the redeployed database up first; with one backup kept, the older one
# is marked, and both are still there.
printf '[Settings]\r\nDatabaseBackupsKept=1\r\n' >"$tmp/VelkarnSettings.ini"
expect 0 db backups 1 "${paths[@]}"
mapfile -t names < <(backups_field name)
mapfile -t old < <(backups_field old)
[[ ${#names[@]} == 2 && ${names[1]:-} == "$game_backup" ]] || fail "after the restore: ${names[*]}"
[[ ${old[*]:-} == "False True" ]] || fail "old marks: ${old[*]:-}"
for name in "${names[@]}"; do [[ -d $backups/$name ]] || fail "$name is gone"; done
[[ -e $backups/${names[0]:-none}/cq_user.frm && ! -e $backups/${names[0]:-none}/cq_log.frm ]] ||
  fail "the newest backup is not the redeployed database"

# A backup an earlier version left in the MySQL folder is listed, moved beside it.
mkdir -p "$mysql/backup/top1-20240101-080000"
printf 'early rows' >"$mysql/backup/top1-20240101-080000/cq_user.MYD"
expect 0 db backups 1 "${paths[@]}"
mapfile -t names < <(backups_field name)
[[ ${names[*]:-} == *" top1-20240101-080000" ]] || fail "db backups 1 doesn't list the early backup last: ${names[*]:-}"
[[ ! -e $mysql/backup && $(cat "$backups/top1-20240101-080000/cq_user.MYD" 2>/dev/null) == "early rows" ]] ||
  fail "the early backup was not moved beside the MySQL folder"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "velkarnctl deploy-db and db restore: MariaDB reads every deployed and restored zone database"
