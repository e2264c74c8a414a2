#!/usr/bin/env python3
"""scripts/layers.py on small made-up trees: it passes a tree whose includes only point down, and
fails, naming the file, its line and the include, on each way the layering can break."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "layers.py")

TABLE = """# top down
include-dirs: apps/game
programs: apps/game
rules: Board Tasks
ground: Platform
"""

FILES = {
    "src/Platform/Clock.h": "#pragma once\n",
    "src/Board/Grid.h": '#pragma once\n#include "Platform/Clock.h"\n',
    "src/Board/Grid.cpp": '#include "Board/Grid.h"\n#include <vector>\n',
    "src/Tasks/Task.h": '#pragma once\n#include "Platform/Clock.h"\n',
    "apps/game/main.cpp": '#include "Board/Grid.h"\n#include "Tasks/Task.h"\n#include "Scene.h"\n',
    "apps/game/Scene.h": "#pragma once\n",
    "docs/ARCHITECTURE.md": "# Architecture\n\n<!-- layers: begin (scripts/layers.py writes this block from the includes) -->\n"
                            "<!-- layers: end -->\n\nThe end.\n",
}


class LayersTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layers-test-")
        self.write("scripts/layers.txt", TABLE)
        for path, text in FILES.items():
            self.write(path, text)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root, *args], capture_output=True, text=True)

    def drawn(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_tree_that_only_points_down_passes_once_drawn(self):
        stale = self.run_script("--check")
        self.assertEqual(stale.returncode, 1)
        self.assertIn("docs/layers.svg is not the picture", stale.stdout)
        self.assertIn("docs/ARCHITECTURE.md: the layers block is not the one", stale.stdout)

        self.drawn()
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 0, result.stdout)
        with open(os.path.join(self.root, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
            doc = f.read()
        self.assertIn("apps/game", doc)
        self.assertTrue(doc.endswith("<!-- layers: end -->\n\nThe end.\n"), "the text after the block is kept")
        self.assertIn("<svg", open(os.path.join(self.root, "docs", "layers.svg"), encoding="utf-8").read())

    def test_each_wrong_include_is_named_with_its_file_and_line(self):
        cases = [
            ("up a layer", "src/Platform/Clock.h", '#pragma once\n\n#include "Board/Grid.h"\n',
             'src/Platform/Clock.h:3: #include "Board/Grid.h" runs back up: Board (layer "rules") is above '
             'Platform (layer "ground") in scripts/layers.txt'),
            ("sideways", "src/Tasks/Task.h", '#pragma once\n#include "Board/Grid.h"\n',
             'src/Tasks/Task.h:2: #include "Board/Grid.h" runs sideways: Board and Tasks are both in the layer "rules"'),
            ("from the rules into the program", "src/Board/Grid.cpp", '#include "Scene.h"\n',
             'src/Board/Grid.cpp:1: #include "Scene.h" runs back up: apps/game (layer "programs") is above Board'),
        ]
        for name, path, text, message in cases:
            with self.subTest(name):
                # A fresh tree for each case.
                self.tearDown()
                self.setUp()
                self.drawn()
                self.write(path, text)
                result = self.run_script("--check")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stdout)

    def test_a_folder_in_no_layer_and_a_stale_allowance_are_refused(self):
        self.write("src/Sound/Player.h", '#pragma once\n#include "Platform/Clock.h"\n')
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Sound: the folder is in no layer of scripts/layers.txt", result.stdout)

        self.write("src/Sound/Player.h", "#pragma once\n")
        self.write("scripts/layers.txt", TABLE.replace("rules: Board Tasks", "rules: Board Tasks Sound") +
                   "allow: Platform -> Board\n")
        self.run_script()
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("scripts/layers.txt:6: Platform no longer includes Board: remove the allow line", result.stdout)

    def test_an_allowed_arrow_is_kept_until_it_goes(self):
        self.write("src/Platform/Clock.h", '#pragma once\n#include "Board/Grid.h"\n')
        self.write("scripts/layers.txt", TABLE + "allow: Platform -> Board\n")
        self.drawn()
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
