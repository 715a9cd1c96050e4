#!/usr/bin/env python3
"""A local HTTP server for the network tests that records every request it receives.

  recording_server.py start DIR   serve on 127.0.0.1 in the background; returns once DIR/port
                                  holds the port
  recording_server.py stop DIR    stop the server started on DIR

Each request's bytes, exactly as received (request line, headers, body), are written to
DIR/last-request before the answer is sent. The answer depends on the path:

  /not-found        404 with the body "no such page"
  /no-length        200 whose body "until the end" ends with the connection
  /set-cookie       200 "cookies set", setting s1=one and s2=two
  /jar/set          200 "jar", setting jar=1 for the paths below /jar
  /redirect         302 to /landing
  anything else     200 with the body "hello"
"""

import os
import socket
import socketserver
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import background_server  # noqa: E402

IDLE_LIMIT_SECONDS = 600


def read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        piece = connection.recv(65536)
        if not piece:
            return data
        data += piece
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        piece = connection.recv(65536)
        if not piece:
            break
        body += piece
    return head + b"\r\n\r\n" + body


def answer_for(path):
    if path == b"/not-found":
        return b"HTTP/1.1 404 Not Found\r\nContent-Length: 12\r\nConnection: close\r\n\r\nno such page"
    if path == b"/no-length":
        return b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end"
    if path == b"/set-cookie":
        return (b"HTTP/1.1 200 OK\r\nSet-Cookie: s1=one; path=/\r\nSet-Cookie: s2=two; path=/\r\n"
                b"Content-Length: 11\r\nConnection: close\r\n\r\ncookies set")
    if path == b"/jar/set":
        return (b"HTTP/1.1 200 OK\r\nSet-Cookie: jar=1; path=/jar\r\nContent-Length: 3\r\n"
                b"Connection: close\r\n\r\njar")
    if path == b"/redirect":
        return (b"HTTP/1.1 302 Found\r\nLocation: /landing\r\nContent-Length: 5\r\n"
                b"Connection: close\r\n\r\nmoved")
    return b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"


class RecordingHandler(socketserver.BaseRequestHandler):
    def handle(self):
        # A client that never finishes its request (one that speaks TLS) is dropped.
        self.request.settimeout(3)
        try:
            request = read_request(self.request)
        except (socket.timeout, ValueError):
            return
        if not request:
            return
        record = os.path.join(self.server.record_dir, "last-request")
        with open(record + ".tmp", "wb") as f:
            f.write(request)
        os.replace(record + ".tmp", record)
        request_line = request.split(b"\r\n", 1)[0].split(b" ")
        path = request_line[1] if len(request_line) > 1 else b"/"
        self.request.sendall(answer_for(path))
        self.request.shutdown(socket.SHUT_WR)
        self.server.last_activity = time.monotonic()


class RecordingServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    timeout = 5

    def __init__(self, record_dir):
        super().__init__(("127.0.0.1", 0), RecordingHandler)
        self.record_dir = record_dir
        self.last_activity = time.monotonic()


def serve(record_dir):
    server = RecordingServer(record_dir)
    with open(os.path.join(record_dir, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(record_dir, "port.tmp"), os.path.join(record_dir, "port"))
    # A server whose stop was never run ends by itself.
    while time.monotonic() - server.last_activity < IDLE_LIMIT_SECONDS:
        server.handle_request()


def start(record_dir):
    os.makedirs(record_dir, exist_ok=True)
    for name in ("port", "pid", "last-request"):
        if os.path.exists(os.path.join(record_dir, name)):
            os.remove(os.path.join(record_dir, name))
    background_server.launch(record_dir, [sys.executable, os.path.abspath(__file__), "serve", record_dir],
                             "recording server")


def stop(record_dir):
    background_server.stop(record_dir)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        sys.exit(__doc__)
    {"start": start, "stop": stop, "serve": serve}[sys.argv[1]](sys.argv[2])
