"""scripts/check-layers on small trees of its own: each case writes a layer table and a few
files, runs the script and looks at its exit code and what it names."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers")

TABLE = """# Architecture

## Layer table

| Folder | Kind | What it is | May include |
|---|---|---|---|
| `tests/**` | tests | the tests | *anything* |
| `app/` | program | the program | *everything below* |
| `game/` | layer | the game | `low/` |
| `low/gl/` | backend | a backend | `low/` |
| `low/` | interface | the bottom | nothing |

## Next section

| `ignored/` | layer | rows after the table's section are not read | `app/` |
"""

GOOD = {
    "app/Main.cpp": '#include "game/Game.h"\n#include "low/gl/Draw.h"\n#include <vector>\n',
    "game/Game.h": '#include "low/Low.h"\n#include "Local.h"\n',
    "game/Local.h": "",
    "low/Low.h": "#include <string>\n",
    "low/gl/Draw.h": '#include "../Low.h"\n',
    "tests/unit/Test.cpp": '#include "app/Main.cpp"\n#include "support/Help.h"\n',
    "tests/support/Help.h": '#include "low/gl/Draw.h"\n',
    "build/gen/Made.h": '#include "app/Main.cpp"\n',  # build output is not read
}


def run(files, table=TABLE, git=False):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {"docs/architecture.md": table, **files}.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        if git:
            # Only some files tracked: the untracked ones are read too.
            git_cmd = ["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t"]
            subprocess.run(git_cmd + ["init", "-q"], check=True)
            subprocess.run(git_cmd + ["add", "docs", "low"], check=True)
            subprocess.run(git_cmd + ["commit", "-q", "-m", "start"], check=True)
        p = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_the_table_passes(self):
        for git in (False, True):
            with self.subTest(git=git):
                code, out = run(GOOD, git=git)
                self.assertEqual(code, 0, out)

    def test_forbidden_includes_fail_naming_file_line_and_arrow(self):
        cases = [
            # (file, its text, what the failure must name)
            ("low/Low.h", '#include <string>\n#include "game/Game.h"\n', 'low/Low.h:2: #include "game/Game.h": low/ -> game/'),
            ("low/Low.h", '#include "gl/Draw.h"\n', "low/ -> low/gl/"),
            ("game/Game.h", '#include "low/gl/Draw.h"\n', "game/ -> low/gl/"),
            ("game/Game.h", "#include <low/gl/Draw.h>\n", "game/Game.h:1: #include <low/gl/Draw.h>: game/ -> low/gl/"),
            ("game/Game.h", '#include "../app/Main.cpp"\n', "game/ -> app/"),
            ("low/gl/Draw.h", '#include "game/Local.h"\n', "low/gl/ -> game/"),
            ("game/sub/New.h", '#include "low/Low.h"\n', "game/sub/: a folder with C++ files that has no row"),
        ]
        for name, text, expected in cases:
            for git in (False, True):
                with self.subTest(file=name, text=text, git=git):
                    code, out = run({**GOOD, name: text}, git=git)
                    self.assertEqual(code, 1, out)
                    self.assertIn(expected, out)

    def test_a_table_that_breaks_its_own_rules_fails(self):
        game_row = "| `game/` | layer | the game | `low/` |"
        cases = [
            # (the table, what the failure must name)
            (TABLE.replace("| the bottom | nothing |", "| the bottom | `game/` |"), "a row above it"),
            (TABLE.replace(game_row, "| `game/` | layer | the game | `low/gl/` |"), "backend `low/gl/`"),
            (TABLE.replace(game_row, "| `game/` | layer | the game | `nowhere/` |"), "which has no row"),
            (TABLE.replace(game_row, game_row + "\n" + game_row), "`game/` has two rows"),
            (TABLE.replace(game_row, "| `game` | layer | the game | `low/` |"), "written `folder/` or `folder/**`"),
            (TABLE.split("| `tests/**`")[0], "no rows"),
            (TABLE.replace("## Layer table", "## Layers"), 'no "## Layer table" heading'),
        ]
        for table, expected in cases:
            with self.subTest(expected=expected):
                code, out = run(GOOD, table=table)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
