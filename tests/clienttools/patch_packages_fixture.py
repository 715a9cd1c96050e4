#!/usr/bin/env python3
"""The DLL packages of the patch builder on a package service, for the patch tests.

  patch_packages_fixture.py DIR

DIR is laid out as the package service fixture leaves it: DIR/root is served, DIR/port
holds the port, DIR/keys/manifest-private.pem signs the manifests. Written into DIR/root:
dll-898.zip, dll-345.zip and dll-164X.zip (GBK names without the UTF-8 flag, as the old
packages carry them), patch.txt naming them as entries 2, 3 and 10,
patch-without-10.txt that names only entries 2 and 3, and patch-wrong-check.txt whose
entry 3 names dll-345.zip with the check lines of dll-898.zip, so that its download
fails the check. All manifests are signed.
"""

import io
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFEST_TOOLS = os.path.join(HERE, "..", "..", "tools", "manifest")
ENTRIES = {"898": 2, "345": 3, "164X": 10}


class GbkNamedEntry(zipfile.ZipInfo):
    """An entry whose name is stored as GBK bytes without the UTF-8 flag."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits & ~0x800


def DllPackage(kind):
    """A DLL package: one file the source patches also hold (ini/version.dat), which the
    package's copy must replace, and files of its own."""
    files = {
        "ini/": b"",
        "ini/version.dat": f"{kind} DLL version\r\n".encode("ascii"),
        "ini/补丁说明.ini": f"[补丁]\r\n版本={kind}\r\n".encode("gbk"),
        "DLL/Graphic.dll": f"MZ {kind} graphic\r\n".encode("ascii"),
        "data/地图/新地图.dmap": bytes(range(256)) * 64,
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files.items():
            entry = GbkNamedEntry(name, (2026, 1, 2, 3, 4, 6))
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, data)
    return out.getvalue()


def Checks(path, n):
    return subprocess.run([os.path.join(MANIFEST_TOOLS, "hash.sh"), path, str(n)], check=True,
                          capture_output=True).stdout


def WriteManifest(folder, name, port, kinds, checked_as=None):
    """`checked_as` gives an entry the check lines of another kind's package."""
    checked_as = checked_as or {}
    root = os.path.join(folder, "root")
    body = b"[start]\r\n"
    for kind in kinds:
        n = ENTRIES[kind]
        body += b"[dowload%d]http://127.0.0.1:%d/dll-%s.zip[/dowload%d]\r\n" % (n, port, kind.encode(), n)
        body += Checks(os.path.join(root, f"dll-{checked_as.get(kind, kind)}.zip"), n)
    path = os.path.join(root, name)
    with open(path, "wb") as f:
        f.write(body + b"[end]\r\n")
    subprocess.run([os.path.join(MANIFEST_TOOLS, "sign.sh"),
                    os.path.join(folder, "keys", "manifest-private.pem"), path],
                   check=True, stdout=subprocess.DEVNULL)


def Main(folder):
    with open(os.path.join(folder, "port")) as f:
        port = int(f.read())
    for kind in ENTRIES:
        with open(os.path.join(folder, "root", f"dll-{kind}.zip"), "wb") as f:
            f.write(DllPackage(kind))
    WriteManifest(folder, "patch.txt", port, ["898", "345", "164X"])
    WriteManifest(folder, "patch-without-10.txt", port, ["898", "345"])
    WriteManifest(folder, "patch-wrong-check.txt", port, ["345"], {"345": "898"})


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    Main(sys.argv[1])
