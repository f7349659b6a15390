#!/usr/bin/env python3
"""rot-check end to end, on installations that make-demo writes: exact standard output, exit
status and the JSON report; names outside the Windows code page, on the Windows build under code
pages 1251 and 1252; with --linux-rot-check also that the Linux and Windows builds give the same
verdicts on the same installation.

usage: rot_check_e2e.py ROT_CHECK MAKE_DEMO [--wine WINE_RUN] [--linux-rot-check PATH]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

SCANNED = ["a2p1-data.pak", "a2p1-texts.pak", "data.pak", "sound.pak", "soundsfx.pak",
           "texts.pak"]
EDITION_ADDON2 = " * Версия HoMM5: Heroes of Might and Magic V - Повелители Орды"
VERSION_31 = " * Версия exe-файла: 3.1.0.0"
ERROR_LINE = " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)"
SUCCESS_LINE = " Проверка на соотв. требованиям RoT успешно завершена."
OFFENDERS_LINE = (" Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих "
                  "файлов/папок:")


class Programs:
    def __init__(self, rot_check, make_demo, wine):
        self.rot_check = rot_check
        self.make_demo = make_demo
        self.wine = wine
        self.sep = "\\" if wine else "/"

    def path(self, linux_path):
        """The path as the program under test sees it."""
        return "Z:" + linux_path.replace("/", "\\") if self.wine else linux_path

    def run(self, program, args, locale=None, env=None):
        """Exit status and standard output; under Wine, locale replaces the Russian one."""
        command = ([self.wine] if self.wine else []) + [program] + args
        if locale:
            env = dict(env or os.environ, ROT_WINE_LOCALE=locale)
        done = subprocess.run(command, capture_output=True, timeout=300, env=env)
        self.last_error = done.stderr.decode("utf-8", "replace")
        # Redirected output is UTF-8 on every build and code page; a stray byte must show.
        return done.returncode, done.stdout.decode("utf-8", "backslashreplace")

    def demo(self, folder, *options):
        status, _ = self.run(self.make_demo, list(options) + [self.path(folder)])
        if status != 0:
            raise RuntimeError(f"make-demo failed with {status}")

    def check(self, *args, locale=None):
        return self.run(self.rot_check, list(args), locale)


def join(p, root, *parts):
    return p.path(root) + "".join(p.sep + part for part in parts)


def gate_lines(p, root, suite):
    folder = os.path.join(root, "addon1")
    p.demo(folder, "--profiles", "autoexec.cfg,autoexec_a1.cfg")
    status, out = p.check(p.path(folder))
    expected = [" * Версия HoMM5: Heroes of Might and Magic V - Владыки Севера", "", "",
                ERROR_LINE]
    suite.expect("edition gate", status == 1 and out.splitlines() == expected,
                 f"exit {status}\n{out}")

    folder = os.path.join(root, "v30")
    p.demo(folder, "--exe-version", "3.0.0.0")
    status, out = p.check(p.path(folder) + p.sep + "bin" + p.sep)
    expected = [EDITION_ADDON2, " * Версия exe-файла: 3.0.0.0", "", "", ERROR_LINE]
    suite.expect("version gate", status == 1 and out.splitlines() == expected,
                 f"exit {status}\n{out}")


def small_installation(p, root, suite):
    folder = os.path.join(root, "small")
    p.demo(folder, "--layout", "small")
    status, out = p.check(p.path(folder))
    expected = [EDITION_ADDON2, VERSION_31, "",
                " . проверка " + join(p, folder, "Maps", "Realm_of_Tirash.h5m"),
                " . проверка " + join(p, folder, "UserMODs", "RoT_MOD.h5u"), ""]
    expected += [" . сканирование " + join(p, folder, "data", name) for name in SCANNED]
    expected += ["",
                 "[!!!]  " + join(p, folder, "data", "Mod.pak"),
                 "[???]  " + join(p, folder, "UserMODs", "Clean.h5u"),
                 "[!!!]  " + join(p, folder, "Maps", "Text", ""),
                 "[???]  " + join(p, folder, "UserCampaigns", "Campaign.h5c"),
                 "", "", OFFENDERS_LINE, "   " + join(p, folder, "data", "Mod.pak")]
    suite.expect("small installation: exact output",
                 status == 1 and out == "\n".join(expected) + "\n",
                 f"exit {status}\n--- got\n{out}--- expected\n" + "\n".join(expected))


def clean_installation(p, root, suite):
    folder = os.path.join(root, "clean")
    p.demo(folder, "--layout", "clean")
    status, out = p.check(p.path(folder))
    suite.expect("clean installation succeeds",
                 status == 0 and out.splitlines()[-3:] == ["", "", SUCCESS_LINE],
                 f"exit {status}\n{out}")


def json_report(p, root, suite):
    folder = os.path.join(root, "mixed")
    p.demo(folder)
    status, out = p.check("--json", p.path(folder))
    try:
        report = json.loads(out)
    except ValueError as error:
        suite.expect("json parses", False, f"{error}\n{out}")
        return None
    shape = {"root": str, "edition": dict, "executableVersion": str, "failedStep": type(None),
             "modFiles": list, "verdicts": list, "offendingArchives": list, "result": str}
    suite.expect("json keys", set(report) == set(shape), f"{sorted(report)}")
    suite.expect("json types", all(isinstance(report.get(k), t) for k, t in shape.items()),
                 json.dumps(report, ensure_ascii=False, indent=1))
    suite.expect("json edition", report["edition"] == {
        "name": "addon2", "text": "Heroes of Might and Magic V - Повелители Орды"},
        f"{report['edition']}")
    suite.expect("json version", report["executableVersion"] == "3.1.0.0")
    suite.expect("json mod files", [m["present"] for m in report["modFiles"]] == [True, True])
    kinds = {(v["kind"], v["verdict"], v["path"][len(report["root"]):])
             for v in report["verdicts"]}
    s = p.sep
    expected = {
        ("archive", "offending", f"{s}data{s}HeroesRebalance.pak"),
        ("file", "questionable", f"{s}data{s}readme.txt"),
        ("folder", "offending", f"{s}data{s}Text{s}"),
        ("folder", "questionable", f"{s}data{s}backup{s}"),
        ("archive", "questionable", f"{s}UserMODs{s}NewHeroPortraits.h5u"),
        ("archive", "offending", f"{s}UserMODs{s}BalanceFix.H5U"),
        ("archive", "questionable", f"{s}UserMODs{s}Broken.h5u"),
        ("file", "questionable", f"{s}UserMODs{s}install.txt"),
        ("folder", "questionable", f"{s}UserMODs{s}OldMods{s}"),
        ("archive", "questionable", f"{s}Maps{s}Duel.h5m"),
        ("file", "questionable", f"{s}Maps{s}notes"),
        ("archive", "questionable", f"{s}UserCampaigns{s}Legends.h5c"),
        ("folder", "questionable", f"{s}UserCampaigns{s}Saves{s}"),
    }
    suite.expect("json verdicts", kinds == expected,
                 f"missing {expected - kinds}\nextra {kinds - expected}")
    offending = sorted(v["path"] for v in report["verdicts"]
                       if v["verdict"] == "offending" and v["kind"] == "archive")
    suite.expect("json offending archives", sorted(report["offendingArchives"]) == offending)
    suite.expect("json result", status == 1 and report["result"] == "failure", f"exit {status}")
    return report


def names_outside_code_page(p, root, suite):
    """An installation under a folder with Latin accents and CJK characters, with a Russian mod in
    data and a mod with CJK in its name in UserMODs, both putting files under a reserved name:
    every name is read and printed exactly, on Linux and under both Windows code pages."""
    folder = os.path.join(root, "Jeux é 英雄", "HoMM5")
    # make-demo takes its folder through the ANSI code page; the names are given on this side.
    made = os.path.join(root, "made")
    p.demo(made, "--layout", "small")
    os.makedirs(os.path.dirname(folder))
    os.rename(made, folder)
    os.rename(os.path.join(folder, "data", "Mod.pak"), os.path.join(folder, "data", "Мод.pak"))
    shutil.copy(os.path.join(folder, "data", "Мод.pak"),
                os.path.join(folder, "UserMODs", "Balance 英雄.h5u"))
    mod = join(p, folder, "data", "Мод.pak")
    balance = join(p, folder, "UserMODs", "Balance 英雄.h5u")
    for locale in ([None, "C.UTF-8"] if p.wine else [None]):
        name = "names outside the code page" + (f" ({locale})" if locale else "")
        status, out = p.check(p.path(folder), locale=locale)
        lines = out.splitlines()
        suite.expect(f"{name}: edition read", EDITION_ADDON2 in lines, out)
        suite.expect(f"{name}: both mods offending",
                     status == 1 and "[!!!]  " + mod in lines and "[!!!]  " + balance in lines,
                     f"exit {status}\n{out}")
        closing = lines[lines.index(OFFENDERS_LINE) + 1:] if OFFENDERS_LINE in lines else []
        suite.expect(f"{name}: both listed at the end",
                     sorted(closing) == sorted(["   " + mod, "   " + balance]), out)
        suite.expect(f"{name}: no name lost", "?" not in out.replace("[???]", ""), out)


def usage(p, root, suite):
    status, out = p.check("--help")
    suite.expect("--help", status == 0 and out.startswith("usage: rot-check"), out)
    status, out = p.check("--version")
    suite.expect("--version", status == 0 and out.strip() == "rot-check 1.0", out)
    status, _ = p.check("--frobnicate", p.path(root))
    suite.expect("unknown option", status == 2, f"exit {status}\n{p.last_error}")
    status, _ = p.check(p.path(root), p.path(root))
    suite.expect("two folders", status == 2, f"exit {status}\n{p.last_error}")
    # No registry entry names an installation here; on Linux the search finds no Wine prefix or
    # Steam library in an empty home folder.
    env = None
    if not p.wine:
        env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
        env["HOME"] = os.path.join(root, "empty-home")
        os.makedirs(env["HOME"], exist_ok=True)
    status, _ = p.run(p.rot_check, [], env=env)
    suite.expect("no folder and none found", status == 2, f"exit {status}\n{p.last_error}")


def same_verdicts(p, linux_rot_check, root, suite):
    folder = os.path.join(root, "mixed")
    status, out = p.check("--json", p.path(folder))
    linux = subprocess.run([linux_rot_check, "--json", folder], capture_output=True)

    def relative(report, sep):
        def strip(path):
            return path[len(report["root"]):].replace(sep, "/")
        return (report["result"], sorted(
            (v["kind"], v["verdict"], strip(v["path"])) for v in report["verdicts"]),
            sorted(strip(path) for path in report["offendingArchives"]))

    windows_view = relative(json.loads(out), "\\")
    linux_view = relative(json.loads(linux.stdout.decode()), "/")
    suite.expect("Linux and Windows give the same verdicts",
                 windows_view == linux_view and status == linux.returncode,
                 f"windows {windows_view}\nlinux {linux_view}")


def case_trees(p, linux_rot_check, root, suite):
    """Installations whose fixed names come in other cases, as they do when copied from Windows:
    Wine finds them whatever their case, so the Linux build must give the same verdicts."""
    def rename(folder, pairs):
        for old, new in pairs:
            os.rename(os.path.join(folder, old), os.path.join(folder, new))

    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)

    def other_cases(folder):
        rename(folder, [("data", "Data"), ("Data/data.pak", "Data/DATA.PAK"),
                        ("Data/texts.pak", "Data/Texts.pak"),
                        ("profiles/autoexec_a2.cfg", "profiles/Autoexec_A2.cfg"), ("bin", "Bin"),
                        ("Maps/Realm_of_Tirash.h5m", "Maps/realm_of_tirash.H5M"),
                        ("UserMODs", "usermods")])

    def twins(folder):
        # Two entries differing only in case, both judged; a second data folder in another
        # case beside the real one, which is never scanned.
        with open(os.path.join(folder, "data", "Mod.pak"), "rb") as mod:
            offending = mod.read()
        write(os.path.join(folder, "UserMODs", "Extra.h5u"), offending)
        write(os.path.join(folder, "UserMODs", "EXTRA.H5U"), b"not an archive")
        write(os.path.join(folder, "Data", "Hidden.pak"), offending)

    def data_file(folder):
        # A file where the data folder is expected, the folder beside it in another case.
        rename(folder, [("data", "Data")])
        write(os.path.join(folder, "data"), b"not a folder")

    def profile_folder(folder):
        # A folder where a profile file is expected, the file beside it in another case.
        rename(folder, [("profiles/autoexec_a2.cfg", "profiles/AUTOEXEC_A2.CFG")])
        os.mkdir(os.path.join(folder, "profiles", "autoexec_a2.cfg"))

    def view(report, sep):
        def strip(path):
            return path[len(report["root"]):].replace(sep, "/").lower()
        return {
            "result": report["result"], "edition": report["edition"],
            "version": report["executableVersion"], "failed": report["failedStep"],
            "mods": [(strip(m["path"]), m["present"]) for m in report["modFiles"]],
            # In the order of the log: Wine lists a folder in the order NTFS keeps it too.
            "verdicts": [(v["kind"], v["verdict"], strip(v["path"])) for v in report["verdicts"]],
            "offending": sorted(strip(path) for path in report["offendingArchives"])}

    for name, change, expect in [
            ("other cases", other_cases,
             lambda r: r["result"] == "failure" and r["offending"] == ["/data/mod.pak"]),
            ("two names in one case", twins,
             lambda r: r["offending"] == ["/data/mod.pak", "/usermods/extra.h5u"]),
            ("a file where the data folder is", data_file,
             lambda r: r["result"] == "success" and r["verdicts"] and
             not any(v[2].startswith("/data/") for v in r["verdicts"])),
            ("a folder where a profile file is", profile_folder,
             lambda r: r["edition"]["name"] == "addon1")]:
        folder = os.path.join(root, "case-" + name.replace(" ", "-"))
        p.demo(folder, "--layout", "small")
        change(folder)
        status, out = p.check("--json", p.path(folder))
        linux = subprocess.run([linux_rot_check, "--json", folder], capture_output=True)
        try:
            windows_view = view(json.loads(out), "\\")
            linux_view = view(json.loads(linux.stdout.decode()), "/")
        except ValueError as error:
            suite.expect(f"{name}: reports parse", False, f"{error}\n{out}")
            continue
        if p.wine:
            suite.expect(f"{name}: Linux and Windows give the same verdicts",
                         windows_view == linux_view and status == linux.returncode,
                         f"windows {windows_view}\nlinux {linux_view}")
        suite.expect(f"{name}: the verdicts expected", expect(linux_view), f"{linux_view}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rot_check")
    parser.add_argument("make_demo")
    parser.add_argument("--wine")
    parser.add_argument("--linux-rot-check")
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    suite = Suite()
    with tempfile.TemporaryDirectory() as root:
        gate_lines(p, root, suite)
        small_installation(p, root, suite)
        clean_installation(p, root, suite)
        json_report(p, root, suite)
        names_outside_code_page(p, root, suite)
        usage(p, root, suite)
        if args.linux_rot_check:
            same_verdicts(p, args.linux_rot_check, root, suite)
        if args.linux_rot_check or not args.wine:
            case_trees(p, args.linux_rot_check or args.rot_check, root, suite)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
