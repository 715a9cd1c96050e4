#!/usr/bin/env python3
"""The update endpoints of the package service and the answer tool: what a client
receives for a version query, a query without the version or the switch, a case folder,
and a missing answer file; and the bytes the tool writes."""

import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVICE = os.path.join(SOURCE_ROOT, "tools", "package-service", "package_service.py")
ANSWER_TOOL = os.path.join(SOURCE_ROOT, "tools", "update", "update_answer.py")
MAKE_KEY = os.path.join(SOURCE_ROOT, "tools", "manifest", "make-key.sh")
QUERY_FAILURE = ("velkarn-update 1\r\nresult=error\r\n"
                 "message=版本查询应带版本号和全部版本开关（version=…&all=1）。\r\n").encode("gbk")
MISSING_FAILURE = ("velkarn-update 1\r\nresult=error\r\n"
                   "message=更新服务暂时没有版本信息，请稍后再试。\r\n").encode("gbk")


class UpdateServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        folder = cls.scratch.name
        cls.root = os.path.join(folder, "root")
        os.makedirs(os.path.join(cls.root, "cases", "one"))
        subprocess.run(["bash", MAKE_KEY, os.path.join(folder, "keys")], check=True,
                       stdout=subprocess.DEVNULL)
        cls.program = os.path.join(cls.root, "Velkarn-2.1.0.exe")
        with open(cls.program, "wb") as f:
            f.write(b"MZ" + bytes(range(256)) * 4)
        subprocess.run([sys.executable, ANSWER_TOOL, "offer", "--version", "2.1.0",
                        "--address", "http://127.0.0.1:1/Velkarn-2.1.0.exe",
                        "--program", cls.program,
                        "--private-key", os.path.join(folder, "keys", "manifest-private.pem"),
                        "--output", os.path.join(cls.root, "update.txt")], check=True)
        subprocess.run([sys.executable, ANSWER_TOOL, "error", "--message", "服务器维护中",
                        "--output", os.path.join(cls.root, "cases", "one", "update.txt")],
                       check=True)
        port_file = os.path.join(folder, "port")
        cls.service = subprocess.Popen([sys.executable, SERVICE, "--root", cls.root, "--port", "0",
                                        "--port-file", port_file],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(port_file):
            if cls.service.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the package service did not start")
            time.sleep(0.05)
        with open(port_file, encoding="ascii") as f:
            cls.port = int(f.read())

    @classmethod
    def tearDownClass(cls):
        cls.service.terminate()
        cls.service.wait()
        cls.scratch.cleanup()

    def Get(self, path):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}{path}", timeout=10) as answer:
            return answer.status, answer.read()

    def testTheToolWritesASignedOfferOfTheProgramFile(self):
        with open(os.path.join(self.root, "update.txt"), "rb") as f:
            answer = f.read()
        lines = answer.split(b"\r\n")
        self.assertEqual(lines[:6], [
            b"velkarn-update 1", b"result=ok", b"version=2.1.0",
            b"address=http://127.0.0.1:1/Velkarn-2.1.0.exe", b"size=1026",
            b"sha256=" + subprocess.run(["sha256sum", self.program], check=True,
                                        capture_output=True).stdout.split()[0]])
        self.assertRegex(lines[6], rb"^signature=[0-9a-f]{128}$")
        self.assertEqual(lines[7:], [b""])

    def testAVersionQueryGetsThePublishedAnswer(self):
        with open(os.path.join(self.root, "update.txt"), "rb") as f:
            published = f.read()
        self.assertEqual(self.Get("/update?version=2.0.2&all=1"), (200, published))

    def testACaseFolderHasAnAnswerOfItsOwn(self):
        self.assertEqual(self.Get("/cases/one/update?version=2.0.2&all=1"),
                         (200, "velkarn-update 1\r\nresult=error\r\nmessage=服务器维护中\r\n"
                          .encode("gbk")))

    def testAQueryWithoutVersionOrSwitchGetsAFailureAnswer(self):
        for query in ("", "?all=1", "?version=2.0.2", "?version=2.0.2&all=0",
                      "?version=2.0.2x&all=1", "?version=2.0.2&version=2.0.3&all=1"):
            with self.subTest(query=query):
                self.assertEqual(self.Get("/update" + query), (200, QUERY_FAILURE))

    def testAMissingAnswerFileGetsAFailureAnswer(self):
        self.assertEqual(self.Get("/cases/none/update?version=2.0.2&all=1"),
                         (200, MISSING_FAILURE))


if __name__ == "__main__":
    unittest.main()
