#!/usr/bin/env python3
"""Runs tools/check-layers.py on the source tree, which must keep its layers, and on small
trees that break them, which it must name."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOL = os.path.join(SOURCE_ROOT, "tools", "check-layers.py")

ARCHITECTURE = """# Layers
```layers
util
zones net
gui
```
"""


def Run(root):
    return subprocess.run([sys.executable, TOOL, root], capture_output=True, text=True)


class IncludeLayersTest(unittest.TestCase):
    def testTheSourceTreeKeepsItsLayers(self):
        run = Run(SOURCE_ROOT)
        self.assertEqual(run.stdout, "")
        self.assertEqual(run.returncode, 0)

    def testIncludesThatBreakTheLayersAreNamed(self):
        files = {
            "util/text.h": '#include <string>\n',
            "zones/registry.cpp": '#include "zones/registry.h"\n#include "util/text.h"\n',
            "zones/list.cpp": '#include "gui/page.h"\n',        # upward
            "net/echo.cpp": '#  include "zones/registry.h"\n',  # beside it
            "gui/page.cpp": '#include "zones/list.h"\n#include "ctl/command.h"\n',  # no layer
        }
        with tempfile.TemporaryDirectory(prefix="velkarn-layers-") as root:
            os.makedirs(os.path.join(root, "docs"))
            with open(os.path.join(root, "docs", "architecture.md"), "w") as f:
                f.write(ARCHITECTURE)
            for relative, text in files.items():
                path = os.path.join(root, "src", relative)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            run = Run(root)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout.splitlines(), [
            "src/gui/page.cpp: includes ctl/command.h: ctl/ has no layer",
            "src/net/echo.cpp: includes zones/registry.h: zones/ is not below net/",
            "src/zones/list.cpp: includes gui/page.h: gui/ is not below zones/",
        ])


if __name__ == "__main__":
    unittest.main()
