#!/usr/bin/env python3
"""Tests of check-layers.py: small trees with one planted fault each, and the real tree with an
upward include planted into a copy of it."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECKER = HERE / "check-layers.py"
REPOSITORY = HERE.parent


def run_checker(root):
    done = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


# A tree that keeps the order: each folder includes only folders below it.
CLEAN = {
    "core/Bus.h": '#pragma once\n#include "engine/Log.h"\n#include <string>\n',
    "core/CMakeLists.txt": "mivo_layer(core DEPS mivo_engine)\n",
    "engine/Log.h": "#pragma once\n",
    "ui/Window.h": '#pragma once\n#include "core/Bus.h"\n#include "ui/Other.h"\n',
    "ui/Other.h": "#pragma once\n",
    "face/Editor.cpp": '#include "ui/Window.h"\n#include "core/Bus.h"\n',
    "start/Compose.cpp": '#include "face/Editor.h"\n#include "ads/Ads.h"\n',
    "tests/core/BusTest.cpp": '#include "start/Compose.h"\n',
}


class CheckerOnSmallTrees(unittest.TestCase):
    def check(self, planted):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            write_tree(root, {**CLEAN, **planted})
            return run_checker(root)

    def test_a_tree_in_order_passes_and_tests_may_include_anything(self):
        status, out = self.check({})
        self.assertEqual(status, 0, out)
        self.assertIn("layers in order", out)

    def test_each_kind_of_fault_is_named_with_its_file_and_line(self):
        cases = [
            ("an upward include",
             {"core/Bus.h": '#pragma once\n#include "engine/Log.h"\n#include "ui/Window.h"\n'},
             'core/Bus.h:3: includes "ui/Window.h": ui is above core'),
            ("an include in angle brackets",
             {"data/Store.cpp": "#include <face/Editor.h>\n"},
             'data/Store.cpp:1: includes "face/Editor.h": face is above data'),
            ("an include between peers",
             {"face/Editor.cpp": '#include "ui/Window.h"\n#  include "ads/Ads.h"\n'},
             'face/Editor.cpp:2: includes "ads/Ads.h": ads and face are peers'),
            ("production including tests",
             {"ui/Other.h": '#pragma once\n#include "tests/support/Fake.h"\n'},
             'ui/Other.h:2: includes "tests/support/Fake.h": tests is not production code'),
            ("a library linking upwards",
             {"core/CMakeLists.txt": "# the bus\nmivo_layer(core DEPS mivo_engine mivo_ui)\n"},
             "core/CMakeLists.txt:2: links mivo_ui: ui is above core"),
            ("a map that differs",
             {"docs/architecture.md": "| row | folders |\n|---|---|\n| 0 | `core/` |\n"},
             "docs/architecture.md:3: the layer table differs"),
        ]
        for name, planted, finding in cases:
            with self.subTest(name):
                status, out = self.check(planted)
                self.assertEqual(status, 1, out)
                self.assertIn(finding, out)


class CheckerOnTheRepository(unittest.TestCase):
    def test_an_upward_include_planted_in_the_bus_fails_the_check(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = pathlib.Path(folder)
            for entry in REPOSITORY.iterdir():
                if entry.is_dir() and entry.name not in {".git", "build", "assets"}:
                    shutil.copytree(entry, copy / entry.name)
            status, out = run_checker(copy)
            self.assertEqual(status, 0, out)

            bus = copy / "core" / "Msg.h"
            lines = bus.read_text(encoding="utf-8").splitlines()
            at = next(i for i, line in enumerate(lines) if line.startswith("#include")) + 1
            lines.insert(at, '#include "start/MgrCtrl.h"')
            bus.write_text("\n".join(lines) + "\n", encoding="utf-8")
            status, out = run_checker(copy)
            self.assertEqual(status, 1, out)
            self.assertEqual(out.splitlines()[0],
                             f'core/Msg.h:{at + 1}: includes "start/MgrCtrl.h": start is above core')


if __name__ == "__main__":
    unittest.main()
