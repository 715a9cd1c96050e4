#!/usr/bin/env python3
"""Builds the demo packages into a scratch folder and checks what the console would find in
them: archives that open, the paths of a server root, the files' bytes and the manifest."""

import argparse
import hashlib
import io
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILDER = os.path.join(SOURCE_ROOT, "tools", "demo-packages", "build-demo-packages.py")
ACCOUNT_SERVER = None
STANDIN_DIR = None

SERVER_PACKAGES = {"345": 4, "898": 1, "1640": 7, "1643": 8}
DATABASE_TABLES = ("cq_config", "cq_item", "cq_user")
TEMPLATE = "VARazore/Tool/模板"
BOT_SYSTEM = f"{TEMPLATE}/ACCServer/NEWMSGOffLine.exe"
MOBILE_SERVER = f"{TEMPLATE}/MobileAccountServerV13.exe"
ZONE_KEYS = ["ServerName", "Dir", "AccPort", "MsgPort", "PointPort", "SqlDBIp", "SqlDBPort",
             "SqlDBUser", "SqlDBPass", "SqlDBName", "AccServer", "MsgServer", "NpcServer",
             "AppMonitor", "EnabledDouble", "RunGateIcoIndex"]


def EntryName(info):
    """The entry's name as the console's extractor must read it: UTF-8 when the flag says
    so, GBK bytes otherwise (zipfile hands those over as code page 437)."""
    if info.flag_bits & 0x800:
        return info.filename
    return info.filename.encode("cp437").decode("gbk")


def ManifestEntry(manifest_text, number):
    section = re.search(r"\[start\](.*?)\[end\]", manifest_text, re.S | re.I)
    if not section:
        return ""
    entry = re.search(rf"\[dowload{number}\](.*?)\[/dowload{number}\]", section.group(1), re.I)
    return entry.group(1) if entry else ""


class DemoPackagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="velkarn-demo-packages-")
        cls.output = os.path.join(cls.scratch.name, "packages")
        account_server = ACCOUNT_SERVER
        if account_server is None:
            account_server = os.path.join(cls.scratch.name, "AccountServer.exe")
            with open(account_server, "wb") as f:
                f.write(b"MZ stand-in for the test\x00\x01\x02")
        cls.account_server_path = account_server
        with open(account_server, "rb") as f:
            cls.account_server_bytes = f.read()
        cls.database_template = os.path.join(cls.scratch.name, "database")
        cls.sign_log = os.path.join(cls.scratch.name, "signed.txt")
        sign_command = f"{sys.executable} -c \"import sys; open(sys.argv[1], 'w').write(sys.argv[2])\" {cls.sign_log}"
        cls.standin_option = ["--standin-dir", STANDIN_DIR] if STANDIN_DIR else []
        subprocess.run([sys.executable, BUILDER, "--output", cls.output, "--port", "18080",
                        "--account-server", account_server, "--sign-command", sign_command,
                        "--database-template", cls.database_template] + cls.standin_option,
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(cls.output, "packages.txt"), "rb") as f:
            cls.manifest = f.read().decode("gbk")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def Open(self, file_name):
        return zipfile.ZipFile(os.path.join(self.output, file_name))

    def Files(self, archive):
        return {EntryName(info): archive.read(info) for info in archive.infolist()
                if not info.is_dir()}

    def AssertStandIn(self, data, name):
        """`data` is the built stand-in `name` when a stand-in folder was given, else a
        placeholder file."""
        if STANDIN_DIR:
            with open(os.path.join(STANDIN_DIR, name), "rb") as f:
                self.assertEqual(data, f.read(), name)
        else:
            self.assertTrue(data.startswith(b"MZ"), name)
            self.assertLess(len(data), 200, name)

    def test_every_archive_opens_and_its_entries_read_back(self):
        names = sorted(n for n in os.listdir(self.output) if n.endswith(".zip"))
        self.assertEqual(names, ["dll-164X.zip", "dll-345.zip", "dll-898.zip", "gm-tool.zip",
                                 "hot-update.zip", "server-1640.zip", "server-1643.zip",
                                 "server-345.zip", "server-898.zip", "web-server.zip"])
        for name in names:
            with self.subTest(name), self.Open(name) as archive:
                self.assertIsNone(archive.testzip())

    def test_the_manifest_lists_every_entry_and_nothing_for_nine(self):
        expected = {1: "server-898.zip", 2: "dll-898.zip", 3: "dll-345.zip",
                    4: "server-345.zip", 5: "gm-tool.zip", 6: "web-server.zip",
                    7: "server-1640.zip", 8: "server-1643.zip", 10: "dll-164X.zip",
                    11: "hot-update.zip"}
        for number in range(1, 13):
            with self.subTest(entry=number):
                address = ManifestEntry(self.manifest, number)
                if number in expected:
                    self.assertEqual(address, f"http://127.0.0.1:18080/{expected[number]}")
                    self.assertTrue(os.path.isfile(os.path.join(self.output, expected[number])))
                else:
                    self.assertEqual(address, "")
        self.assertIn("\r\n", self.manifest)

    def test_each_entry_gives_the_sha256_and_size_of_its_archive(self):
        for number in (1, 4, 5, 11):
            with self.subTest(entry=number):
                name = ManifestEntry(self.manifest, number).rsplit("/", 1)[1]
                with open(os.path.join(self.output, name), "rb") as f:
                    data = f.read()
                self.assertIn(f"[sha256-{number}]{hashlib.sha256(data).hexdigest()}"
                              f"[/sha256-{number}]\r\n", self.manifest)
                self.assertIn(f"[size-{number}]{len(data)}[/size-{number}]\r\n", self.manifest)
        self.assertNotIn("[sha256-9]", self.manifest)

    def test_a_build_without_signing_leaves_no_earlier_signature(self):
        output = os.path.join(self.scratch.name, "unsigned")
        os.makedirs(output)
        with open(os.path.join(output, "packages.txt.sig"), "w") as f:
            f.write("0" * 128 + "\n")
        subprocess.run([sys.executable, BUILDER, "--output", output,
                        "--account-server", self.account_server_path], check=True,
                       stdout=subprocess.DEVNULL)
        self.assertTrue(os.path.isfile(os.path.join(output, "packages.txt")))
        self.assertFalse(os.path.exists(os.path.join(output, "packages.txt.sig")))

    def test_the_sign_command_gets_the_manifest(self):
        with open(self.sign_log, encoding="utf-8") as f:
            self.assertEqual(f.read(), os.path.join(self.output, "packages.txt"))

    def test_server_packages_hold_a_server_root(self):
        expected = (["VARazore/config/DirSet.ini", "VARazore/config/Config.ini",
                     "VARazore/Tool/模板/ACCServer/AccountServer.exe",
                     "VARazore/Tool/模板/ACCServer/config.ini",
                     "VARazore/Tool/模板/Gameserver/config.ini",
                     "VARazore/Tool/模板/Gameserver/MsgServer.exe",
                     "VARazore/Tool/模板/Gameserver/NpcServer.exe",
                     "VARazore/Tool/数据库/db.opt", "VARazore/Tool/数据库/cq_user.MYD",
                     "VARazore/MYSQL.dat"]
                    + [f"VARazore/Tool/图标/数字{n}.ico" for n in range(100)])
        for version in SERVER_PACKAGES:
            with self.subTest(version), self.Open(f"server-{version}.zip") as archive:
                files = self.Files(archive)
                for path in expected:
                    self.assertIn(path, files)
                self.assertEqual(files["VARazore/Tool/模板/ACCServer/AccountServer.exe"],
                                 self.account_server_bytes)
                self.assertEqual(files["VARazore/config/Config.ini"],
                                 f"[Eail_bak]\r\nbiaoshi={version}服务端\r\n".encode("gbk"))
                self.assertTrue(all(name.startswith("VARazore/") for name in files))
                self.AssertStandIn(files[f"{TEMPLATE}/Gameserver/NpcServer.exe"], "Npcserver.exe")

    def test_bot_system_and_mobile_server_come_with_the_versions_that_run_them(self):
        cases = {"345": (True, False), "898": (False, False), "1640": (True, True),
                 "1643": (True, True)}
        for version, (bot_system, mobile_server) in cases.items():
            with self.subTest(version), self.Open(f"server-{version}.zip") as archive:
                files = self.Files(archive)
                self.assertEqual(BOT_SYSTEM in files, bot_system)
                self.assertEqual(MOBILE_SERVER in files, mobile_server)
                if bot_system:
                    self.AssertStandIn(files[BOT_SYSTEM], "NEWMSGOffLine.exe")
                if mobile_server:
                    self.AssertStandIn(files[MOBILE_SERVER], "MobileAccountServerV13.exe")

    def test_old_packages_store_gbk_names_and_new_ones_utf8_names(self):
        cases = {"server-345.zip": False, "server-898.zip": False, "dll-345.zip": False,
                 "dll-898.zip": False, "gm-tool.zip": False, "server-1640.zip": True,
                 "server-1643.zip": True, "dll-164X.zip": True, "hot-update.zip": True}
        for name, utf8 in cases.items():
            with self.subTest(name), self.Open(name) as archive:
                chinese = [info for info in archive.infolist() if not info.filename.isascii()]
                self.assertTrue(chinese)
                for info in chinese:
                    self.assertEqual(bool(info.flag_bits & 0x800), utf8, info.filename)

    def test_gbk_names_are_the_gbk_bytes_in_the_archive(self):
        with open(os.path.join(self.output, "server-898.zip"), "rb") as f:
            data = f.read()
        self.assertIn("VARazore/Tool/模板/ACCServer/AccountServer.exe".encode("gbk"), data)
        self.assertNotIn("模板".encode("utf-8"), data)

    def test_zone_registry_holds_two_zones_of_sixteen_keys(self):
        with self.Open("server-1640.zip") as archive:
            data = self.Files(archive)["VARazore/config/DirSet.ini"]
        text = data.decode("gbk")
        self.assertNotIn("\n", text.replace("\r\n", ""))
        lines = text.split("\r\n")
        self.assertEqual(lines[-1], "")
        self.assertEqual(lines[0], "[1]")
        self.assertEqual(lines[17], "[2]")
        for start in (1, 18):
            keys = [line.split("=", 1)[0] for line in lines[start:start + 16]]
            self.assertEqual(keys, ZONE_KEYS)
        self.assertEqual(len(lines), 35)
        self.assertIn("Dir=1区", lines)
        self.assertIn("AccServer=D:\\VARazore\\GameServer\\2区\\ACCServer\\AccountServer.exe",
                      lines)

    def test_database_template_holds_each_tables_myisam_files(self):
        expected = ["db.opt"] + [f"{table}.{extension}" for table in DATABASE_TABLES
                                 for extension in ("MYD", "MYI", "frm")]
        self.assertEqual(sorted(os.listdir(self.database_template)), sorted(expected))
        for version in SERVER_PACKAGES:
            with self.subTest(version):
                with self.Open(f"server-{version}.zip") as archive:
                    files = self.Files(archive)
                database = {name.rsplit("/", 1)[1]: data for name, data in files.items()
                            if name.startswith("VARazore/Tool/数据库/")}
                self.assertEqual(sorted(database), sorted(expected))
                for name, data in database.items():
                    with open(os.path.join(self.database_template, name), "rb") as f:
                        self.assertEqual(data, f.read(), name)
                for table in DATABASE_TABLES:
                    self.assertEqual(database[f"{table}.frm"][:2], b"\xfe\x01", table)
                    self.assertEqual(database[f"{table}.MYI"][:4], b"\xfe\xfe\x07\x01", table)
                self.assertIn("魔域勇士".encode("gbk"), database["cq_user.MYD"])
                self.assertIn(b"default-character-set=gbk", database["db.opt"])

    def test_a_database_template_that_cannot_be_made_fails_the_build(self):
        output = os.path.join(self.scratch.name, "no-database")
        not_a_folder = os.path.join(self.scratch.name, "not-a-folder")
        with open(not_a_folder, "w") as f:
            f.write("a file where the template should go\n")
        result = subprocess.run([sys.executable, BUILDER, "--output", output,
                                 "--account-server", self.account_server_path,
                                 "--database-template", not_a_folder],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("is not a folder", result.stderr)
        self.assertIn("the database template could not be made", result.stderr)
        self.assertFalse(os.path.exists(output))

    def test_message_server_carries_the_port_after_the_first_marker(self):
        with self.Open("server-345.zip") as archive:
            data = self.Files(archive)["VARazore/Tool/模板/Gameserver/MsgServer.exe"]
        at = data.find(b"\x79\x00\xbb")
        self.assertGreater(at, 0)
        self.assertEqual(data.count(b"\x79\x00\xbb"), 1)
        self.assertEqual(struct.unpack_from("<I", data, at + 3)[0], 5816)
        if STANDIN_DIR:
            self.AssertStandIn(data, "MsgServer.exe")

    def test_icons_are_valid_single_image_icons(self):
        with self.Open("server-1643.zip") as archive:
            files = self.Files(archive)
        for number in (0, 7, 99):
            with self.subTest(number):
                icon = files[f"VARazore/Tool/图标/数字{number}.ico"]
                reserved, kind, count = struct.unpack_from("<HHH", icon, 0)
                self.assertEqual((reserved, kind, count), (0, 1, 1))
                width, height, _, _, _, bits, size, offset = struct.unpack_from(
                    "<BBBBHHII", icon, 6)
                self.assertEqual((width, height, bits), (16, 16, 32))
                self.assertEqual(offset + size, len(icon))
                self.assertEqual(struct.unpack_from("<I", icon, offset)[0], 40)

    def test_mysql_archive_holds_the_mysql_folder(self):
        with self.Open("server-898.zip") as archive:
            inner = self.Files(archive)["VARazore/MYSQL.dat"]
        with zipfile.ZipFile(io.BytesIO(inner)) as mysql:
            self.assertIsNone(mysql.testzip())
            names = mysql.namelist()
            files = self.Files(mysql)
        self.assertIn("MySQL/bin/", names)
        self.assertIn("MySQL/data/", names)
        for path, name in (("MySQL/强制启动.exe", "强制启动.exe"),
                           ("MySQL/bin/mysqld-nt.exe", "mysqld-nt.exe"),
                           ("MySQL/bin/mysqld.exe", "mysqld.exe")):
            with self.subTest(path):
                self.AssertStandIn(files[path], name)
        self.assertIn(b"[mysqld]\r\n", files["MySQL/my.ini"])
        self.assertIn(b"\r\nport=3306\r\n", files["MySQL/my.ini"])

    def test_tool_packages_hold_their_programs_at_the_top(self):
        cases = {"gm-tool.zip": "Corvane.exe", "web-server.zip": "ZeRovOduder.exe",
                 "hot-update.zip": "魔域热更新.exe"}
        for name, program in cases.items():
            with self.subTest(name), self.Open(name) as archive:
                self.AssertStandIn(self.Files(archive)[program], program)

    def test_the_web_server_comes_with_a_port_it_may_take(self):
        with self.Open("web-server.zip") as archive:
            files = self.Files(archive)
        self.assertEqual(files["ZeRovOduder.ini"], b"[Server]\r\nPort=8081\r\n")

    def test_a_second_build_gives_the_same_bytes(self):
        again = os.path.join(self.scratch.name, "again")
        account_server = os.path.join(self.scratch.name, "again-AccountServer.exe")
        with open(account_server, "wb") as f:
            f.write(self.account_server_bytes)
        subprocess.run([sys.executable, BUILDER, "--output", again, "--port", "18080",
                        "--account-server", account_server,
                        "--database-template", self.database_template] + self.standin_option,
                       check=True, stdout=subprocess.DEVNULL)
        for name in sorted(os.listdir(again)):
            with self.subTest(name):
                with open(os.path.join(again, name), "rb") as a, \
                        open(os.path.join(self.output, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--account-server")
    parser.add_argument("--standin-dir")
    args, rest = parser.parse_known_args()
    ACCOUNT_SERVER = args.account_server
    STANDIN_DIR = args.standin_dir
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
