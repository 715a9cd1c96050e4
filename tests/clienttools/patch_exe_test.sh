#!/usr/bin/env bash
# Builds client patches with the real velkarnctl.exe: the DLL packages served with a signed
# manifest by the package service, the source patch and the server root on drive D: of the
# emulator, the 898 patch packed by the RAR stand-in. Each patch is tested with the
# system's own unzip, unpacked with it and compared with the source patch unpacked and its
# DLL package unpacked over it.
# Usage: patch_exe_test.sh VELKARNCTL.EXE RAR.EXE wine-run --state DIR ...
set -u
exe=$1
rar_standin=$2
shift 2
run=("$@" "$exe")
[[ $# -ge 3 && ${1##*/} == wine-run && $2 == --state ]] || { echo "needs the emulator wine-run --state DIR"; exit 1; }
drive_d=$3/drive-d
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
tmp=$(mktemp -d)
root="$drive_d/VkPatchTest"
source_folder="$drive_d/VkPatchSource"
rar_folder="$drive_d/VkPatchRar"
service_pid=
cleanup() {
  [[ -n $service_pid ]] && kill "$service_pid" 2>/dev/null
  rm -rf "$tmp" "$root" "$source_folder" "$rar_folder"
}
trap cleanup EXIT
rm -rf "$root" "$source_folder" "$rar_folder"
failures=0

winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {
  local want=$1 settings=$2
  shift 2
  "${run[@]}" "$@" --settings "$(winpath "$settings")" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || { fail "velkarnctl $* exited $got, expected $want"; cat "$tmp/out" "$tmp/err"; }
}
contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$1" || fail "$1 should not hold: $2"; }
# unzip ARCHIVE FOLDER: GBK names stored by a Windows (not DOS) host come out as their bytes.
unpack() { unzip -q -o "$1" -d "$2" || fail "unzip $1"; }
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
# same_patch VERSION: the built patch holds the source patch with the DLL package over it.
same_patch() {
  local version=$1
  rm -rf "$tmp/want" "$tmp/got"
  unpack "$source_folder/原补丁.zip" "$tmp/want"
  unpack "$tmp/svc/root/dll-$version.zip" "$tmp/want"
  unzip -tq "$root/WEB/${version}patch.zip" >"$tmp/test" || { fail "unzip -t of the $version patch"; cat "$tmp/test"; }
  unpack "$root/WEB/${version}patch.zip" "$tmp/got"
  diff -r "$tmp/want" "$tmp/got" >"$tmp/diff" || { fail "the $version patch differs"; cat "$tmp/diff"; }
  [[ $(cat "$tmp/got/ini/version.dat") == "$version DLL version"* ]] || fail "the $version DLL did not win"
  [[ -f "$tmp/got/ini/$(gbk 界面).ini" && -f "$tmp/got/data/$(gbk 地图)/map1.dmap" && -d $tmp/got/empty ]] ||
    fail "the $version patch lost its layout: $(ls "$tmp/got")"
}

# The package service with the DLL packages of entries 2, 3 and 10.
mkdir -p "$tmp/svc/root"
bash "$tools/manifest/make-key.sh" "$tmp/svc/keys" >/dev/null || fail "make-key.sh"
python3 "$tools/package-service/package_service.py" --root "$tmp/svc/root" --port 0 --port-file "$tmp/svc/port" &
service_pid=$!
for _ in $(seq 100); do [[ -s $tmp/svc/port ]] && break; sleep 0.1; done
python3 "$here/patch_packages_fixture.py" "$tmp/svc" || fail "patch_packages_fixture.py"
port=$(cat "$tmp/svc/port")

# The server root and a source patch with GBK names, a file the DLL packages replace, one
# larger than a read and files of every size the packer cuts differently (empty, tiny, a
# piece of 512 KiB, several pieces of noise and of text, many small ones); and a source
# patch without its "ini" folder, which a build refuses, with a file of its own.
mkdir -p "$root/config" "$root/Tool" "$root/WEB" "$source_folder" "$rar_folder"
cp "$rar_standin" "$rar_folder/Rar.exe"
python3 - "$source_folder/原补丁.zip" "$source_folder/无ini.zip" <<'PY'
import os, random, sys, zipfile
class Gbk(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits & ~0x800
def write(path, files):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files:
            entry = Gbk(name, (2026, 1, 2, 3, 4, 6))
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, data)
rng = random.Random(25)
def text(size):
    words = [bytes(rng.choice(b"abcdefghij") for _ in range(rng.randint(2, 8))) for _ in range(300)]
    out = bytearray()
    while len(out) < size:
        out += rng.choice(words) + b" "
    return bytes(out[:size])
sizes = [("sizes/empty.dat", b""), ("sizes/one.dat", b"1"), ("sizes/piece.bin", rng.randbytes(512 * 1024)),
         ("sizes/noise.bin", rng.randbytes(3 * 1024 * 1024 + 7)), ("sizes/text.txt", text(6 * 1024 * 1024 + 3))]
sizes += [(f"sizes/small/f{i:03d}.dat", rng.randbytes(i * 151) if i % 2 else text(i * 173)) for i in range(200)]
write(sys.argv[1], (("ini/", b""), ("ini/version.dat", b"source version\r\n"),
                    ("ini/界面.ini", "[界面]\r\n".encode("gbk")), ("data/地图/map1.dmap", os.urandom(300 * 1024)),
                    ("Readme.txt", b"source readme"), ("empty/", b"")) + tuple(sizes))
write(sys.argv[2], (("Readme.txt", b"no ini here"), ("stale/旧.dll", b"from a refused source")))
PY
settings() {  # settings FILE MANIFEST RAR
  printf '[Settings]\r\nManifestAddress=http://127.0.0.1:%s/%s\r\nServerRoot=D:\\VkPatchTest\r\nMySqlDir=D:\\VkPatchMySQL\r\nRarProgramPath=%s\r\n' \
    "$port" "$2" "$3" | iconv -f UTF-8 -t GBK >"$1"
  python3 "$tools/manifest/set-public-key.py" "$1" "$tmp/svc/keys/manifest-public.hex" || fail "set-public-key.py"
}
settings "$tmp/settings.ini" patch.txt 'D:\VkPatchRar\Rar.exe'
settings "$tmp/no-rar.ini" patch.txt ''
settings "$tmp/wrong-check.ini" patch-wrong-check.txt 'D:\VkPatchRar\Rar.exe'
source_patch='D:\VkPatchSource\原补丁.zip'

# A refused source leaves none of its files for the next build.
expect 1 "$tmp/settings.ini" patch build 345 'D:\VkPatchSource\无ini.zip'
contains "$tmp/err" "检测到：你所选取的原补丁 不正确！ 请重新选择！"
[[ -d $root/Tool/补丁 && -z $(ls -A "$root/Tool/补丁") ]] || fail "the refused build left files: $(ls -A "$root/Tool/补丁")"

expect 0 "$tmp/settings.ini" patch build 345 "$source_patch"
same_patch 345
contains "$tmp/err" "下载345配套DLL补丁中......"
contains "$tmp/err" "补丁名称：【345patch.zip】"
contains "$tmp/out" '"patch"'
[[ ! -e $root/Tool/补丁 ]] || fail "the working folder stayed"
# Entry by entry: the source patch and the 345 DLL package, nothing of the refused source.
unzip -Z1 "$root/WEB/345patch.zip" | iconv -f GBK -t UTF-8 >"$tmp/entries"
{
  printf '%s\n' DLL/ DLL/Graphic.dll Readme.txt data/ data/地图/ data/地图/map1.dmap data/地图/新地图.dmap \
    empty/ ini/ ini/version.dat ini/补丁说明.ini ini/界面.ini sizes/ sizes/empty.dat sizes/noise.bin sizes/one.dat \
    sizes/piece.bin sizes/small/
  printf 'sizes/small/f%03d.dat\n' {0..199}
  printf '%s\n' sizes/text.txt
} >"$tmp/want-entries"
diff "$tmp/want-entries" "$tmp/entries" >"$tmp/diff" || { fail "the 345 patch's entries differ"; cat "$tmp/diff"; }

# A DLL package that fails its check: the package is named, no patch is made and the
# published one stays as it was.
cp "$root/WEB/345patch.zip" "$tmp/published-345.zip"
expect 1 "$tmp/wrong-check.ini" patch build 345 "$source_patch"
contains "$tmp/err" "345的DLL补丁包（软件包清单第3项）不可用，补丁没有制作"
lacks "$tmp/err" "补丁重铸全部完成"
lacks "$tmp/err" "下载345DLL补丁解压完成"
cmp -s "$tmp/published-345.zip" "$root/WEB/345patch.zip" || fail "the published 345 patch changed"
[[ -z $(ls -A "$root/Tool/补丁") ]] || fail "the stopped build left files: $(ls -A "$root/Tool/补丁")"

printf 'an older patch' >"$root/WEB/898patch.zip"
expect 0 "$tmp/settings.ini" patch build 898 "$source_patch"
same_patch 898
iconv -f GBK -t UTF-8 "$rar_folder/Rar.log" >"$tmp/rar.log" || fail "Rar.log is not GBK"
contains "$tmp/rar.log" ' a -m3 -ep1 -scul -r0 -iext -o+ "D:\VkPatchTest\Tool\898patch.zip.part" "D:\VkPatchTest\Tool\补丁"'
contains "$tmp/err" "补丁重铸全部完成......"

expect 1 "$tmp/no-rar.ini" patch build 898 "$source_patch"
contains "$tmp/err" "rar路径不存在，请确认是否初始化成功"
lacks "$tmp/err" "补丁重铸全部完成"
[[ -d $root/Tool/补丁/ini ]] || fail "the working folder should stay after the RAR error"

# No WEB folder: the failure is told and no patch file is left anywhere.
rm -rf "$root/WEB"
expect 2 "$tmp/settings.ini" patch build 164X "$source_patch"
contains "$tmp/err" "补丁的存放文件夹不存在"
lacks "$tmp/err" "补丁重铸全部完成"
[[ -z $(find "$root" -name '*patch.zip*') ]] || fail "a patch file was left: $(find "$root" -name '*patch.zip*')"

mkdir -p "$root/WEB"
expect 0 "$tmp/settings.ini" patch build 164X "$source_patch"
same_patch 164X

expect 64 "$tmp/settings.ini" patch build 1640 "$source_patch"
expect 64 "$tmp/settings.ini" patch build 345

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "client patches through velkarnctl.exe: all checks passed"
