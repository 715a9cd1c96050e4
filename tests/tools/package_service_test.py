#!/usr/bin/env python3
"""Starts the package service on a free port over a folder of built demo packages and
checks what a client receives: the manifest, the address-echo page, a package's bytes, and
each way the service can be told to misbehave."""

import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVICE = os.path.join(SOURCE_ROOT, "tools", "package-service", "package_service.py")
BUILDER = os.path.join(SOURCE_ROOT, "tools", "demo-packages", "build-demo-packages.py")
ECHO_MARKER = "您的本地上网IP是：<h2>".encode("gbk")


def Fetch(port, path, timeout=10.0, method="GET"):
    """One request on a raw socket; reads until the service closes. Gives the status, the
    headers (lower-case names) and every body byte that arrived."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
        connection.sendall(f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
        data = bytearray()
        while chunk := connection.recv(65536):
            data += chunk
    head, _, body = bytes(data).partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return int(lines[0].split()[1]), headers, body


class Service:
    def __init__(self, scratch, root, *options):
        self.port_file = os.path.join(scratch, f"port-{time.monotonic_ns()}")
        self.stderr_path = self.port_file + ".stderr"
        self._stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(
            [sys.executable, SERVICE, "--root", root, "--port", "0",
             "--port-file", self.port_file, *options],
            stdout=subprocess.DEVNULL, stderr=self._stderr)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the package service did not start")
            time.sleep(0.05)
        with open(self.port_file, encoding="ascii") as f:
            self.port = int(f.read())

    def Url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def Stop(self):
        self.process.terminate()
        code = self.process.wait(timeout=20)
        self._stderr.close()
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return code, f.read()


class PackageServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="velkarn-package-service-")
        cls.root = os.path.join(cls.scratch.name, "packages")
        account_server = os.path.join(cls.scratch.name, "AccountServer.exe")
        with open(account_server, "wb") as f:
            f.write(b"MZ stand-in for the test")
        subprocess.run([sys.executable, BUILDER, "--output", cls.root,
                        "--account-server", account_server], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(cls.root, "big.bin"), "wb") as f:
            f.write(os.urandom(1 << 20) * 16)
        with open(os.path.join(cls.scratch.name, "outside.txt"), "w") as f:
            f.write("not served")
        cls.fault_file = os.path.join(cls.scratch.name, "faults.txt")
        cls.log = os.path.join(cls.scratch.name, "requests.log")
        cls.service = Service(cls.scratch.name, cls.root, "--echo-address", "203.0.113.7",
                              "--fault-file", cls.fault_file, "--log", cls.log)

    @classmethod
    def tearDownClass(cls):
        code, errors = cls.service.Stop()
        cls.scratch.cleanup()
        assert code == 0, f"the service ended with {code}"
        assert errors == "", errors

    def setUp(self):
        self.SetFaults("")

    def SetFaults(self, text):
        temporary = self.fault_file + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(temporary, self.fault_file)

    def Package(self, name):
        with open(os.path.join(self.root, name), "rb") as f:
            return f.read()

    def test_the_manifest_and_a_package_arrive_whole(self):
        with urllib.request.urlopen(self.service.Url("/packages.txt"), timeout=10) as answer:
            self.assertEqual(answer.read(), self.Package("packages.txt"))
        with urllib.request.urlopen(self.service.Url("/server-1640.zip"), timeout=10) as answer:
            self.assertEqual(answer.headers["Content-Length"],
                             str(len(self.Package("server-1640.zip"))))
            self.assertEqual(answer.read(), self.Package("server-1640.zip"))

    def test_the_echo_page_names_the_chosen_address_between_the_markers(self):
        status, headers, body = Fetch(self.service.port, "/ip")
        self.assertEqual(status, 200)
        self.assertIn(ECHO_MARKER + b"203.0.113.7</h2>", body)
        self.assertEqual(int(headers["content-length"]), len(body))

    def test_the_about_page_is_served_at_its_name_and_at_the_top(self):
        for path in ("/about.html", "/"):
            with self.subTest(path):
                status, _, body = Fetch(self.service.port, path)
                self.assertEqual(status, 200)
                self.assertIn(b"<html>", body)

    def test_paths_outside_the_folder_or_missing_files_get_404(self):
        for path in ("/missing.zip", "/../outside.txt", "/%2e%2e/outside.txt",
                     "/..%5coutside.txt", "/update.txt"):
            with self.subTest(path):
                status, _, body = Fetch(self.service.port, path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"not served", body)

    def test_drop_after_cuts_the_body_after_that_many_bytes(self):
        package = self.Package("server-898.zip")
        self.SetFaults("/server-898.zip drop-after=1000\n")
        status, headers, body = Fetch(self.service.port, "/server-898.zip")
        self.assertEqual(status, 200)
        self.assertEqual(headers["content-length"], str(len(package)))
        self.assertEqual(body, package[:1000])
        with urllib.request.urlopen(self.service.Url("/server-898.zip"), timeout=10) as answer:
            with self.assertRaises(http.client.IncompleteRead):
                answer.read()

    def test_content_length_can_announce_more_or_less_than_is_sent(self):
        package = self.Package("dll-898.zip")
        for rule, announced in (("length-more=50", len(package) + 50),
                                ("length-less=50", len(package) - 50)):
            with self.subTest(rule):
                self.SetFaults(f"/dll-898.zip {rule}\n")
                status, headers, body = Fetch(self.service.port, "/dll-898.zip")
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-length"], str(announced))
                self.assertEqual(body, package)

    def test_not_found_answers_404_with_a_body_even_for_an_existing_file(self):
        self.SetFaults("/packages.txt not-found\n")
        status, headers, body = Fetch(self.service.port, "/packages.txt")
        self.assertEqual(status, 404)
        self.assertTrue(body)
        self.assertEqual(int(headers["content-length"]), len(body))

    def test_delay_sends_nothing_before_the_answer(self):
        self.SetFaults("/ip delay=3\n")
        with self.assertRaises(socket.timeout):
            Fetch(self.service.port, "/ip", timeout=0.5)
        status, _, body = Fetch(self.service.port, "/ip", timeout=30)
        self.assertEqual(status, 200)
        self.assertIn(ECHO_MARKER, body)

    def test_trickle_sends_a_file_slowly_but_whole(self):
        package = self.Package("dll-345.zip")
        self.SetFaults("/dll-345.zip trickle=0.2\n")
        started = time.monotonic()
        status, _, body = Fetch(self.service.port, "/dll-345.zip", timeout=30)
        pieces = -(-len(package) // (64 * 1024))
        self.assertEqual(status, 200)
        self.assertEqual(body, package)
        self.assertGreaterEqual(time.monotonic() - started, 0.2 * pieces)

    def test_no_length_ends_the_body_by_closing(self):
        package = self.Package("gm-tool.zip")
        self.SetFaults("/gm-tool.zip no-length\n")
        status, headers, body = Fetch(self.service.port, "/gm-tool.zip")
        self.assertEqual(status, 200)
        self.assertNotIn("content-length", headers)
        self.assertEqual(body, package)
        with urllib.request.urlopen(self.service.Url("/gm-tool.zip"), timeout=10) as answer:
            self.assertEqual(answer.read(), package)

    def test_status_answers_that_status_with_a_body_even_for_an_existing_file(self):
        self.Package("packages.txt")
        self.SetFaults("/packages.txt status=500\n")
        status, headers, body = Fetch(self.service.port, "/packages.txt")
        self.assertEqual(status, 500)
        self.assertIn(b"500 Internal Server Error", body)
        self.assertEqual(int(headers["content-length"]), len(body))

    def test_hang_answers_nothing_until_the_client_goes_away(self):
        self.SetFaults("/ip hang\n")
        with socket.create_connection(("127.0.0.1", self.service.port), timeout=1.5) as connection:
            connection.sendall(b"GET /ip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            with self.assertRaises(socket.timeout):
                connection.recv(1)
        self.SetFaults("")
        self.assertEqual(Fetch(self.service.port, "/ip")[0], 200)

    def test_silent_body_sends_the_headers_and_then_nothing(self):
        package = self.Package("dll-898.zip")
        self.SetFaults("/dll-898.zip silent-body\n")
        with socket.create_connection(("127.0.0.1", self.service.port), timeout=1.5) as connection:
            connection.sendall(b"GET /dll-898.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            received = bytearray()
            with self.assertRaises(socket.timeout):
                while chunk := connection.recv(65536):
                    received += chunk
        head, _, body = bytes(received).partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.1 200 "))
        self.assertIn(f"Content-Length: {len(package)}".encode(), head)
        self.assertEqual(body, b"")

    def test_endless_repeats_the_body_for_as_long_as_it_is_read(self):
        package = self.Package("packages.txt")
        self.SetFaults("/packages.txt endless\n")
        with socket.create_connection(("127.0.0.1", self.service.port), timeout=10) as connection:
            connection.sendall(b"GET /packages.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            received = bytearray()
            wanted = 3 * len(package) + 4096
            while len(received) < wanted:
                received += connection.recv(65536)
        head, _, body = bytes(received).partition(b"\r\n\r\n")
        self.assertNotIn(b"Content-Length", head)
        self.assertEqual(body[:3 * len(package)], package * 3)

    def test_drip_sends_the_body_a_byte_at_a_time(self):
        self.SetFaults("/ip drip=0.05\n")
        started = time.monotonic()
        status, _, body = Fetch(self.service.port, "/ip", timeout=60)
        self.assertEqual(status, 200)
        self.assertIn(ECHO_MARKER, body)
        self.assertGreaterEqual(time.monotonic() - started, 0.05 * len(body))

    def test_a_fault_for_one_path_leaves_the_others_alone_and_star_takes_all(self):
        self.SetFaults("/web-server.zip not-found\n")
        self.assertEqual(Fetch(self.service.port, "/web-server.zip")[0], 404)
        self.assertEqual(Fetch(self.service.port, "/hot-update.zip")[0], 200)
        self.SetFaults("* not-found\n")
        for path in ("/hot-update.zip", "/ip", "/packages.txt"):
            with self.subTest(path):
                self.assertEqual(Fetch(self.service.port, path)[0], 404)

    def test_faults_given_on_the_command_line_apply_from_the_start(self):
        package = self.Package("packages.txt")
        echo_page = Fetch(self.service.port, "/ip")[2]
        other = Service(self.scratch.name, self.root, "--fault", "* drop-after=10")
        try:
            self.assertEqual(Fetch(other.port, "/packages.txt")[2], package[:10])
            self.assertEqual(Fetch(other.port, "/ip")[2], echo_page[:10])
        finally:
            code, errors = other.Stop()
        self.assertEqual(code, 0)
        self.assertEqual(errors, "")

    def test_a_bad_fault_on_the_command_line_is_refused(self):
        for fault in ("* explode", "* delay=soon", "* drop-after=-1", "/x not-found=3", "*"):
            with self.subTest(fault):
                result = subprocess.run([sys.executable, SERVICE, "--root", self.root,
                                         "--port", "0", "--fault", fault],
                                        capture_output=True, timeout=20)
                self.assertEqual(result.returncode, 2)

    def test_a_taken_port_ends_the_service_with_a_message(self):
        result = subprocess.run([sys.executable, SERVICE, "--root", self.root,
                                 "--port", str(self.service.port)],
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"cannot listen on 127.0.0.1:{self.service.port}", result.stderr)
        self.assertNotIn("Traceback", result.stderr)

    def test_clients_that_go_away_leave_the_service_running(self):
        for _ in range(5):
            with socket.create_connection(("127.0.0.1", self.service.port)) as connection:
                connection.sendall(b"GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n")
                connection.recv(100)
        with socket.create_connection(("127.0.0.1", self.service.port)) as connection:
            connection.sendall(b"GET /big")
        with socket.create_connection(("127.0.0.1", self.service.port)) as connection:
            connection.sendall(b"\x00\xff garbage\r\n\r\n")
        status, _, body = Fetch(self.service.port, "/packages.txt")
        self.assertEqual(status, 200)
        self.assertEqual(body, self.Package("packages.txt"))
        self.assertIsNone(self.service.process.poll())

    def test_each_request_line_goes_to_the_log(self):
        Fetch(self.service.port, "/dll-345.zip?logged=1")
        with open(self.log, encoding="utf-8") as f:
            self.assertIn("GET /dll-345.zip?logged=1 HTTP/1.1\n", f.read())


if __name__ == "__main__":
    unittest.main(verbosity=2)
