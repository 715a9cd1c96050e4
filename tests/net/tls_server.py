#!/usr/bin/env python3
"""A local HTTPS server for the network tests, with a certificate nobody vouches for.

  tls_server.py start DIR   make a self-signed certificate for 127.0.0.1 in DIR (openssl),
                            serve on 127.0.0.1 in the background; returns once DIR/port
                            holds the port
  tls_server.py stop DIR    stop the server started on DIR

Every connection appends one line to DIR/events when it ends:
  handshake-failed <reason>   the TLS handshake did not complete
  no-request                  the handshake completed, then no request arrived
  request <request line>      a request arrived and was answered 200 "hello"
so a test can tell a client that refused the certificate from one that never spoke TLS.
"""

import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import background_server  # noqa: E402

IDLE_LIMIT_SECONDS = 600


def make_certificate(folder):
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", os.path.join(folder, "key.pem"), "-out", os.path.join(folder, "cert.pem")],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_request_head(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        piece = connection.recv(65536)
        if not piece:
            break
        data += piece
    return data


class TlsHandler(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.settimeout(3)
        try:
            connection = self.server.context.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            self.server.record(f"handshake-failed {getattr(error, 'reason', None) or error}")
            return
        try:
            head = read_request_head(connection)
        except (ssl.SSLError, OSError):
            head = b""
        if not head:
            self.server.record("no-request")
            return
        request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
        connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello")
        self.server.record(f"request {request_line}")
        connection.close()


class TlsServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    timeout = 5

    def __init__(self, folder):
        super().__init__(("127.0.0.1", 0), TlsHandler)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
        self.events = os.path.join(folder, "events")
        self.lock = threading.Lock()
        self.last_activity = time.monotonic()

    def record(self, event):
        with self.lock:
            with open(self.events, "a", encoding="utf-8") as f:
                f.write(event + "\n")
            self.last_activity = time.monotonic()


def serve(folder):
    server = TlsServer(folder)
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    # A server whose stop was never run ends by itself.
    while time.monotonic() - server.last_activity < IDLE_LIMIT_SECONDS:
        server.handle_request()


def start(folder):
    os.makedirs(folder, exist_ok=True)
    for name in ("port", "pid", "events", "cert.pem", "key.pem"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    make_certificate(folder)
    background_server.launch(folder, [sys.executable, os.path.abspath(__file__), "serve", folder],
                             "TLS server")


def stop(folder):
    background_server.stop(folder)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        sys.exit(__doc__)
    {"start": start, "stop": stop, "serve": serve}[sys.argv[1]](sys.argv[2])
