#!/usr/bin/env python3
"""rot-check --play end to end: a clean installation runs the command and returns its status,
an offending one, or one whose file of RoT is damaged, never starts it (the marker file it would
write stays unwritten) and tells why on stderr, the installation is taken from the command's
bin/H5_Game.exe, no installation found is an error, and on Linux a missing COMMAND without wine
is a usage error and a failed guard shows a desktop notice (a stand-in notify-send on the PATH);
on Windows a batch file is refused, and neither it nor a command hidden in its arguments or its
path runs.

usage: play_guard_e2e.py ROT_CHECK MAKE_DEMO [--wine WINE_RUN] [--group NAME | --list-groups]
"""
import argparse
import json
import os
import shutil
import stat
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from check_suite import Suite, add_group_options, chosen_groups  # noqa: E402
from rot_check_e2e import Programs  # noqa: E402


def marker_command(p, marker, status):
    """A command that writes marker and ends with status."""
    if p.wine:
        return ["cmd", "/c", f"echo started> {p.path(marker)} & exit {status}"]
    return ["/bin/sh", "-c", f"echo started > '{marker}'; exit {status}"]


def guard(p, base, suite):
    clean = p.installation(base, "clean", "--layout", "clean")
    failing = p.installation(base, "failing", "--layout", "mixed")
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
    clean = p.installation(base, "clean", "--layout", "clean")
    failing = p.installation(base, "failing", "--layout", "mixed")
    tools = os.path.join(base, "tools")
    os.makedirs(tools)
    said = os.path.join(base, "notice.txt")
    notifier = os.path.join(tools, "notify-send")
    with open(notifier, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" > '{said}'\n")
    os.chmod(notifier, os.stat(notifier).st_mode | stat.S_IEXEC)
    env = dict(os.environ, PATH=tools, XDG_STATE_HOME=os.path.join(base, "state"))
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


def launcher_stand_in(tools, name, log):
    """A program that appends its WINEPREFIX and arguments to log and ends with 0."""
    path = os.path.join(tools, name)
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s|' \"$WINEPREFIX\" \"$PWD\" \"$@\" >> '{log}'\n"
                "echo >> '" + log + "'\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)


def make_prefix(prefix):
    os.makedirs(os.path.join(prefix, "drive_c"))
    os.makedirs(os.path.join(prefix, "dosdevices"))
    for name in ("system.reg", "user.reg"):
        with open(os.path.join(prefix, name), "w") as f:
            f.write("WINE REGISTRY Version 2\n")
    os.symlink("../drive_c", os.path.join(prefix, "dosdevices", "c:"))
    os.symlink("/", os.path.join(prefix, "dosdevices", "z:"))


def where_launchers_launch(p, base, suite):
    """The installation is the one COMMAND starts; without COMMAND the game starts where it
    lives: wine in its own prefix, or Steam."""
    if p.wine:
        return
    home = os.path.join(base, "launch-home")
    tools = os.path.join(base, "launch-tools")
    os.makedirs(tools)
    log = os.path.join(base, "launched.txt")
    for name in ("wine", "steam"):
        launcher_stand_in(tools, name, log)
    prefix = os.path.join(home, "Games", "heroes-v")
    make_prefix(prefix)
    game = os.path.join(prefix, "drive_c", "Games", "HoMM5 RoT")
    p.demo(game, "--layout", "clean")
    failing = os.path.join(prefix, "drive_c", "Games", "Failing")
    p.demo(failing, "--layout", "mixed")
    library = os.path.join(home, "lib")
    steam_game = os.path.join(library, "steamapps", "common", "HoMM5")
    p.demo(steam_game, "--layout", "clean")
    with open(os.path.join(library, "steamapps", "appmanifest_15170.acf"), "w") as f:
        f.write('"AppState"\n{\n\t"appid"\t\t"15170"\n\t"installdir"\t\t"HoMM5"\n}\n')
    real_prefix = os.path.realpath(prefix)
    env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
    env.update(HOME=home, PATH=tools + ":/usr/bin:/bin")

    def launched():
        text = open(log).read() if os.path.exists(log) else ""
        if os.path.exists(log):
            os.remove(log)
        return text

    bin_folder = os.path.join(game, "bin")
    windows_exe = "C:\\Games\\HoMM5 RoT\\bin\\H5_Game.exe"
    # (name, COMMAND, WINEPREFIX, working folder, expected status, what wine records)
    cases = [
        ("a Linux path", ["wine", os.path.join(bin_folder, "H5_Game.exe")], None, None, 0),
        ("another case", ["wine", os.path.join(game, "BIN", "h5_game.exe")], None, None, 0),
        ("C:\\ with WINEPREFIX", ["wine", windows_exe], prefix, None, 0),
        ("env WINEPREFIX=... wine C:\\", ["env", "WINEPREFIX=" + prefix, "wine", windows_exe],
         None, None, 0),
        ("a bare name in bin", ["wine", "H5_Game.exe"], None, bin_folder, 0),
        ("C:\\ of a failing installation",
         ["wine", "C:\\Games\\Failing\\bin\\H5_Game.exe"], prefix, None, 1),
        ("C:\\ to nothing", ["wine", "C:\\Games\\None\\bin\\H5_Game.exe"], prefix, None, 2),
    ]
    for name, command, wineprefix, cwd, expected in cases:
        run_env = dict(env, WINEPREFIX=wineprefix) if wineprefix else env
        status, _ = p.run(p.rot_check, ["--play", "--lang", "en", "--", *command], env=run_env,
                          cwd=cwd)
        started = launched()
        suite.expect(f"COMMAND {name}: exit {expected}, started only on a pass",
                     status == expected and (started != "") == (expected == 0),
                     f"{status} {started} {p.last_error}")
        if expected == 2:
            suite.expect(f"COMMAND {name}: stderr names the argument and why",
                         command[-1] in p.last_error and "no such file" in p.last_error,
                         p.last_error)
            p.run(p.rot_check, ["--play", "--lang", "ru", "--", *command], env=run_env)
            suite.expect(f"COMMAND {name}: said in Russian too",
                         command[-1] in p.last_error and "не запускается" in p.last_error,
                         p.last_error)

    status, _ = p.run(p.rot_check, ["--play", game], env=env)
    started = launched()
    suite.expect("no COMMAND, a Lutris prefix: wine in that prefix, in bin",
                 status == 0 and started.startswith(f"{real_prefix}|{os.path.join(game, 'bin')}|")
                 and "H5_Game.exe" in started, f"{status} {started} {p.last_error}")
    status, _ = p.run(p.rot_check, ["--play", steam_game], env=env)
    started = launched()
    suite.expect("no COMMAND, a Steam library: steam steam://rungameid/<id>",
                 status == 0 and "|steam://rungameid/15170|" in started,
                 f"{status} {started} {p.last_error}")
    os.remove(os.path.join(library, "steamapps", "appmanifest_15170.acf"))
    status, _ = p.run(p.rot_check, ["--play", "--lang", "en", steam_game], env=env)
    suite.expect("no COMMAND, a Steam game without its manifest: the launch option to use",
                 status == 2 and launched() == ""
                 and "rot-check --play -- %command%" in p.last_error, p.last_error)
    loose = p.installation(base, "clean", "--layout", "clean")
    status, _ = p.run(p.rot_check, ["--play", "--lang", "en", loose], env=env)
    suite.expect("no COMMAND, in no prefix: refused, never a new ~/.wine",
                 status == 2 and launched() == "" and not os.path.exists(
                     os.path.join(home, ".wine")) and "give the command" in p.last_error,
                 p.last_error)

def stand_in(folder, name, status, log):
    """A program on a test's PATH that records how it was called, one JSON list a line."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(f"#!{sys.executable}\nimport json, os, sys\n"
                f"with open({log!r}, 'a') as f:\n"
                f"    f.write(json.dumps([os.path.basename(sys.argv[0])] + sys.argv[1:]) + '\\n')\n"
                f"sys.exit({status})\n")
    os.chmod(path, 0o755)


def calls(log, wanted=0):
    """What the stand-ins recorded; waits for at least wanted calls of programs not waited for."""
    for _ in range(100):
        found = [json.loads(line) for line in open(log)] if os.path.exists(log) else []
        if len(found) >= wanted:
            return found
        time.sleep(0.1)
    return found


def notices(p, base, suite):
    """The notifier chain, the window under Wine when none works, a COMMAND that cannot start,
    and the report kept under XDG_STATE_HOME."""
    if p.wine:
        return
    clean = p.installation(base, "clean", "--layout", "clean")
    failing = p.installation(base, "failing", "--layout", "mixed")
    # The program as a package lays it out: the window beside it.
    app = os.path.join(base, "app")
    os.makedirs(app)
    rot_check = os.path.join(app, "rot-check")
    shutil.copy(p.rot_check, rot_check)
    window = os.path.join(app, "RoT.Checker.exe")
    open(window, "w").write("a stand-in window")
    game = os.path.join(failing, "bin", "H5_Game.exe")
    z_failing = "Z:" + failing.replace("/", "\\")
    missing = os.path.join(base, "no-such-program")
    cases = [
        # name, notifier exit statuses (None: not installed), root, command, status, expected
        ("notify-send works: only it", {"notify-send": 0, "zenity": 0, "kdialog": 0,
                                        "xmessage": 0, "wine": 0},
         failing, ["/bin/true"], 1, ["notify-send"]),
        ("notify-send fails: zenity tried", {"notify-send": 1, "zenity": 0, "kdialog": 0,
                                             "wine": 0},
         failing, ["/bin/true"], 1, ["notify-send", "zenity"]),
        ("every notifier fails: the next one each time", {"notify-send": 1, "zenity": 1,
                                                          "kdialog": 1, "xmessage": 0},
         failing, ["/bin/true"], 1, ["notify-send", "zenity", "kdialog", "xmessage"]),
        ("no notifier: the window through wine", {"wine": 0},
         failing, ["/bin/true"], 1, [["wine", window, "--play", z_failing]]),
        ("no notifier: the window through the command's proton", {"wine": 0, "proton": 0},
         failing, ["proton", "waitforexitandrun", game], 1,
         [["proton", "waitforexitandrun", window, "--play", z_failing]]),
        ("a COMMAND that cannot start: a notice too", {"notify-send": 0},
         clean, [missing], 2, ["notify-send"]),
    ]
    for number, (name, programs, root, command, expected_status, expected) in enumerate(cases):
        tools = os.path.join(base, f"tools-{number}")
        os.makedirs(tools)
        log = os.path.join(base, f"calls-{number}.txt")
        for program, status in programs.items():
            stand_in(tools, program, status, log)
        state = os.path.join(base, f"state-{number}")
        env = dict(os.environ, PATH=tools, XDG_STATE_HOME=state)
        status, _ = p.run(rot_check, ["--play", "--lang", "en", root, "--", *command], env=env)
        made = calls(log, len(expected))
        shown = [call if isinstance(want, list) else call[0]
                 for call, want in zip(made, expected)]
        suite.expect(f"{name}: status and calls", status == expected_status
                     and len(made) == len(expected) and shown == expected,
                     f"{status} {made}\n{p.last_error}")
        report = os.path.join(state, "rot-check", "last-play.txt")
        kept = open(report).read() if os.path.exists(report) else ""
        suite.expect(f"{name}: the report kept", "RoT: the game was not started" in kept,
                     kept + p.last_error)
        if made and made[0][0] == "notify-send":
            body = made[0][-1]
            suite.expect(f"{name}: the notice names the report and how to go on",
                         f"The report: {report}" in body and
                         ("after --" in body if expected_status == 2 else
                          "rot-check --set-aside" in body and "rot-check --explain" in body),
                         body)
    kept = open(os.path.join(base, "state-0", "rot-check", "last-play.txt")).read()
    suite.expect("the report holds the notice and the lines said on stderr",
                 "2 files or folders stand in the way" in kept and "BalanceFix.H5U" in kept
                 and "[!!!]" in kept, kept)

    # A link planted where the report goes is replaced, never written through.
    state = os.path.join(base, "state-link")
    os.makedirs(os.path.join(state, "rot-check"))
    victim = os.path.join(base, "victim.txt")
    open(victim, "w").write("untouched")
    report = os.path.join(state, "rot-check", "last-play.txt")
    os.symlink(victim, report)
    env = dict(os.environ, PATH=os.path.join(base, "tools-0"), XDG_STATE_HOME=state)
    status, _ = p.run(rot_check, ["--play", failing, "--", "/bin/true"], env=env)
    suite.expect("a link planted as the report: replaced, its target untouched",
                 status == 1 and open(victim).read() == "untouched"
                 and not os.path.islink(report) and "RoT: игра не запущена" in open(report).read(),
                 p.last_error)

    # A relative XDG_STATE_HOME is ignored: the report goes under the home folder.
    home = os.path.join(base, "home")
    os.makedirs(home)
    env = dict(os.environ, PATH=os.path.join(base, "tools-0"), XDG_STATE_HOME="relative",
               HOME=home)
    p.run(rot_check, ["--play", failing, "--", "/bin/true"], env=env)
    suite.expect("XDG_STATE_HOME not absolute: the report under ~/.local/state",
                 os.path.isfile(os.path.join(home, ".local", "state", "rot-check",
                                             "last-play.txt")), p.last_error)


def windows_only(p, base, suite):
    """A batch file is never started, however its name or arguments would read to cmd.exe."""
    if not p.wine:
        return
    clean = p.installation(base, "clean", "--layout", "clean")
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
    add_group_options(parser)
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    chosen = chosen_groups(args, [guard, linux_only, where_launchers_launch, notices, windows_only])
    if chosen is None:
        return 0
    suite = Suite()
    with tempfile.TemporaryDirectory() as base:
        # No run here keeps its report in the home folder of whoever runs the tests.
        os.environ["XDG_STATE_HOME"] = os.path.join(base, "state-guard")
        for group in chosen:
            group(p, base, suite)
    return suite.finish()

if __name__ == "__main__":
    sys.exit(main())
