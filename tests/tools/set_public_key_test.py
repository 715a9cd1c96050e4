#!/usr/bin/env python3
"""Runs tools/manifest/set-public-key.py on settings files as an operator leaves them and
checks the bytes it writes: only the key's line changes."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(SOURCE_ROOT, "tools", "manifest", "set-public-key.py")
KEY = "0123456789abcdef" * 8
OLD_KEY = "f" * 128


def Gbk(text):
    return text.encode("gbk")


class SetPublicKeyTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="velkarn-set-public-key-")
        self.settings = os.path.join(self.scratch.name, "bin", "VelkarnSettings.ini")
        self.public = os.path.join(self.scratch.name, "manifest-public.hex")
        with open(self.public, "w") as f:
            f.write(KEY + "\n")

    def tearDown(self):
        self.scratch.cleanup()

    def Run(self, public=None, others=()):
        return subprocess.run([sys.executable, TOOL, self.settings, public or self.public, *others],
                              capture_output=True).returncode

    def test_only_the_key_line_changes(self):
        cases = [
            ("missing file", None, b"[Settings]\r\nManifestPublicKey=" + Gbk(KEY) + b"\r\n"),
            ("key set before, other values changed by the operator",
             Gbk(f"[Settings]\r\nServerRoot=E:\\魔域\r\nManifestPublicKey={OLD_KEY}\r\n"
                 "SystemName=我的控制台\r\n"),
             Gbk(f"[Settings]\r\nServerRoot=E:\\魔域\r\nManifestPublicKey={KEY}\r\n"
                 "SystemName=我的控制台\r\n")),
            ("key spelled in another case, blanks around the name",
             Gbk(f"[settings]\r\n manifestpublickey ={OLD_KEY}\r\n"),
             Gbk(f"[settings]\r\n manifestpublickey ={KEY}\r\n")),
            ("key missing: added after the section's last line, before the blank lines",
             Gbk("[Settings]\r\nSystemName=我的控制台\r\n\r\n[Other]\r\nManifestPublicKey=x\r\n"),
             Gbk(f"[Settings]\r\nSystemName=我的控制台\r\nManifestPublicKey={KEY}\r\n\r\n"
                 "[Other]\r\nManifestPublicKey=x\r\n")),
            ("section missing, no line end at the end",
             Gbk("[Other]\r\nA=1"),
             Gbk(f"[Other]\r\nA=1\r\n[Settings]\r\nManifestPublicKey={KEY}\r\n")),
        ]
        for what, before, after in cases:
            with self.subTest(what):
                if os.path.exists(self.settings):
                    os.remove(self.settings)
                if before is not None:
                    os.makedirs(os.path.dirname(self.settings), exist_ok=True)
                    with open(self.settings, "wb") as f:
                        f.write(before)
                self.assertEqual(self.Run(), 0)
                with open(self.settings, "rb") as f:
                    self.assertEqual(f.read(), after)
                self.assertEqual(os.listdir(os.path.dirname(self.settings)),
                                 ["VelkarnSettings.ini"])

    def test_a_public_key_file_without_a_key_changes_nothing(self):
        os.makedirs(os.path.dirname(self.settings))
        with open(self.settings, "wb") as f:
            f.write(b"[Settings]\r\nServerRoot=D:\\VARazore\r\n")
        bad = os.path.join(self.scratch.name, "bad.hex")
        with open(bad, "w") as f:
            f.write("abc\n")
        self.assertEqual(self.Run(bad), 1)
        with open(self.settings, "rb") as f:
            self.assertEqual(f.read(), b"[Settings]\r\nServerRoot=D:\\VARazore\r\n")

    def test_further_settings_are_set_in_place_or_added(self):
        os.makedirs(os.path.dirname(self.settings))
        with open(self.settings, "wb") as f:
            f.write(Gbk("[Settings]\r\nrarprogrampath=E:\\旧\\rar.exe\r\nSystemName=我的控制台\r\n"))
        self.assertEqual(self.Run(others=["RarProgramPath=D:\\Tools\\Rar.exe", "ZoneReadySeconds=30"]), 0)
        with open(self.settings, "rb") as f:
            self.assertEqual(f.read(), Gbk("[Settings]\r\nrarprogrampath=D:\\Tools\\Rar.exe\r\n"
                                           f"SystemName=我的控制台\r\nManifestPublicKey={KEY}\r\n"
                                           "ZoneReadySeconds=30\r\n"))
        self.assertEqual(self.Run(others=["no-equals-sign"]), 64)


if __name__ == "__main__":
    unittest.main(verbosity=2)
