#!/usr/bin/env python3
"""A small local package service for the demo and the tests.

Serves one folder over HTTP on 127.0.0.1 (the manifest packages.txt, its signature and the
packages), the address-echo page at /ip, an about page, and the console's update service:
a version query to a path ending in /update is answered with the file of that path and
".txt" (docs/update-service.md). It can be told to misbehave per
path or for every path, so that the console's downloader and address detection can be
watched failing the way real servers fail.

Python 3 standard library only.
"""

import argparse
import html
import http.server
import os
import re
import signal
import socket
import sys
import threading
import time
import urllib.parse

ECHO_MARKER = "您的本地上网IP是：<h2>"
ECHO_END = "</h2>"
CHUNK = 64 * 1024
# How long a client that was answered nothing is waited for before its thread gives up.
SILENCE_SECONDS = 60

ABOUT_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Velkarn demo package service</title></head>
<body><h1>Velkarn demo package service</h1>
<p>This local service hands the console its package manifest, the packages and the
address-echo page. Nothing here leaves this machine.</p>
<p><a href="/packages.txt">packages.txt</a> &middot; <a href="/ip">/ip</a></p>
</body></html>
"""

UPDATE_FIRST_LINE = "velkarn-update 1"
VERSION_PATTERN = re.compile(r"[0-9]{1,9}(\.[0-9]{1,9}){0,7}")

FAULT_KINDS = {
    "drop-after": int,    # send the headers and N bytes of the body, then close
    "length-more": int,   # announce N bytes more than the body has
    "length-less": int,   # announce N bytes fewer than the body has (all bytes are sent)
    "not-found": None,    # answer 404 with a small HTML body
    "status": int,        # answer with status N and a small HTML body
    "delay": float,       # send nothing for S seconds, then answer
    "no-length": None,    # answer without Content-Length; the close ends the body
    "trickle": float,     # wait S seconds before each 64 KiB piece of the body
    "drip": float,        # send the body one byte at a time, S seconds apart
    "hang": None,         # read the request and answer nothing until the client goes away
    "silent-body": None,  # send the headers, then nothing until the client goes away
    "endless": None,      # no Content-Length and a body that repeats for as long as it is read
}


class FaultError(ValueError):
    pass


def ParseFault(text):
    """'PATH KIND[=VALUE]' -> (path, kind, value). PATH is a URL path or '*' for all."""
    parts = text.split()
    if len(parts) != 2:
        raise FaultError(f"a fault is 'PATH KIND[=VALUE]': {text!r}")
    path, rule = parts
    kind, _, value = rule.partition("=")
    if kind not in FAULT_KINDS:
        raise FaultError(f"unknown fault {kind!r}; known: {', '.join(FAULT_KINDS)}")
    convert = FAULT_KINDS[kind]
    if convert is None:
        if value:
            raise FaultError(f"fault {kind!r} takes no value")
        return path, kind, None
    try:
        number = convert(value)
    except ValueError:
        raise FaultError(f"fault {kind!r} needs a number: {text!r}") from None
    if number < 0:
        raise FaultError(f"fault {kind!r} needs a number of at least 0: {text!r}")
    return path, kind, number


def ParseFaultLines(text):
    faults = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            faults.append(ParseFault(line))
    return faults


class FaultTable:
    """Faults given on the command line plus those of a fault file, which is read again at
    every request, so a running service can be told to misbehave differently."""

    def __init__(self, fixed, fault_file):
        self._fixed = list(fixed)
        self._file = fault_file

    def _FromFile(self):
        if not self._file:
            return []
        try:
            with open(self._file, encoding="utf-8") as f:
                return ParseFaultLines(f.read())
        except FileNotFoundError:
            return []
        except (OSError, UnicodeDecodeError, FaultError) as error:
            print(f"package service: fault file ignored: {error}", file=sys.stderr, flush=True)
            return []

    def For(self, path):
        """The faults for one path, as a dict kind -> value; the latest rule of a kind wins."""
        chosen = {}
        for rule_path, kind, value in self._fixed + self._FromFile():
            if rule_path == "*" or rule_path == path:
                chosen[kind] = value
        return chosen


class RequestLog:
    def __init__(self, path):
        self._path = path
        self._lock = threading.Lock()

    def Write(self, line):
        if not self._path:
            return
        with self._lock:
            with open(self._path, "a", encoding="utf-8", errors="replace") as f:
                f.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VelkarnPackageService/1"
    timeout = 60  # a client that sends nothing, or reads nothing, is let go after a minute

    def version_string(self):
        return self.server_version

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        self._Answer(send_body=True)

    def do_HEAD(self):
        self._Answer(send_body=False)

    def _Answer(self, send_body):
        self.close_connection = True
        self.server.request_log.Write(self.requestline)
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        faults = self.server.faults.For(path)
        if "delay" in faults:
            time.sleep(faults["delay"])
        if "hang" in faults:
            self._WaitForClientToLeave()
            return
        if "not-found" in faults:
            self._SendNotFound(path, send_body)
            return
        if "status" in faults:
            self._SendNotFound(path, send_body, faults["status"])
            return
        if path == "/ip":
            body = (f"<html><body>{ECHO_MARKER}{self.server.echo_address}{ECHO_END}"
                    "</body></html>").encode("gbk")
            self._SendBytes(body, "text/html; charset=gbk", faults, send_body)
            return
        if path == "/update" or path.endswith("/update"):
            query = urllib.parse.urlsplit(self.path).query
            self._SendBytes(self._UpdateAnswer(path, query), "text/plain; charset=gbk",
                            faults, send_body)
            return
        file_path = self._FileFor(path)
        if file_path is None:
            if path in ("/", "/about.html"):
                self._SendBytes(ABOUT_PAGE.encode("utf-8"), "text/html; charset=utf-8",
                                faults, send_body)
            else:
                self._SendNotFound(path, send_body)
            return
        self._SendFile(file_path, faults, send_body)

    def _UpdateAnswer(self, path, query):
        """The answer to a version query: the published answer file PATH.txt when the query
        names a version and sets the all-versions switch, else an error answer."""
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        version = params.get("version", [])
        if len(version) != 1 or not VERSION_PATTERN.fullmatch(version[0]) \
                or params.get("all") != ["1"]:
            return UpdateError("版本查询应带版本号和全部版本开关（version=…&all=1）。")
        file_path = self._FileFor(path + ".txt")
        if file_path is None:
            return UpdateError("更新服务暂时没有版本信息，请稍后再试。")
        with open(file_path, "rb") as f:
            return f.read()

    def _FileFor(self, path):
        """The served file for a URL path, or None. Only regular files inside the folder;
        '/' gives about.html."""
        if path == "/":
            path = "/about.html"
        relative = path.lstrip("/")
        if not relative or "\\" in relative or "\0" in relative:
            return None
        root = self.server.root
        candidate = os.path.realpath(os.path.join(root, relative))
        if os.path.commonpath([root, candidate]) != root or not os.path.isfile(candidate):
            return None
        return candidate

    def _WaitForClientToLeave(self):
        """Sends nothing and returns once the client closes the connection (or after
        SILENCE_SECONDS)."""
        self.wfile.flush()
        self.connection.settimeout(SILENCE_SECONDS)
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass

    def _SendNotFound(self, path, send_body, status=404):
        reason = self.responses.get(status, ("Error",))[0]
        body = (f"<html><body><h1>{status} {html.escape(reason)}</h1><p>{html.escape(path)}</p>"
                "</body></html>").encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _SendHeaders(self, size, content_type, faults):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        if "no-length" not in faults and "endless" not in faults:
            announced = size + faults.get("length-more", 0) - faults.get("length-less", 0)
            self.send_header("Content-Length", str(max(announced, 0)))
        self.send_header("Connection", "close")
        self.end_headers()

    def _SendBytes(self, body, content_type, faults, send_body):
        self._SendHeaders(len(body), content_type, faults)
        if send_body:
            self._SendBody(lambda start, size: body[start:start + size], len(body), faults)

    def _SendFile(self, file_path, faults, send_body):
        content_type = "text/plain; charset=gbk" if file_path.endswith(".txt") else (
            "text/html; charset=utf-8" if file_path.endswith(".html")
            else "application/octet-stream")
        with open(file_path, "rb") as f:
            size = os.fstat(f.fileno()).st_size
            self._SendHeaders(size, content_type, faults)
            if not send_body:
                return

            def Piece(start, length):
                f.seek(start)
                return f.read(length)

            self._SendBody(Piece, size, faults)

    def _SendBody(self, piece, size, faults):
        """Sends the body, `piece(start, length)` giving its bytes, as the faults say."""
        if "silent-body" in faults:
            self._WaitForClientToLeave()
            return
        if "endless" in faults:
            while True:  # ends when the client goes away and a write fails
                for start in range(0, max(size, 1), CHUNK):
                    self.wfile.write(piece(start, CHUNK) or b"\0")
        remaining = faults.get("drop-after", size)
        start = 0
        while remaining > 0:
            length = 1 if "drip" in faults else min(CHUNK, remaining)
            chunk = piece(start, length)
            if not chunk:
                break
            if "trickle" in faults or "drip" in faults:
                self.wfile.flush()
                time.sleep(faults.get("drip", faults.get("trickle")))
            self.wfile.write(chunk)
            start += len(chunk)
            remaining -= len(chunk)
        self.wfile.flush()


def UpdateError(message):
    """A failure answer of the update service, GBK, with the text for the operator."""
    return f"{UPDATE_FIRST_LINE}\r\nresult=error\r\nmessage={message}\r\n".encode("gbk")


class PackageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A client that goes away mid-answer is normal here; anything else is reported
        # and the service keeps running.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, socket.timeout, TimeoutError)):
            return
        print(f"package service: request from {client_address[0]} failed: {error!r}",
              file=sys.stderr, flush=True)


def Main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".", help="folder to serve (default: current)")
    parser.add_argument("--port", type=int, default=8080,
                        help="port on 127.0.0.1 (default 8080; 0 picks a free one)")
    parser.add_argument("--echo-address", default="127.0.0.1",
                        help="address that /ip reports (default 127.0.0.1)")
    parser.add_argument("--fault", action="append", default=[], metavar="'PATH KIND[=N]'",
                        help="misbehave on PATH ('*' for every path); repeatable")
    parser.add_argument("--fault-file", help="file of fault lines, read again when it changes")
    parser.add_argument("--log", help="append each request line to this file")
    parser.add_argument("--port-file", help="write the bound port to this file once listening")
    parser.add_argument("--verbose", action="store_true", help="log requests on stderr")
    args = parser.parse_args(argv)

    try:
        fixed = [ParseFault(text) for text in args.fault]
    except FaultError as error:
        parser.error(str(error))
    root = os.path.realpath(args.root)
    if not os.path.isdir(root):
        parser.error(f"not a folder: {args.root}")

    try:
        server = PackageServer(("127.0.0.1", args.port), Handler)
    except OSError as error:
        print(f"package service: cannot listen on 127.0.0.1:{args.port}: {error.strerror}",
              file=sys.stderr, flush=True)
        return 1
    server.root = root
    server.echo_address = args.echo_address
    server.faults = FaultTable(fixed, args.fault_file)
    server.request_log = RequestLog(args.log)
    server.verbose = args.verbose
    port = server.server_address[1]

    def Stop(signum, frame):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, Stop)
    signal.signal(signal.SIGINT, Stop)
    if args.port_file:
        temporary = args.port_file + ".tmp"
        with open(temporary, "w", encoding="ascii") as f:
            f.write(f"{port}\n")
        os.replace(temporary, args.port_file)
    print(f"package service: serving {root} on http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(Main())
