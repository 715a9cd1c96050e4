#!/usr/bin/env bash
# Makes the demo packages' zone database: a private MariaDB server (Debian's mariadb-server,
# installed by scripts/setup.sh) runs database-template.sql in a scratch data folder, is
# shut down cleanly, and the database's own folder is copied into FOLDER: db.opt and each
# MyISAM table's .frm, .MYD and .MYI. The server listens on no port and is stopped on
# every way out.
# Usage: make-database-template.sh FOLDER      (FOLDER is created; it must not hold files)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: make-database-template.sh FOLDER}
database=zone_template

die() { echo "make-database-template: $*" >&2; exit 1; }

find_program() {
  command -v "$1" 2>/dev/null || { [[ -x /usr/sbin/$1 ]] && echo "/usr/sbin/$1"; } || true
}
server=$(find_program mariadbd)
client=$(find_program mariadb)
[[ -n $server && -n $client ]] ||
  die "MariaDB's server (mariadbd) or client (mariadb) is missing; bash scripts/setup.sh installs Debian's mariadb-server"
if [[ -e $target && ! -d $target ]]; then
  die "$target is not a folder"
elif [[ -d $target && -n $(ls -A "$target") ]]; then
  die "$target already holds files"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velkarn-db-template.XXXXXX")
server_pid=""
stop_server() {
  if [[ -n $server_pid ]] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop_server EXIT

socket="$scratch/mariadb.sock"
mkdir "$scratch/data"
user_option=()
[[ $(id -u) != 0 ]] || user_option=(--user=root)
# No grant tables and no InnoDB: only the template's own MyISAM files are wanted.
"$server" --no-defaults "${user_option[@]}" --datadir="$scratch/data" --tmpdir="$scratch" \
  --socket="$socket" --pid-file="$scratch/mariadbd.pid" --log-error="$scratch/error.log" \
  --skip-networking --skip-grant-tables --innodb=OFF \
  --default-storage-engine=MyISAM --default-tmp-storage-engine=MyISAM 2>>"$scratch/error.log" &
server_pid=$!

sql() { "$client" --no-defaults --socket="$socket" --default-character-set=utf8mb4 "$@"; }
for _ in $(seq 300); do
  sql -e "SELECT 1" >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$scratch/error.log" >&2; die "mariadbd stopped while starting"; }
  sleep 0.1
done
sql -e "SELECT 1" >/dev/null 2>&1 || { cat "$scratch/error.log" >&2; die "mariadbd did not answer within 30 seconds"; }

sql <"$here/database-template.sql" || die "database-template.sql failed"
sql -e "SHUTDOWN" || die "mariadbd refused to shut down"
wait "$server_pid" || { cat "$scratch/error.log" >&2; die "mariadbd did not stop cleanly"; }
server_pid=""

mkdir -p "$target"
cp "$scratch/data/$database"/* "$target/"
