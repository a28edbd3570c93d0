#!/usr/bin/env python3
"""Runs scripts/check_layers on a small source tree and compares the breaks it names."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_layers"

ENGINE = "an engine file includes a window header"
TEST = "an engine test includes a window header"
FOUNDATION = "foundation/ includes a floor above it"
TRACKER = "tracker/ includes a floor above it"
NAMES = "an engine file names the main dialog"

# (file, the header it includes, the break without --all, the break with --all)
CASES = [
    ("tracker/search.cpp", "shell/x.h", ENGINE, ENGINE),
    ("tracker/search.h", "review/ui/panel.h", ENGINE, ENGINE),
    ("tracker/menu_use.cpp", "resources/menu.h", ENGINE, ENGINE),
    ("plugins/page_use.cpp", "plugins/webview/page.h", ENGINE, ENGINE),
    ("foundation/low.h", "tracker/y.h", FOUNDATION, FOUNDATION),
    ("tracker/upward.cpp", "review/list.h", None, TRACKER),
    ("tracker/downward.cpp", "foundation/z.h", None, None),
    ("review/list_test.cpp", "shell/x.h", TEST, TEST),
    ("review/list_test_fixture.h", "review/ui/panel.h", TEST, TEST),
    ("foundation/low_test.cpp", "tracker/y.h", None, None),
    ("review/ui/panel.cpp", "shell/skyloom_dlg.h", None, None),
    ("review/ui/panel_test.cpp", "shell/skyloom_dlg.h", None, None),
    ("shell/runs/step.cpp", "tracker/ui/dlg.h", None, None),
    ("resources/menu.cpp", "review/ui/panel.h", None, None),
    ("plugins/webview/page.cpp", "shell/skyloom_dlg.h", None, None),
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.top = pathlib.Path(self.folder.name)
        for number, (file, header, _, _) in enumerate(CASES):
            path = self.top / file
            path.parent.mkdir(parents=True, exist_ok=True)
            # The include sits below other lines, so that the line number is checked too.
            path.write_text(f"// case {number}\n#include <vector>\n\n#include \"{header}\"\n")

    def tearDown(self):
        self.folder.cleanup()

    def run_check(self, *options):
        return subprocess.run([sys.executable, str(CHECK), "--top", str(self.top), *options],
                              capture_output=True, text=True)

    def expected(self, column):
        return sorted(f"{file}:4: {header}: {case[column]}"
                      for case in CASES for file, header in [case[:2]] if case[column])

    def test_names_exactly_the_breaks(self):
        for options, column in (((), 2), (("--all",), 3)):
            with self.subTest(options=options):
                result = self.run_check(*options)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(sorted(result.stdout.splitlines()), self.expected(column))

    def test_names_the_main_dialog_only_when_asked(self):
        names = {"tracker/bridge.h": "class CSkyloomDlg;\nvoid Run(CSkyloomDlg& main);\n",
                 "tracker/bridge_test.cpp": "CSkyloomDlg* dialog = nullptr;\n",
                 "tracker/ui/bridge_dlg.cpp": "class CSkyloomDlg;\n",
                 "tracker/dialog_free.cpp": "struct CSkyloomDlgLike {};\n"}
        for file, text in names.items():
            (self.top / file).parent.mkdir(parents=True, exist_ok=True)
            (self.top / file).write_text("// bridge\n" + text)
        plain = self.run_check()
        named = self.run_check("--main-dialog")
        self.assertEqual(sorted(plain.stdout.splitlines()), self.expected(2))
        self.assertEqual(sorted(named.stdout.splitlines()),
                         sorted(self.expected(2) + [f"tracker/bridge.h:2: CSkyloomDlg: {NAMES}"]))

    def test_passes_a_tree_without_breaks(self):
        for file, _, plain, every in CASES:
            if plain or every:
                (self.top / file).unlink()
        result = self.run_check("--all")
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)


if __name__ == "__main__":
    unittest.main()
