#!/usr/bin/env python3
"""RoT.Checker.exe --play under Wine and an X display. A stand-in game (it writes its working
folder into bin\\game-started.txt) is put in generated installations as bin\\H5_Game.exe. A clean
installation, named by its bin folder or found through the registry as the window finds it (its
folder's name holds what cmd.exe would read as commands), starts the game in its bin folder and ends with exit status 0 without a window. A game that
cannot start (built for another processor) and an offending installation show the window
instead; the offending one, and one whose file of RoT is damaged, never start the game:
gui-driver.exe finds the window with that check's log and the box that says where the remedy is
(the log pane's set-aside item, or reinstalling RoT) and its menu, has the menu write the shortcut that checks and plays onto a desktop
of the test's own (the registry points the desktop there for the run), writes it again, and this
script reads the shortcut as a shell link.

usage: play_window_e2e.py WINE_RUN GUI_EXE GUI_DRIVER ROT_CHECK MAKE_DEMO STAND_IN_GAME SHOT_DIR
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from check_suite import Suite  # noqa: E402
from gui_e2e import (COMMAND_KEY, Screen, Wine, drive, expected_log,  # noqa: E402
                     reason_arguments, windows_path)

SHELL_FOLDERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
SHORTCUT_NAME = "Проверить и играть.lnk"
MARKER = "game-started.txt"
# What the box over the window says to do, by why the check failed.
SET_ASIDE_REMEDY = ("Убрать мешающие архивы: щёлкните журнал правой кнопкой → "
                    "«Убрать мешающие архивы…»")
MOD_FILES_REMEDY = ("Переустановите RoT: файлы модификации отсутствуют или повреждены "
                    "(см. журнал).")
SHELL_LINK_CLSID = uuid.UUID("00021401-0000-0000-C000-000000000046").bytes_le


def awaited(path, seconds=10):
    """The file's text once it appears (the game is not waited for); None when it never does."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as file:
                return file.read()
        time.sleep(0.1)
    return None


def shell_link(data):
    """The flags and the strings of a shell link (header, target ID list, link info, then the
    counted strings), or None when data is no shell link."""
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C \
            or data[4:20] != SHELL_LINK_CLSID:
        return None
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    strings = {}
    if flags & 0x1:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & 0x2:
        size, header, _, _, base, _, suffix = struct.unpack_from("<7I", data, at)
        text = lambda offset: data[at + offset:data.index(b"\0", at + offset)].decode("cp1251")
        if base:
            strings["target"] = text(base) + (text(suffix) if suffix else "")
        at += size
    for bit, key in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                     (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            wide = flags & 0x80
            raw = data[at + 2:at + 2 + (2 * count if wide else count)]
            # Wine counts a closing NUL that Windows leaves out.
            strings[key] = raw.decode("utf-16-le" if wide else "cp1251").rstrip("\0")
            at += 2 + len(raw)
    return flags, strings


class Desktop:
    """The prefix's desktop folder pointed at folder while the object lives. The shell keeps a
    copy of where it found the desktop in a second key: both are put back."""

    KEYS = (SHELL_FOLDERS_KEY, SHELL_FOLDERS_KEY.replace("User Shell Folders", "Shell Folders"))

    def __init__(self, wine, folder):
        self.wine = wine
        self.folder = folder
        self.saved = {}

    def __enter__(self):
        for key in self.KEYS:
            out = self.wine.run("reg", "query", key, "/v", "Desktop",
                                check=False).stdout.decode("cp866")
            found = re.search(r"Desktop\s+(REG_\w+)\s+(.*?)\s*$", out, re.M)
            self.saved[key] = found.groups() if found else None
        self.wine.run("reg", "add", SHELL_FOLDERS_KEY, "/v", "Desktop", "/t", "REG_SZ", "/d",
                      windows_path(self.folder), "/f")
        return self

    def __exit__(self, *_):
        for key, saved in self.saved.items():
            if saved:
                self.wine.run("reg", "add", key, "/v", "Desktop", "/t", saved[0], "/d", saved[1],
                              "/f")
            else:
                self.wine.run("reg", "delete", key, "/v", "Desktop", "/f", check=False)


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    wine_run, gui_exe, driver, rot_check, make_demo, stand_in, shot_dir = sys.argv[1:]
    wine = Wine(wine_run)
    screen = Screen(shot_dir)
    suite = Suite()
    with tempfile.TemporaryDirectory(prefix="rot-play-") as base:
        def installation(name, layout):
            folder = os.path.join(base, name)
            wine.run(make_demo, "--layout", layout, windows_path(folder))
            shutil.copy(stand_in, os.path.join(folder, "bin", "H5_Game.exe"))
            return folder

        # A name that cmd.exe would read as commands: it must reach the game whole.
        clean = installation("clean & %PATH% ^!x!", "clean")
        failing = installation("failing", "mixed")
        marker = os.path.join(clean, "bin", MARKER)

        def play(*folder):
            started = time.monotonic()
            done = subprocess.run([wine_run, gui_exe, "--play", *folder], capture_output=True,
                                  timeout=120)
            return done.returncode, time.monotonic() - started

        # The bin folder names the installation, as in the folder edit.
        status, took = play(windows_path(clean) + "\\bin")
        ran = awaited(marker)
        suite.expect("clean, FOLDER given: exit 0 without a window", status == 0,
                     f"  exit status {status} after {took:.1f} s")
        suite.expect("clean, FOLDER given: the game ran in its bin folder",
                     ran == windows_path(clean) + "\\bin", f"  {ran!r}")

        # Without FOLDER, the installation the window would fill in.
        os.remove(marker) if os.path.exists(marker) else None
        wine.clear_registry()
        try:
            wine.run("reg", "add", COMMAND_KEY, "/ve", "/t", "REG_SZ", "/d",
                     '"' + windows_path(clean) + r'\bin\H5_Game.exe" "%1"', "/f", "/reg:32")
            status, took = play()
            ran = awaited(marker)
        finally:
            wine.clear_registry()
        suite.expect("clean, no FOLDER: exit 0, the game found as the window finds it",
                     status == 0 and ran == windows_path(clean) + "\\bin",
                     f"  exit status {status} after {took:.1f} s, {ran!r}")

        # A game built for a processor this system lacks passes the check but cannot start.
        foreign = installation("foreign", "clean")
        game = os.path.join(foreign, "bin", "H5_Game.exe")
        with open(game, "r+b") as file:
            file.seek(0x3C)
            file.seek(struct.unpack("<I", file.read(4))[0] + 4)
            file.write(struct.pack("<H", 0x01C0))  # ARM
        log = expected_log(wine, rot_check, windows_path(foreign),
                           os.path.join(base, "foreign.log"))
        status = drive([wine_run], driver, [
            "--exe", windows_path(gui_exe), "--name", "play", "--shots", "--play-not-started",
            windows_path(foreign), log], screen, {})
        suite.expect("gui-driver (game that cannot start) passes", status == 0,
                     f"  exit status {status}")

        # RoT's own file damaged: nothing to set aside, so the box says what to mend instead.
        damaged = installation("damaged", "clean")
        with open(os.path.join(damaged, "UserMODs", "RoT_MOD.h5u"), "r+b") as mod:
            mod.truncate(100)
        log = expected_log(wine, rot_check, windows_path(damaged),
                           os.path.join(base, "damaged.log"))
        status = drive([wine_run], driver, [
            "--exe", windows_path(gui_exe), "--name", "play", "--play-refused",
            windows_path(damaged), log, "--remedy", MOD_FILES_REMEDY], screen, {})
        suite.expect("gui-driver (RoT's file damaged) passes: the box says to reinstall RoT",
                     status == 0, f"  exit status {status}")
        suite.expect("RoT's file damaged: the game never started",
                     awaited(os.path.join(damaged, "bin", MARKER), 2) is None)

        # An offending installation: the window shows why, and writes the shortcut.
        desktop = os.path.join(base, "Рабочий стол")
        os.makedirs(desktop)
        link = os.path.join(desktop, SHORTCUT_NAME)
        folder = windows_path(failing)
        log = expected_log(wine, rot_check, folder, os.path.join(base, "failing.log"))
        with Desktop(wine, desktop):
            status = drive([wine_run], driver, [
                "--exe", windows_path(gui_exe), "--name", "play", "--shots", "--play-refused",
                folder, log, "--remedy", SET_ASIDE_REMEDY,
                *reason_arguments(wine, rot_check, folder, base), "--shortcut",
                windows_path(link), windows_path(desktop)], screen, {})
        suite.expect("gui-driver (play) passes", status == 0, f"  exit status {status}")
        suite.expect("offending: the game never started",
                     awaited(os.path.join(failing, "bin", MARKER), 2) is None)

        data = open(link, "rb").read() if os.path.exists(link) else b""
        parsed = shell_link(data)
        if suite.expect("the shortcut is a shell link", parsed is not None, f"  {data[:32]!r}"):
            flags, strings = parsed
            expected = {"arguments": '--play "' + folder + '"', "folder": folder + "\\bin",
                        "icon": folder + "\\bin\\H5_Game.exe"}
            suite.expect("the shortcut runs --play on the installation, in its bin folder, "
                         "with the game's icon",
                         {key: strings.get(key) for key in expected} == expected,
                         f"  {strings}")
            suite.expect("the shortcut's target is this window's program",
                         strings.get("target", "").lower() == windows_path(gui_exe).lower(),
                         f"  {strings.get('target')!r}")
            suite.expect("the shortcut holds the game's icon at index 0",
                         struct.unpack_from("<i", data, 0x38)[0] == 0)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
