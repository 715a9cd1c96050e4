# A real MariaDB server for the test scripts that check what the program leaves in MySQL's
# data or backup folders: started on a port of its own on 127.0.0.1 over a data folder,
# asked with `sql` and `query`, stopped again. Sourced after the script defines $tmp and
# fail(); the database template's rows are the ones make-database-template.sh writes.

find_program() { command -v "$1" 2>/dev/null || { [[ -x /usr/sbin/$1 ]] && echo "/usr/sbin/$1"; }; }
mariadbd=$(find_program mariadbd)
client=$(find_program mariadb)
if [[ -z $mariadbd || -z $client ]]; then
  echo "FAIL: MariaDB (mariadbd, mariadb) is missing; bash scripts/setup.sh installs Debian's mariadb-server"
  exit 1
fi

mariadb_pid=""
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sql() {
  "$client" --no-defaults --protocol=tcp --host=127.0.0.1 --port="$port" --user=root \
    --default-character-set=utf8mb4 --batch --skip-column-names "$@"
}

# mariadb_start DATADIR: the server over that data folder, ready for queries.
mariadb_start() {
  local user_option=()
  [[ $(id -u) != 0 ]] || user_option=(--user=root)
  "$mariadbd" --no-defaults "${user_option[@]}" --datadir="$1" --tmpdir="$tmp" \
    --bind-address=127.0.0.1 --port="$port" --socket="$tmp/mariadbd.sock" --pid-file="$tmp/mariadbd.pid" \
    --log-error="$tmp/mariadbd.log" --skip-grant-tables --innodb=OFF \
    --default-storage-engine=MyISAM --default-tmp-storage-engine=MyISAM 2>>"$tmp/mariadbd.log" &
  mariadb_pid=$!
  for _ in $(seq 300); do
    sql -e "SELECT 1" >/dev/null 2>&1 && return 0
    kill -0 "$mariadb_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$tmp/mariadbd.log"
  echo "FAIL: mariadbd did not start on 127.0.0.1:$port"
  exit 1
}

mariadb_stop() {
  [[ -n $mariadb_pid ]] || return 0
  sql -e "SHUTDOWN" >/dev/null 2>&1 || kill "$mariadb_pid" 2>/dev/null
  wait "$mariadb_pid" 2>/dev/null
  mariadb_pid=""
}

# query NAME SQL EXPECTED: the rows (tab-separated lines) the server gives for SQL.
query() {
  local got
  got=$(sql -e "$2" 2>&1) || { fail "$1: $got"; return; }
  [[ $got == "$3" ]] || fail "$1: got
$got
expected
$3"
}
tab=$'\t'
users="1000001${tab}1${tab}魔域勇士${tab}1${tab}1000
1000002${tab}2${tab}暗夜精灵${tab}15${tab}250000
1000003${tab}3${tab}Blade${tab}130${tab}99999999"
read_template_rows() {
  local db=$1
  query "$db tables" "SHOW TABLES FROM $db" $'cq_config\ncq_item\ncq_user'
  query "$db.cq_user" "SELECT id, account_id, name, level, money FROM $db.cq_user ORDER BY id" "$users"
  query "$db.cq_item" "SELECT id, type, owner_id, amount FROM $db.cq_item ORDER BY id" \
    "1${tab}410301${tab}1000001${tab}1
2${tab}1000000${tab}1000001${tab}5
3${tab}134005${tab}1000002${tab}1
4${tab}1050002${tab}1000003${tab}20"
  query "$db.cq_config" "SELECT id, name, value FROM $db.cq_config ORDER BY id" \
    "1${tab}服务器名称${tab}魔域
2${tab}exp_rate${tab}1
3${tab}max_level${tab}140"
  query "$db engine and character set" \
    "SELECT DISTINCT engine, table_collation FROM information_schema.tables WHERE table_schema = '$db'" \
    "MyISAM${tab}gbk_chinese_ci"
  query "$db check" "CHECK TABLE $db.cq_user, $db.cq_item, $db.cq_config" \
    "$db.cq_user${tab}check${tab}status${tab}OK
$db.cq_item${tab}check${tab}status${tab}OK
$db.cq_config${tab}check${tab}status${tab}OK"
}
