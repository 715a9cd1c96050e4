#!/usr/bin/env bash
# Installs a package and deploys zones with the real velkarnctl.exe: the package served
# with a signed manifest by the package service, unpacked into drive D: of the emulator,
# then a zone's programs and databases copied from its templates; finally MySQL reinstalled
# from the package, with every database backup kept byte for byte beside it.
# Usage: deploy_exe_test.sh VELKARNCTL.EXE SHORT-LIVED.EXE wine-run --state DIR ...
set -u
exe=$1
quick_program=$2
shift 2
run=("$@" "$exe")
[[ $# -ge 3 && ${1##*/} == wine-run && $2 == --state ]] || { echo "needs the emulator wine-run --state DIR"; exit 1; }
drive_d=$3/drive-d
drive_c=$3/prefix/drive_c
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
tmp=$(mktemp -d)
root="$drive_d/VkDeployTest"
mysql="$drive_d/VkDeployMySQL"
backups="$drive_d/VkDeployMySQLBackup"
service_pid=
cleanup() {
  [[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null
  rm -rf "$tmp" "$root" "$mysql" "$backups" "$drive_d/VkDeployElsewhere"
}
trap cleanup EXIT
rm -rf "$root" "$mysql" "$backups" "$drive_d/VkDeployElsewhere"
failures=0
source "$(dirname "$0")/script_support.sh"

expect() {
  local want=$1
  shift
  "${run[@]}" "$@" --settings "$(winpath "$tmp/settings.ini")" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
exists() { [[ -e $1 ]] || fail "missing: $1"; }
absent() { [[ ! -e $1 ]] || fail "should be gone: $1"; }

# The package of version 1640: the server root with its templates and registry, and the
# MySQL files in MYSQL.dat. Zones 1 and 2 share a database; zone 3 has no folder.
python3 - "$tmp/packages" "$quick_program" <<'PY'
import io, os, sys, zipfile
out, quick = sys.argv[1], sys.argv[2]
os.makedirs(out)
gbk = lambda text: text.replace("\n", "\r\n").encode("gbk")
mysql = io.BytesIO()
with zipfile.ZipFile(mysql, "w") as z:
    z.writestr("VkDeployMySQL/my.ini", "[mysqld]\r\nport=3306\r\n")
    z.write(quick, "VkDeployMySQL/bin/mysqld-nt.exe")
zones = "".join(f"[{n}]\nServerName=魔域{n}区\nDir={n}区\nAccPort=700{n}\nMsgPort=952{n}\nPointPort=600{n}\n"
                f"SqlDBIp=127.0.0.1\nSqlDBPort=3306\nSqlDBUser=test\nSqlDBPass=x\nSqlDBName={db}\n"
                for n, db in ((1, "vkdb1"), (2, "vkdb1"), (3, "vkdb3")))
with zipfile.ZipFile(os.path.join(out, "server-1640.zip"), "w") as z:
    z.writestr("VkDeployTest/config/Config.ini", gbk("[Eail_bak]\nbiaoshi=旧标签\n"))
    z.writestr("VkDeployTest/config/DirSet.ini", gbk(zones))
    for n in (1, 2):
        z.writestr(f"VkDeployTest/GameServer/{n}区/", "")
    z.writestr("VkDeployTest/Tool/模板/ACCServer/AccountServer.exe", "MZ stand-in")
    z.writestr("VkDeployTest/Tool/模板/Gameserver/config.ini", gbk("[System]\n"))
    z.writestr("VkDeployTest/Tool/数据库/cq_user.MYD", b"\x00" * 4096)
    z.writestr("VkDeployTest/MYSQL.dat", mysql.getvalue())
PY
bash "$tools/manifest/make-key.sh" "$tmp/key" >/dev/null || fail "make-key.sh"
python3 "$tools/package-service/package_service.py" --root "$tmp/packages" --port 0 --port-file "$tmp/port" &
service_pid=$!
for _ in $(seq 100); do [[ -s $tmp/port ]] && break; sleep 0.1; done
port=$(cat "$tmp/port")
{
  printf '[start]\r\n[dowload7]http://127.0.0.1:%s/server-1640.zip[/dowload7]\r\n' "$port"
  bash "$tools/manifest/hash.sh" "$tmp/packages/server-1640.zip" 7
  printf '[end]\r\n'
} >"$tmp/packages/packages.txt"
bash "$tools/manifest/sign.sh" "$tmp/key/manifest-private.pem" "$tmp/packages/packages.txt" >/dev/null
printf '[Settings]\r\nManifestAddress=http://127.0.0.1:%s/packages.txt\r\nServerRoot=D:\\VkDeployTest\r\nMySqlDir=D:\\VkDeployMySQL\r\n' \
  "$port" >"$tmp/settings.ini"
python3 "$tools/manifest/set-public-key.py" "$tmp/settings.ini" "$tmp/key/manifest-public.hex" || fail "set-public-key.py"

# A package whose bytes differ from the signed digest installs nothing and records no
# version, though the server root's config folder is there to take the label.
package=$tmp/packages/server-1640.zip
cp "$package" "$tmp/good.zip"
python3 - "$package" <<'PY2'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[1], "wb").write(data)
PY2
mkdir -p "$root/config"
expect 1 install 1640
absent "$root/config/Config.ini"
absent "$root/Tool"
absent "$mysql"
absent "$drive_c/VARazore.zip"
contains "$tmp/err" "下载的文件校验值不符"
contains "$tmp/err" "服务端包未能安装，没有记下版本，安装已停止"
cp "$tmp/good.zip" "$package"

expect 0 install 1640
exists "$root/Tool/模板/ACCServer/AccountServer.exe"
iconv -f GBK -t UTF-8 "$root/config/Config.ini" | grep -q "biaoshi=1640服务端" || fail "the label was not written"
exists "$mysql/my.ini"
absent "$drive_c/VARazore.zip"
contains "$tmp/err" "正在初始化设置..."
contains "$tmp/err" "正在启动数据库..."

# An installed architecture is deleted only when the command says so.
expect 1 install 1640
contains "$tmp/out" "--reinstall"
exists "$root/Tool/模板/ACCServer/AccountServer.exe"

expect 0 deploy 1
exists "$root/GameServer/1区/ACCServer/AccountServer.exe"
contains "$tmp/err" "正在部署：创建ACCSERVER帐号服务器..."
contains "$tmp/err" "服务器部署完成！"

touch "$root/GameServer/1区/only-old.txt"
expect 1 deploy 1
exists "$root/GameServer/1区/only-old.txt"
expect 0 deploy 1 --redeploy
absent "$root/GameServer/1区/only-old.txt"
exists "$root/GameServer/1区/ACCServer/AccountServer.exe"

expect 1 deploy 3
contains "$tmp/err" "该区目录未创建，请创建好目录再试！目录名：3区"
absent "$root/GameServer/3区"

# A deployment killed half way: the copy goes to the staging folder, so the list shows
# the zone as the disk has it, and the next deployment completes the copy.
mkdir -p "$root/Tool/模板/Gameserver/data"
for i in $(seq 2000); do printf 'file %s\r\n' "$i" >"$root/Tool/模板/Gameserver/data/$i.dat"; done
"${run[@]}" deploy 2 --settings "$(winpath "$tmp/settings.ini")" >/dev/null 2>&1 &
deploy_pid=$!
staged="$root/GameServer/.velkarn-staging/2区.new/Gameserver/data"
for _ in $(seq 100); do [[ -d $staged ]] && break; sleep 0.1; done
pkill -9 -f 'velkarnctl.exe deploy 2'
wait "$deploy_pid" 2>/dev/null
copied=$(find "$staged" "$root/GameServer/2区/Gameserver/data" -name '*.dat' 2>/dev/null | wc -l)
((copied < 2000)) || fail "the deployment was not interrupted (copied $copied files)"
expect 0 zones list
if [[ -f $root/GameServer/2区/Gameserver/config.ini ]]; then state=已部署; flag=--redeploy; else state=未部署; flag=; fi
python3 - "$tmp/out" "$state" <<'PY' || fail "zone 2 is not listed as $state"
import json, sys
zones = json.load(open(sys.argv[1], encoding="utf-8"))["zones"]
sys.exit(0 if [z["programState"] for z in zones if z["section"] == "2"] == [sys.argv[2]] else 1)
PY
expect 0 deploy 2 $flag
[[ $(find "$root/GameServer/2区/Gameserver/data" -name '*.dat' | wc -l) == 2000 ]] || fail "the redeployment did not complete"

expect 0 deploy-db --all
exists "$mysql/data/vkdb1/cq_user.MYD"
exists "$mysql/data/vkdb3/cq_user.MYD"
contains "$tmp/err" "操作完成"

# A link where a database folder or a zone folder belongs counts as present and is never
# written through: the folder it points to keeps its bytes.
elsewhere=$(cd "$drive_d" && pwd)/VkDeployElsewhere
mkdir -p "$elsewhere"
printf 'precious' >"$elsewhere/own.MYD"
rm -rf "$mysql/data/vkdb3"
ln -s "$elsewhere" "$mysql/data/vkdb3"
expect 0 deploy-db --all
contains "$tmp/err" "跳过数据库“vkdb3”"
contains "$tmp/err" "是交接点或符号链接"
for flag in "" --redeploy; do
  expect 1 deploy-db 3 $flag
  contains "$tmp/err" "vkdb3”是交接点或符号链接，部署不会通过它写入它指向的文件夹"
done
mkdir -p "$root/GameServer"
ln -s "$elsewhere" "$root/GameServer/3区"
expect 1 deploy 3
contains "$tmp/err" "3区”是交接点或符号链接，部署不会通过它写入它指向的文件夹"
[[ $(ls "$elsewhere") == own.MYD && $(cat "$elsewhere/own.MYD") == precious ]] ||
  fail "a deployment wrote through a link: $(ls "$elsewhere" | tr '\n' ' ')"
rm "$mysql/data/vkdb3" "$root/GameServer/3区"
expect 0 deploy-db --all
exists "$mysql/data/vkdb3/cq_user.MYD"

touch "$mysql/data/vkdb1/stale.MYD"
expect 1 deploy-db 1
expect 0 deploy-db 1 --redeploy
absent "$mysql/data/vkdb1/stale.MYD"
contains "$tmp/err" "数据库部署完成！"

expect 64 deploy-db
expect 64 install 165X

# MySQL and the web server: the package's MySQL has no bin\mysqld.exe, and the manifest
# names no web server (entry 6), so both starts are refused and say why.
expect 1 mysql start
contains "$tmp/err" "系统找不到MySql文件，请把MySql文件放在D盘主目录里！"
expect 1 web start
contains "$tmp/err" "正在初始化设置..."
contains "$tmp/err" "网站程序下载后仍然不存在"
exists "$root/WEB"
absent "$root/ZeRovOduder.zip"
expect 64 start
expect 64 mysql restart
expect 1 start-bots 9
contains "$tmp/out" "没有这个区：9"

# "重装MySql" deletes the MySQL folder. The redeployment above backed vkdb1 up beside it, in
# the folder settings show names; backups an earlier version left inside it (one under a
# name the backup folder has too) move out before anything is deleted.
expect 0 settings show
python3 - "$tmp/out" <<'PY' || fail "settings show names another backup folder"
import json, sys
sys.exit(json.load(open(sys.argv[1], encoding="utf-8"))["settings"]["DatabaseBackupDir"] != "D:\\VkDeployMySQLBackup")
PY
mapfile -t made < <(ls "$backups" 2>/dev/null)
((${#made[@]} == 1)) || fail "the redeployment left ${#made[@]} backups in $backups, not 1"
made=${made[0]:-none}
mkdir -p "$mysql/backup/vkdb3-20240101-080000/sub" "$mysql/backup/$made"
printf 'early\0\377\r\n' >"$mysql/backup/vkdb3-20240101-080000/cq_user.MYD"
printf 'gbk' >"$mysql/backup/vkdb3-20240101-080000/sub/db.opt"
printf 'left inside' >"$mysql/backup/$made/cq_user.MYD"
digest() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
kept=$(digest "$backups/$made")
early=$(digest "$mysql/backup/vkdb3-20240101-080000")
same_name=$(digest "$mysql/backup/$made")

# A backup folder inside the MySQL folder is refused before anything is stopped or deleted.
printf 'DatabaseBackupDir=D:\\VkDeployMySQL\\backup\r\n' >>"$tmp/settings.ini"
expect 1 mysql reinstall
contains "$tmp/err" "数据库备份文件夹“D:\\VkDeployMySQL\\backup”在MySQL文件夹“D:\\VkDeployMySQL”里"
exists "$mysql/data/vkdb1/cq_user.MYD"
[[ $(digest "$mysql/backup/$made") == "$same_name" ]] || fail "the refused reinstallation changed $mysql/backup"
sed -i '/^DatabaseBackupDir=/d' "$tmp/settings.ini"

# The package's MySQL has no bin\mysqld.exe, so the start after the unpacking is refused.
expect 1 mysql reinstall
contains "$tmp/err" " 重装将删除 D:\\VkDeployMySQL，其中有2个区数据库：vkdb1、vkdb3（数据库备份在 D:\\VkDeployMySQLBackup，不会删除）"
contains "$tmp/err" "已把2个旧备份从 D:\\VkDeployMySQL\\backup 移到 D:\\VkDeployMySQLBackup"
contains "$tmp/err" "系统找不到MySql文件"
exists "$mysql/my.ini"
absent "$mysql/data"
absent "$mysql/backup"
[[ $(digest "$backups/$made") == "$kept" ]] || fail "the redeployment's backup changed"
[[ $(digest "$backups/vkdb3-20240101-080000") == "$early" ]] || fail "the early backup of vkdb3 is not kept as it was"
[[ $(digest "$backups/$made-2") == "$same_name" ]] || fail "the early backup named $made is not kept as $made-2"
expect 0 db backups 1
python3 - "$tmp/out" "$made" <<'PY' || fail "db backups 1 doesn't list both backups of vkdb1"
import json, sys
names = [b["name"] for b in json.load(open(sys.argv[1], encoding="utf-8"))["backups"]]
sys.exit(names != [sys.argv[2] + "-2", sys.argv[2]])
PY

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "install and deployment through velkarnctl.exe: all checks passed"
