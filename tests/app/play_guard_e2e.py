#!/usr/bin/env python3
"""rot-check --play end to end: a clean installation runs the command and returns its status,
an offending one, or one whose file of RoT is damaged, never starts it (the marker file it would
write stays unwritten) and tells why on stderr, the installation is taken from the command's
bin/H5_Game.exe, no installation found is an error, and on Linux a missing COMMAND without wine
is a usage error and a failed guard shows a desktop notice (a stand-in notify-send on the PATH);
on Windows a batch file is refused, and neither it nor a command hidden in its arguments or its
path runs.

usage: play_guard_e2e.py ROT_CHECK MAKE_DEMO [--wine WINE_RUN]
"""
import argparse
import os
import stat
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from check_suite import Suite  # noqa: E402
from rot_check_e2e import Programs  # noqa: E402


def marker_command(p, marker, status):
    """A command that writes marker and ends with status."""
    if p.wine:
        return ["cmd", "/c", f"echo started> {p.path(marker)} & exit {status}"]
    return ["/bin/sh", "-c", f"echo started > '{marker}'; exit {status}"]


def guard(p, base, suite):
    clean = os.path.join(base, "clean")
    failing = os.path.join(base, "failing")
    p.demo(clean, "--layout", "clean")
    p.demo(failing, "--layout", "mixed")
    marker = os.path.join(base, "marker")

    status, out = p.check("--play", p.path(clean), "--", *marker_command(p, marker, 7))
    suite.expect("clean: the command ran and its status came back",
                 status == 7 and os.path.exists(marker), f"{status} {out}{p.last_error}")
    os.remove(marker) if os.path.exists(marker) else None

    status, out = p.check("--play", p.path(failing), "--", *marker_command(p, marker, 0))
    suite.expect("offending: exit 1, the command never started",
                 status == 1 and not os.path.exists(marker), f"{status} {out}{p.last_error}")
    suite.expect("offending: the verdicts and the closing list on stderr",
                 "[!!!]" in p.last_error and "BalanceFix.H5U" in p.last_error
                 and out == "", p.last_error)

    # Steam's %command% names the game's executable: the installation is the one it lies in.
    for root, expected in ((clean, 7), (failing, 1)):
        exe = os.path.join(root, "bin", "H5_Game.exe")
        command = marker_command(p, marker, 7)
        status, _ = p.check("--play", "--", *command, p.path(exe))
        suite.expect(f"installation from the command ({os.path.basename(root)})",
                     status == expected and os.path.exists(marker) == (expected == 7),
                     f"{status} {p.last_error}")
        os.remove(marker) if os.path.exists(marker) else None

    # RoT's own mod file cut short: the game would start without RoT, so it never starts.
    damaged = os.path.join(base, "damaged")
    p.demo(damaged, "--layout", "clean")
    with open(os.path.join(damaged, "UserMODs", "RoT_MOD.h5u"), "r+b") as mod:
        mod.truncate(100)
    status, out = p.check("--play", "--lang", "en", p.path(damaged), "--",
                          *marker_command(p, marker, 0))
    suite.expect("RoT's file damaged: exit 1, the command never started, stderr says where",
                 status == 1 and not os.path.exists(marker) and out == "" and
                 "RoT_MOD.h5u" in p.last_error, f"{status} {out}{p.last_error}")

    status, _ = p.check("--play", p.path(os.path.join(base, "nowhere")), "--", "x")
    suite.expect("a folder that does not exist: exit 2", status == 2, p.last_error)


def linux_only(p, base, suite):
    if p.wine:
        return
    clean = os.path.join(base, "clean")
    failing = os.path.join(base, "failing")
    tools = os.path.join(base, "tools")
    os.makedirs(tools)
    said = os.path.join(base, "notice.txt")
    notifier = os.path.join(tools, "notify-send")
    with open(notifier, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" > '{said}'\n")
    os.chmod(notifier, os.stat(notifier).st_mode | stat.S_IEXEC)
    env = dict(os.environ, PATH=tools)
    status, _ = p.run(p.rot_check, ["--play", "--lang", "en", failing, "--", "/bin/true"],
                      env=env)
    notice = open(said).read() if os.path.exists(said) else ""
    suite.expect("a failed guard shows a notice", status == 1
                 and "RoT: the game was not started" in notice
                 and "rot-check --explain" in notice, notice + p.last_error)
    status, _ = p.run(p.rot_check, ["--play", clean], env=env)
    suite.expect("no COMMAND and no wine: usage error naming the way out",
                 status == 2 and "--" in p.last_error, p.last_error)
    empty = os.path.join(base, "empty-home")
    os.makedirs(empty)
    env = dict(os.environ, HOME=empty, WINEPREFIX=os.path.join(empty, "none"))
    status, _ = p.run(p.rot_check, ["--play", "--", "/bin/true"], env=env)
    suite.expect("no FOLDER and no installation found: exit 2", status == 2, p.last_error)


def windows_only(p, base, suite):
    """A batch file is never started, however its name or arguments would read to cmd.exe."""
    if not p.wine:
        return
    clean = os.path.join(base, "clean")
    # A folder whose name runs a second command where cmd.exe reads it unquoted.
    folder = os.path.join(base, "a&copy nul injected.txt&")
    os.makedirs(folder)
    traces = [os.path.join(where, name) for where in (base, folder, clean)
              for name in ("received.txt", "ran.txt", "inj.txt", "injected.txt")]
    body = (f'@echo %*> "{p.path(traces[0])}"\r\n'
            f'@copy nul "{p.path(traces[1])}"\r\n')
    for name in ("launch.bat", "LAUNCH2.CMD"):
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(body)
    arguments = ["a&echo.INJECTED>" + p.path(traces[2]), "%PATH%", "^&", '"x|y"', "<a b>",
                 "!PATH!", "two words"]
    for program, language, said in (("launch.bat", "en", "batch file"),
                                    ("LAUNCH2.CMD", "ru", "пакетный файл"),
                                    ("launch.bat.", "en", "batch file")):
        command = p.path(os.path.join(folder, program))
        status, out = p.check("--play", "--lang", language, p.path(clean), "--", command,
                              *arguments)
        suite.expect(f"batch file {program}: exit 2, refused by name, in the language asked",
                     status == 2 and out == "" and command in p.last_error
                     and said in p.last_error and "H5_Game.exe" in p.last_error,
                     f"{status} {out}{p.last_error}")
    ran = [trace for trace in traces if os.path.exists(trace)]
    suite.expect("batch files: no trace of them or of a second command", not ran, f"{ran}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rot_check")
    parser.add_argument("make_demo")
    parser.add_argument("--wine")
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    suite = Suite()
    with tempfile.TemporaryDirectory() as base:
        guard(p, base, suite)
        linux_only(p, base, suite)
        windows_only(p, base, suite)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
