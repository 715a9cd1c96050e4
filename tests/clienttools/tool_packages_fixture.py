#!/usr/bin/env python3
"""The tool packages in the package service fixture's folder, for the tool download tests.

  tool_packages_fixture.py SERVICE_DIR STANDIN_DIR

Needs the running package service of SERVICE_DIR (its port and keys). Puts into
SERVICE_DIR/root the GM tool package gm-tool.zip (Corvane.exe) and the hot-update tool
package hot-update.zip (魔域热更新.exe), both holding the built stand-ins, and two signed
manifests: tools.txt names them as entries 5 and 11, tools-without-5.txt only entry 11.
"""

import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST_TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "manifest")

PACKAGES = ((5, "gm-tool.zip", "Corvane.exe"), (11, "hot-update.zip", "魔域热更新.exe"))


def write_manifest(folder, name, port, entries):
    root = os.path.join(folder, "root")
    lines = [b"[start]\r\n"]
    for number, archive, _ in entries:
        path = os.path.join(root, archive)
        lines.append(b"[dowload%d]http://127.0.0.1:%d/%s[/dowload%d]\r\n"
                     % (number, port, archive.encode("ascii"), number))
        lines.append(subprocess.run([os.path.join(MANIFEST_TOOLS, "hash.sh"), path, str(number)],
                                    check=True, capture_output=True).stdout)
    lines.append(b"[end]\r\n")
    manifest = os.path.join(root, name)
    with open(manifest, "wb") as f:
        f.write(b"".join(lines))
    subprocess.run([os.path.join(MANIFEST_TOOLS, "sign.sh"),
                    os.path.join(folder, "keys", "manifest-private.pem"), manifest],
                   check=True, stdout=subprocess.DEVNULL)


def publish(folder, standins):
    with open(os.path.join(folder, "port")) as f:
        port = int(f.read())
    for _, archive, program in PACKAGES:
        with zipfile.ZipFile(os.path.join(folder, "root", archive), "w", zipfile.ZIP_DEFLATED) as z:
            z.write(os.path.join(standins, program), program)
    write_manifest(folder, "tools.txt", port, PACKAGES)
    write_manifest(folder, "tools-without-5.txt", port, PACKAGES[1:])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    publish(sys.argv[1], sys.argv[2])
