#!/usr/bin/env python3
"""Sets ManifestPublicKey in the console's settings file (VelkarnSettings.ini), so that the
console trusts manifests signed with the matching private key.

Usage: set-public-key.py SETTINGS.ini PUBLIC.hex [NAME=VALUE ...]

Further settings given as NAME=VALUE (ASCII) are set the same way; the demo sets the RAR
program of its patch builder so.

PUBLIC.hex is the file make-key.sh writes (128 hex digits). Only the key's own line
changes: every other byte of the file stays as it was (the file is GBK; names compare
without regard to ASCII case, as the console reads them). A missing key is added after the
last line of [Settings], a missing section at the end, a missing file is created; the
console fills in the other settings with their defaults when it starts. The file is
replaced in one move. Python 3 standard library only.
"""

import os
import re
import sys

SECTION = b"settings"
KEY = b"ManifestPublicKey"
LINE_END = b"\r\n"


def SectionName(line):
    """The name of a section header line, lower-cased, or None."""
    text = line.strip()
    if text.startswith(b"[") and b"]" in text:
        return text[1:text.index(b"]")].strip().lower()
    return None


def KeyName(line):
    name, equals, _ = line.partition(b"=")
    return name.strip().lower() if equals else None


def WithKey(data, key, value):
    """The file's bytes with `key` set to `value` (both bytes)."""
    lines = data.splitlines(keepends=True)
    start = next((i for i, line in enumerate(lines) if SectionName(line) == SECTION), None)
    if start is None:
        prefix = data if not data or data.endswith(b"\n") else data + LINE_END
        return prefix + b"[Settings]" + LINE_END + key + b"=" + value + LINE_END
    end = next((i for i in range(start + 1, len(lines)) if SectionName(lines[i]) is not None),
               len(lines))
    for i in range(start + 1, end):
        if KeyName(lines[i]) == key.lower():
            body = lines[i].rstrip(b"\r\n")
            ending = lines[i][len(body):]
            lines[i] = body[:body.index(b"=") + 1] + value + ending
            return b"".join(lines)
    last = start
    for i in range(start + 1, end):
        if lines[i].strip():
            last = i
    if not lines[last].endswith(b"\n"):
        lines[last] += LINE_END
    lines.insert(last + 1, key + b"=" + value + LINE_END)
    return b"".join(lines)


def Main(argv):
    others = [argument.encode("ascii").partition(b"=") for argument in argv[3:]]
    if len(argv) < 3 or any(not name or not equals for name, equals, _ in others):
        print("usage: set-public-key.py SETTINGS.ini PUBLIC.hex [NAME=VALUE ...]", file=sys.stderr)
        return 64
    settings, public = argv[1], argv[2]
    with open(public, "rb") as f:
        value = f.read().strip()
    if not re.fullmatch(rb"[0-9a-fA-F]{128}", value):
        print(f"{argv[0]}: {public} holds no public key of 128 hex digits", file=sys.stderr)
        return 1
    data = b""
    if os.path.exists(settings):
        with open(settings, "rb") as f:
            data = f.read()
    os.makedirs(os.path.dirname(os.path.abspath(settings)), exist_ok=True)
    temporary = settings + ".tmp"
    with open(temporary, "wb") as f:
        data = WithKey(data, KEY, value)
        for name, _, other in others:
            data = WithKey(data, name, other)
        f.write(data)
    os.replace(temporary, settings)
    return 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv))
