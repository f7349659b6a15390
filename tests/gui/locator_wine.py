#!/usr/bin/env python3
"""The installation locator against Wine's real registry: each case writes the game's keys with
`reg add` into the build's prefix, runs locate-probe.exe and compares what it found. The file
association is written into the 32-bit view (/reg:32), the one a 32-bit installer writes and the
locator reads; App Paths is one key for both views. Every key is deleted afterwards.

usage: locator_wine.py WINE_RUN LOCATE_PROBE
"""
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from typing import Optional

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

ASSOCIATION_KEY = r"HKCR\h5c_auto_file"
COMMAND_KEY = ASSOCIATION_KEY + r"\shell\open\command"
APP_PATHS_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\H5_Game.exe"

FOLDERS = ["Games/HoMM5/bin", "Other/bin", "bin/Games/HoMM5", "Игры/HoMM5/bin",
           "Jeux é/英雄/HoMM5/bin"]


@dataclass
class Case:
    name: str
    association: Optional[str] = None
    association_type: str = "REG_SZ"
    association_view: str = "/reg:32"
    app_path: Optional[str] = None
    app_path_type: str = "REG_SZ"
    found_association: str = ""
    found_app_path: str = ""

    def installation(self):
        return self.found_association or self.found_app_path


def cases(w):
    """The table; w is the scratch folder as Windows sees it, with no "bin" folder in it. Each
    row pairs an association case with an App Paths case where the two do not interfere."""
    game = w + r"\Games\HoMM5"
    command = '"' + game + r'\bin\H5_Game.exe" "%1"'
    return [
        Case("nothing registered"),
        Case("file association alone", association=command, found_association=game),
        Case("app paths alone", app_path=w + r"\Other\bin", found_app_path=w + r"\Other"),
        Case("both give a folder: the file association wins", association=command,
             app_path=w + r"\Other\bin", found_association=game, found_app_path=w + r"\Other"),
        Case("the association's folder is missing: app paths", app_path=w + r"\Other\bin",
             association='"' + w + r'\Missing\bin\H5_Game.exe" "%1"',
             found_app_path=w + r"\Other"),
        Case("expandable strings are ignored", association=command,
             association_type="REG_EXPAND_SZ", app_path=game + r"\bin",
             app_path_type="REG_EXPAND_SZ"),
        Case("capital BIN is cut too", association='"' + game + r'\BIN\H5_Game.exe"',
             app_path=game + r"\BIN", found_association=game, found_app_path=game),
        Case("the first bin folder counts; app paths with a trailing backslash keeps bin",
             association='"' + w + r'\bin\Games\HoMM5\bin\H5_Game.exe" "%1"',
             found_association=w, app_path=game + "\\bin\\", found_app_path=game + "\\bin\\"),
        Case("without a quote the first character stays; app paths folder missing",
             association=game + r"\bin\H5_Game.exe", found_association=game,
             app_path=w + r"\Missing\bin"),
        Case("a quote after the first character still costs it",
             association=game + r'\bin\H5_Game.exe "%1"'),
        Case("a bare folder is taken whole", association=game, found_association=game),
        Case("no bin folder and not a folder", association='"' + game + r'\H5_Game.exe"'),
        Case("Cyrillic folder names",
             association='"' + w + r'\Игры\HoMM5\bin\H5_Game.exe" "%1"',
             app_path=w + r"\Игры\HoMM5\bin", found_association=w + r"\Игры\HoMM5",
             found_app_path=w + r"\Игры\HoMM5"),
        Case("names outside the ANSI code page",
             association='"' + w + r'\Jeux é\英雄\HoMM5\bin\H5_Game.exe" "%1"',
             app_path=w + r"\Jeux é\英雄\HoMM5\bin", found_association=w + r"\Jeux é\英雄\HoMM5",
             found_app_path=w + r"\Jeux é\英雄\HoMM5"),
        Case("an association in the 64-bit view only is not read", association=command,
             association_view="/reg:64"),
    ]


class Registry:
    """The game's three registry places: the association in each view, and App Paths. Only what
    changes from one case to the next is written or deleted, since each Wine process costs."""

    def __init__(self, wine_run):
        self.wine_run = wine_run
        self.written = set()

    def reg(self, *args, check=True):
        done = subprocess.run([self.wine_run, "reg", *args], capture_output=True, timeout=60)
        if check and done.returncode != 0:
            raise RuntimeError(f"reg {' '.join(args)} failed: {done.returncode}")

    def set(self, case):
        wanted = {}
        if case.association is not None:
            wanted[(COMMAND_KEY, case.association_view)] = (
                ["/ve"], case.association_type, case.association)
        if case.app_path is not None:
            wanted[(APP_PATHS_KEY, "")] = (["/v", "Path"], case.app_path_type, case.app_path)
        for key, view in self.written - set(wanted):
            self.delete(key, view)
        for (key, view), (value_args, kind, data) in wanted.items():
            self.reg("add", key, *value_args, "/t", kind, "/d", data, "/f",
                     *([view] if view else []))
        self.written = set(wanted)

    def delete(self, key, view):
        key = ASSOCIATION_KEY if key == COMMAND_KEY else key
        self.reg("delete", key, "/f", *([view] if view else []), check=False)

    def clear(self):
        for view in ("/reg:32", "/reg:64"):
            self.delete(COMMAND_KEY, view)
        self.delete(APP_PATHS_KEY, "")
        self.written = set()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    wine_run, probe = sys.argv[1:]
    registry = Registry(wine_run)
    suite = Suite()
    with tempfile.TemporaryDirectory(prefix="rot-locate-") as scratch:
        for folder in FOLDERS:
            os.makedirs(os.path.join(scratch, folder))
        windows_scratch = "Z:" + scratch.replace("/", "\\")
        registry.clear()
        try:
            for case in cases(windows_scratch):
                registry.set(case)
                done = subprocess.run([wine_run, probe], capture_output=True, timeout=60)
                # The locator answers in UTF-8 on every code page.
                found = dict(line.split("\t", 1)
                             for line in done.stdout.decode("utf-8").splitlines())
                expected = {"association": case.found_association,
                            "apppaths": case.found_app_path,
                            "installation": case.installation()}
                suite.expect(case.name, done.returncode == 0 and found == expected,
                             f"  expected {expected}\n  found    {found}")
        finally:
            registry.clear()
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
