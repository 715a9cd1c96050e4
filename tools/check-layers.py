#!/usr/bin/env python3
"""Checks that every folder of src/ includes only folders of lower layers.

  check-layers.py [SOURCE_ROOT]

The layers are the fenced block marked "layers" in docs/architecture.md, lowest first,
one line per layer, folders of one layer separated by blanks. Each `#include "folder/…"`
of a file in src/<folder>/ must name its own folder or one of a lower layer. Prints every
include that doesn't and exits with 1; exits with 0 when there is none.

Python 3 standard library only.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)
LAYERS_BLOCK = re.compile(r"^```layers\n(.*?)^```", re.MULTILINE | re.DOTALL)


def ReadLayers(architecture_text):
    block = LAYERS_BLOCK.search(architecture_text)
    if not block:
        raise ValueError("docs/architecture.md has no ```layers block")
    layer_of = {}
    for number, line in enumerate(block.group(1).splitlines()):
        for folder in line.split():
            layer_of[folder] = number
    return layer_of


def Violations(source_root, layer_of):
    """(file, included path, why) for every include against the layers."""
    src = os.path.join(source_root, "src")
    found = []
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        for directory, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, src).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = match.group(1)
                    included = match.group(0).split('"')[1]
                    if target == folder:
                        continue
                    if folder not in layer_of:
                        found.append((relative, included, f"{folder}/ has no layer"))
                    elif target not in layer_of:
                        found.append((relative, included, f"{target}/ has no layer"))
                    elif layer_of[target] >= layer_of[folder]:
                        found.append((relative, included, f"{target}/ is not below {folder}/"))
    return found


def Main(argv):
    source_root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(source_root, "docs", "architecture.md"), encoding="utf-8") as f:
        layer_of = ReadLayers(f.read())
    found = Violations(source_root, layer_of)
    for relative, included, why in found:
        print(f"src/{relative}: includes {included}: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv))
