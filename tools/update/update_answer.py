#!/usr/bin/env python3
"""Writes an answer of the console's update service (docs/update-service.md).

An offer names the newest version, the address of its program file, the file's size and
SHA-256, and is signed with the package manifest's key (tools/manifest/sign.sh):

  update_answer.py offer --version 2.1.0 --address http://host/Velkarn-2.1.0.exe \\
      --program Velkarn.exe --private-key keys/manifest-private.pem --output update.txt

A failure answer carries the text the console shows the operator for 5 seconds:

  update_answer.py error --message "服务器维护中，请稍后再试" --output update.txt

Python 3 standard library and bash with openssl (for the signature).
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

FIRST_LINE = "velkarn-update 1"
SIGN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "manifest", "sign.sh")


def OfferText(version, address, size, sha256):
    """The unsigned part of an offer, GBK bytes with CR LF line ends."""
    lines = [FIRST_LINE, "result=ok", f"version={version}", f"address={address}",
             f"size={size}", f"sha256={sha256}"]
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def ErrorText(message):
    return f"{FIRST_LINE}\r\nresult=error\r\nmessage={message}\r\n".encode("gbk")


def FileCheck(path):
    """(size, SHA-256 in hex) of a file."""
    with open(path, "rb") as f:
        data = f.read()
    return len(data), hashlib.sha256(data).hexdigest()


def Signature(private_key, data):
    """The signature line's value for `data`: r then s in 128 hex digits."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "answer")
        with open(path, "wb") as f:
            f.write(data)
        subprocess.run(["bash", SIGN, private_key, path], check=True, stdout=subprocess.DEVNULL)
        with open(path + ".sig", encoding="ascii") as f:
            return f.read().strip()


def Signed(private_key, data):
    """`data` followed by its signature line."""
    return data + f"signature={Signature(private_key, data)}\r\n".encode("ascii")


def WriteAtomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def Main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    kinds = parser.add_subparsers(dest="kind", required=True)
    offer = kinds.add_parser("offer", help="a signed answer naming the newest version")
    offer.add_argument("--version", required=True)
    offer.add_argument("--address", required=True, help="where the program file is served")
    offer.add_argument("--program", required=True, help="the program file, for size and SHA-256")
    offer.add_argument("--private-key", required=True, help="PEM key (tools/manifest/make-key.sh)")
    offer.add_argument("--output", required=True)
    error = kinds.add_parser("error", help="an answer that tells the operator why there is none")
    error.add_argument("--message", required=True)
    error.add_argument("--output", required=True)
    args = parser.parse_args(argv)

    if args.kind == "error":
        WriteAtomically(args.output, ErrorText(args.message))
        return 0
    size, sha256 = FileCheck(args.program)
    WriteAtomically(args.output,
                    Signed(args.private_key, OfferText(args.version, args.address, size, sha256)))
    return 0


if __name__ == "__main__":
    sys.exit(Main())
