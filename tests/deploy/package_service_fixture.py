#!/usr/bin/env python3
"""The package service as a fixture of the download tests.

  package_service_fixture.py start DIR [STANDINS]
                                         start the service in the background; returns once
                                         DIR/port holds its port
  package_service_fixture.py stop DIR    stop it

DIR/root is served; the tests put their archives there and their faults in DIR/faults.
At start a fresh key pair is made in DIR/keys, its public key written to DIR/public-key,
and three manifests are placed in the root: signed.txt with a good signature, tampered.txt
whose signature belongs to other bytes, and unsigned.txt without a signature. Once the
service listens, install.txt (signed) names install-1640.zip as entry 7: a small server
package whose root is "VkGuiInstall", with MYSQL.dat holding "VkGuiInstallMySQL\my.ini".
Given the built stand-ins' folder, web.txt (signed) also names web-server.zip as entry 6:
the web server stand-in with a ZeRovOduder.ini whose port, free when the service started,
is written to DIR/web-port.
"""

import io
import os
import shutil
import socket
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import background_server  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SERVICE = os.path.join(SOURCE, "tools", "package-service", "package_service.py")
MANIFEST_TOOLS = os.path.join(SOURCE, "tools", "manifest")

# GBK bytes: 魔域 is C4 A7 D3 F2.
MANIFEST = (b"\xc4\xa7\xd3\xf2\r\n[start]\r\n"
            b"[dowload4] http://127.0.0.1/345.zip [/dowload4]\r\n"
            b"[sha256-4]" + b"ab" * 32 + b"[/sha256-4]\r\n[size-4]1234[/size-4]\r\n[end]\r\n")


def sign(keys, path):
    subprocess.run([os.path.join(MANIFEST_TOOLS, "sign.sh"),
                    os.path.join(keys, "manifest-private.pem"), path],
                   check=True, stdout=subprocess.DEVNULL)


def prepare(folder):
    root = os.path.join(folder, "root")
    keys = os.path.join(folder, "keys")
    for path in (root, keys):
        shutil.rmtree(path, ignore_errors=True)
    os.makedirs(root)
    subprocess.run([os.path.join(MANIFEST_TOOLS, "make-key.sh"), keys],
                   check=True, stdout=subprocess.DEVNULL)
    shutil.copy(os.path.join(keys, "manifest-public.hex"), os.path.join(folder, "public-key"))
    for name in ("signed.txt", "tampered.txt", "unsigned.txt"):
        with open(os.path.join(root, name), "wb") as f:
            f.write(MANIFEST)
    sign(keys, os.path.join(root, "signed.txt"))
    sign(keys, os.path.join(root, "tampered.txt"))
    with open(os.path.join(root, "tampered.txt"), "wb") as f:
        f.write(MANIFEST.replace(b"1234", b"1235"))


def install_package(folder, port):
    root = os.path.join(folder, "root")
    mysql = io.BytesIO()
    with zipfile.ZipFile(mysql, "w") as z:
        z.writestr("VkGuiInstallMySQL/my.ini", "[mysqld]\r\n")
    package = os.path.join(root, "install-1640.zip")
    with zipfile.ZipFile(package, "w") as z:
        z.writestr("VkGuiInstall/config/Config.ini", "[Eail_bak]\r\n".encode("gbk"))
        z.writestr("VkGuiInstall/config/DirSet.ini", "[1]\r\nDir=1区\r\n".encode("gbk"))
        z.writestr("VkGuiInstall/Tool/模板/ACCServer/AccountServer.exe", "MZ stand-in")
        z.writestr("VkGuiInstall/MYSQL.dat", mysql.getvalue())
    checks = subprocess.run([os.path.join(MANIFEST_TOOLS, "hash.sh"), package, "7"], check=True,
                            capture_output=True).stdout
    manifest = os.path.join(root, "install.txt")
    with open(manifest, "wb") as f:
        f.write(b"[start]\r\n[dowload7]http://127.0.0.1:%d/install-1640.zip[/dowload7]\r\n" % port)
        f.write(checks + b"[end]\r\n")
    sign(os.path.join(folder, "keys"), manifest)


def web_server_package(folder, port, standins):
    root = os.path.join(folder, "root")
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        web_port = probe.getsockname()[1]
    package = os.path.join(root, "web-server.zip")
    with zipfile.ZipFile(package, "w") as z:
        z.write(os.path.join(standins, "ZeRovOduder.exe"), "ZeRovOduder.exe")
        z.writestr("ZeRovOduder.ini", "[Server]\r\nPort=%d\r\n" % web_port)
    checks = subprocess.run([os.path.join(MANIFEST_TOOLS, "hash.sh"), package, "6"], check=True,
                            capture_output=True).stdout
    manifest = os.path.join(root, "web.txt")
    with open(manifest, "wb") as f:
        f.write(b"[start]\r\n[dowload6]http://127.0.0.1:%d/web-server.zip[/dowload6]\r\n" % port)
        f.write(checks + b"[end]\r\n")
    sign(os.path.join(folder, "keys"), manifest)
    with open(os.path.join(folder, "web-port"), "w") as f:
        f.write(str(web_port))


def start(folder, standins=None):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    for name in ("port", "faults"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    prepare(folder)
    background_server.launch(
        folder,
        [sys.executable, SERVICE, "--root", os.path.join(folder, "root"), "--port", "0",
         "--port-file", os.path.join(folder, "port"),
         "--fault-file", os.path.join(folder, "faults")],
        "package service")
    with open(os.path.join(folder, "port")) as f:
        port = int(f.read())
    install_package(folder, port)
    if standins:
        web_server_package(folder, port, standins)


def stop(folder):
    background_server.stop(folder)


if __name__ == "__main__":
    if sys.argv[1:2] == ["start"] and len(sys.argv) in (3, 4):
        start(*sys.argv[2:])
    elif sys.argv[1:2] == ["stop"] and len(sys.argv) == 3:
        stop(sys.argv[2])
    else:
        sys.exit(__doc__)
