#!/usr/bin/env python3
"""Builds the demo packages and their manifest into one folder.

Four server packages (345, 898, 1640, 1643), the DLL packages of the patch builder, the GM
tool, the web server and the hot-update tool, each a ZIP archive, and packages.txt, the
manifest that points at them on the local package service. Python 3 standard library only;
the archives are made at build time and are the same bytes on every run.

Each server package's database template (Tool/数据库) is a real MySQL database folder made
by MariaDB (make-database-template.sh); its table files carry creation times, so the same
bytes come back only from the same template (--database-template).

Entry names: the old packages (345, 898, their DLL packages and the GM tool) store Chinese
names as GBK bytes without the UTF-8 flag, as the archivers of their time did; the newer
ones (1640, 1643, the 164X DLL package and the hot-update tool) store UTF-8 names with the
flag set, as does MYSQL.dat (强制启动.exe); the web server holds ASCII names only.

Built stand-ins (--standin-dir, the Windows build's build/windows/standins) take the
places of the game's server programs, MySQL, the web server and the tools; without them
each is a small placeholder file.
"""

import argparse
import hashlib
import io
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import zipfile

FIXED_TIME = (2024, 1, 1, 0, 0, 0)
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT_FOLDER = "VARazore"
SERVER_ROOT = "D:\\VARazore"
MSG_MARKER = b"\x79\x00\xbb"
# The web server's port: 80, its own default, needs rights the demo doesn't have.
WEB_SERVER_PORT = 8081

# Manifest entry -> (served file, what it is). Entry 9 is not used.
SERVER_PACKAGES = {"898": 1, "345": 4, "1640": 7, "1643": 8}
DLL_PACKAGES = {"898": 2, "345": 3, "164X": 10}
GM_TOOL_ENTRY = 5
WEB_SERVER_ENTRY = 6
HOT_UPDATE_ENTRY = 11
GBK_NAMED = {"345", "898"}
# Packages whose zones run a bot system (ACCServer/NEWMSGOffLine.exe) or a mobile account
# server (MobileAccountServerV13.exe), as the console's zone menu offers them.
BOT_SYSTEM_VERSIONS = {"345", "1640", "1643"}
MOBILE_SERVER_VERSIONS = {"1640", "1643"}


def ServerPackageFile(version):
    return f"server-{version}.zip"


def DllPackageFile(kind):
    return f"dll-{kind}.zip"


GM_TOOL_FILE = "gm-tool.zip"
WEB_SERVER_FILE = "web-server.zip"
HOT_UPDATE_FILE = "hot-update.zip"


class GbkNamedEntry(zipfile.ZipInfo):
    """An entry whose name is stored as GBK bytes without the UTF-8 flag."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits & ~0x800


class Archive:
    """Collects entries in order and gives the ZIP's bytes."""

    def __init__(self, gbk_names):
        self._entries = []
        self._gbk_names = gbk_names

    def AddFile(self, name, data):
        self._entries.append((name, data))

    def AddFolder(self, name):
        self._entries.append((name.rstrip("/") + "/", None))

    def Bytes(self):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w") as archive:
            for name, data in self._entries:
                entry_type = GbkNamedEntry if self._gbk_names else zipfile.ZipInfo
                entry = entry_type(name, date_time=FIXED_TIME)
                entry.create_system = 0
                if data is None:
                    entry.external_attr = 0x10
                    archive.writestr(entry, b"")
                else:
                    entry.compress_type = zipfile.ZIP_DEFLATED
                    archive.writestr(entry, data)
        return buffer.getvalue()


def Gbk(text):
    return text.replace("\n", "\r\n").encode("gbk")


def ZoneRegistry(version):
    """DirSet.ini with two zones, the sixteen keys in the zone editor's order."""
    base_acc, base_msg, base_point = {"345": (7000, 9520, 6000), "898": (7100, 9620, 6100),
                                      "1640": (7200, 9720, 6200), "1643": (7300, 9820, 6300)}[version]
    lines = []
    for zone in (1, 2):
        folder = f"{SERVER_ROOT}\\GameServer\\{zone}区"
        lines += [f"[{zone}]", f"ServerName=魔域{zone}区", f"Dir={zone}区",
                  f"AccPort={base_acc + zone}", f"MsgPort={base_msg + zone}",
                  f"PointPort={base_point + zone}", "SqlDBIp=127.0.0.1", "SqlDBPort=3306",
                  "SqlDBUser=test", "SqlDBPass=vjrx", f"SqlDBName=top{zone}",
                  f"AccServer={folder}\\ACCServer\\AccountServer.exe",
                  f"MsgServer={folder}\\Gameserver\\MsgServer.exe",
                  f"NpcServer={folder}\\Gameserver\\NpcServer.exe",
                  "AppMonitor=1", "EnabledDouble=0", f"RunGateIcoIndex={zone}"]
    return Gbk("\n".join(lines) + "\n")


def MessageServerPlaceholder(port):
    """A small file in place of MsgServer.exe: the port marker and its port, in filler
    bytes that hold no other marker."""
    head = b"MZ" + b"\x00" * 62 + b"Velkarn demo message server\x00"
    return head + b"\x90" * 32 + MSG_MARKER + struct.pack("<I", port) + b"\x90" * 32


def Icon(number):
    """A valid 16 x 16, 32-bit .ico whose colour follows the number."""
    size = 16
    colour = struct.pack("<BBBB", (number * 37) % 256, (number * 91) % 256, 200, 255)
    pixels = colour * (size * size)
    mask = b"\x00" * (4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def MySqlArchive(standin_dir):
    archive = Archive(gbk_names=False)
    archive.AddFolder("MySQL")
    archive.AddFile("MySQL/强制启动.exe", StandIn(standin_dir, "强制启动.exe"))
    archive.AddFolder("MySQL/bin")
    archive.AddFile("MySQL/bin/mysqld-nt.exe", StandIn(standin_dir, "mysqld-nt.exe"))
    archive.AddFile("MySQL/bin/mysqld.exe", StandIn(standin_dir, "mysqld.exe"))
    archive.AddFolder("MySQL/data")
    archive.AddFile("MySQL/my.ini", Gbk(
        "[mysqld]\nbasedir=D:/MySQL\ndatadir=D:/MySQL/data\nport=3306\n"))
    return archive.Bytes()


def FolderFiles(folder):
    """The files of a folder without subfolders, by name: name -> bytes."""
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


def MakeDatabaseTemplate(folder):
    """Makes the zone database into `folder` with MariaDB; False (told) when that failed."""
    result = subprocess.run(["bash", os.path.join(HERE, "make-database-template.sh"), folder])
    if result.returncode != 0:
        print("build-demo-packages: the database template could not be made with MariaDB "
              "(bash scripts/setup.sh installs it)", file=sys.stderr)
        return False
    return True


def DatabaseTemplate(folder):
    """The files of the zone database: those in `folder` when it holds them, else made there
    first; made in a scratch folder when no folder is given. None when MariaDB failed."""
    if folder is None:
        with tempfile.TemporaryDirectory(prefix="velkarn-database-") as scratch:
            made = os.path.join(scratch, "database")
            return FolderFiles(made) if MakeDatabaseTemplate(made) else None
    if not (os.path.isdir(folder) and os.listdir(folder)) and not MakeDatabaseTemplate(folder):
        return None
    return FolderFiles(folder)


def ServerPackage(version, account_server, standin_dir, mysql_archive, database_files):
    top = ROOT_FOLDER
    template = f"{top}/Tool/模板"
    archive = Archive(gbk_names=version in GBK_NAMED)
    archive.AddFolder(top)
    archive.AddFolder(f"{top}/config")
    archive.AddFile(f"{top}/config/DirSet.ini", ZoneRegistry(version))
    archive.AddFile(f"{top}/config/Config.ini", Gbk(f"[Eail_bak]\nbiaoshi={version}服务端\n"))
    for zone in (1, 2):
        archive.AddFolder(f"{top}/GameServer/{zone}区")
    archive.AddFolder(f"{top}/WEB")
    archive.AddFolder(f"{template}/ACCServer")
    archive.AddFile(f"{template}/ACCServer/AccountServer.exe", account_server)
    archive.AddFile(f"{template}/ACCServer/config.ini",
                    Gbk("[System]\nSERVER_TITLE=模板\nLOGLEVEL=1\n"))
    if version in BOT_SYSTEM_VERSIONS:
        archive.AddFile(f"{template}/ACCServer/NEWMSGOffLine.exe",
                        StandIn(standin_dir, "NEWMSGOffLine.exe"))
    archive.AddFolder(f"{template}/Gameserver")
    archive.AddFile(f"{template}/Gameserver/config.ini",
                    Gbk("[System]\nSERVERNAME=模板\nSERVER_TITLE=模板\nMAXPLAYERS=2000\n"))
    archive.AddFile(f"{template}/Gameserver/MsgServer.exe",
                    StandIn(standin_dir, "MsgServer.exe", MessageServerPlaceholder(5816)))
    # Named as the zone registry's NpcServer paths name it.
    archive.AddFile(f"{template}/Gameserver/NpcServer.exe", StandIn(standin_dir, "Npcserver.exe"))
    if version in MOBILE_SERVER_VERSIONS:
        archive.AddFile(f"{template}/MobileAccountServerV13.exe",
                        StandIn(standin_dir, "MobileAccountServerV13.exe"))
    archive.AddFolder(f"{top}/Tool/图标")
    for number in range(100):
        archive.AddFile(f"{top}/Tool/图标/数字{number}.ico", Icon(number))
    database = f"{top}/Tool/数据库"
    archive.AddFolder(database)
    for name, data in database_files.items():
        archive.AddFile(f"{database}/{name}", data)
    archive.AddFile(f"{top}/MYSQL.dat", mysql_archive)
    return archive.Bytes()


def DllPackage(kind):
    archive = Archive(gbk_names=kind in GBK_NAMED)
    archive.AddFile("Graphic.dll", f"MZ demo placeholder DLL for {kind}\n".encode("ascii"))
    archive.AddFile("Network.dll", f"MZ demo placeholder DLL for {kind}\n".encode("ascii"))
    archive.AddFolder("ini")
    archive.AddFile("ini/补丁说明.ini", Gbk(f"[补丁]\n版本={kind}\n"))
    return archive.Bytes()


def ToolPackage(program, readme, gbk_names, program_bytes, other_files=()):
    archive = Archive(gbk_names=gbk_names)
    archive.AddFile(program, program_bytes)
    for name, data in other_files:
        archive.AddFile(name, data)
    archive.AddFile(readme, Gbk("演示用的占位文件。\n"))
    return archive.Bytes()


def Manifest(port, entries):
    """The manifest: each entry's address, then the SHA-256 and size its archive must have.
    `entries` maps the entry number to the served file's name and bytes."""
    lines = ["Velkarn demo package manifest", "[start]"]
    for number in sorted(entries):
        name, data = entries[number]
        lines.append(f"[dowload{number}]http://127.0.0.1:{port}/{name}[/dowload{number}]")
        lines.append(f"[sha256-{number}]{hashlib.sha256(data).hexdigest()}[/sha256-{number}]")
        lines.append(f"[size-{number}]{len(data)}[/size-{number}]")
    lines.append("[end]")
    return Gbk("\n".join(lines) + "\n")


def WriteFile(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def StandIn(standin_dir, name, placeholder=None):
    """A built stand-in program of that name when there is one, else a placeholder."""
    if standin_dir:
        path = os.path.join(standin_dir, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read()
    if placeholder is not None:
        return placeholder
    return f"MZ demo placeholder for {name}\n".encode("utf-8")


def Main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True, help="folder to build into")
    parser.add_argument("--account-server", required=True,
                        help="the built stand-in AccountServer.exe")
    parser.add_argument("--standin-dir",
                        help="folder of the other built stand-ins (MsgServer.exe, mysqld-nt.exe, "
                             "ZeRovOduder.exe, ...); placeholders without it")
    parser.add_argument("--port", type=int, default=8080,
                        help="port of the package service in the manifest's addresses")
    parser.add_argument("--database-template",
                        help="folder of the zone database made by make-database-template.sh; "
                             "made there when it holds no files yet")
    parser.add_argument("--sign-command",
                        help="command run with the manifest's path as last argument")
    args = parser.parse_args(argv)

    with open(args.account_server, "rb") as f:
        account_server = f.read()
    database_files = DatabaseTemplate(args.database_template)
    if database_files is None:
        return 1
    os.makedirs(args.output, exist_ok=True)
    output = lambda name: os.path.join(args.output, name)

    entries = {}

    def Publish(number, name, data):
        WriteFile(output(name), data)
        entries[number] = (name, data)

    mysql_archive = MySqlArchive(args.standin_dir)
    for version, number in SERVER_PACKAGES.items():
        Publish(number, ServerPackageFile(version),
                ServerPackage(version, account_server, args.standin_dir, mysql_archive,
                              database_files))
    for kind, number in DLL_PACKAGES.items():
        Publish(number, DllPackageFile(kind), DllPackage(kind))
    Publish(GM_TOOL_ENTRY, GM_TOOL_FILE, ToolPackage(
        "Corvane.exe", "说明.txt", True, StandIn(args.standin_dir, "Corvane.exe")))
    Publish(WEB_SERVER_ENTRY, WEB_SERVER_FILE, ToolPackage(
        "ZeRovOduder.exe", "readme.txt", False, StandIn(args.standin_dir, "ZeRovOduder.exe"),
        [("ZeRovOduder.ini", Gbk(f"[Server]\nPort={WEB_SERVER_PORT}\n"))]))
    Publish(HOT_UPDATE_ENTRY, HOT_UPDATE_FILE, ToolPackage(
        "魔域热更新.exe", "说明.txt", False, StandIn(args.standin_dir, "魔域热更新.exe")))

    manifest = output("packages.txt")
    # A signature of an earlier manifest would not hold for this one.
    if os.path.exists(manifest + ".sig"):
        os.remove(manifest + ".sig")
    WriteFile(manifest, Manifest(args.port, entries))
    if args.sign_command:
        result = subprocess.run(shlex.split(args.sign_command) + [manifest])
        if result.returncode != 0:
            print(f"build-demo-packages: signing failed ({result.returncode})", file=sys.stderr)
            return 1
    print(f"build-demo-packages: {len(entries)} packages and packages.txt in {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(Main())
