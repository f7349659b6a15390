#!/usr/bin/env python3
"""rot-check end to end, on installations that make-demo writes: exact standard output, exit
status and the JSON report, the reasons --explain gives in both languages, the check that fails
when the official archives cannot be read or RoT's own files are damaged, unusable folders and
failed writes; names outside the Windows code page, on the Windows build under code pages 1251
and 1252; with --linux-rot-check also that the Linux and Windows builds give the same verdicts
on the same installation.

usage: rot_check_e2e.py ROT_CHECK MAKE_DEMO [--wine WINE_RUN] [--linux-rot-check PATH]
                        [--group NAME | --list-groups]
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite, add_group_options, chosen_groups  # noqa: E402
from expected_logs import small_installation_log  # noqa: E402
from wine_start import run_started  # noqa: E402

# The layout of every JSON document; raised when a key changes meaning or goes away.
SCHEMA_VERSION = 3

SETPRIV_NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
EDITION_ADDON2 = " * Версия HoMM5: Heroes of Might and Magic V - Повелители Орды"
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

    def run(self, program, args, locale=None, env=None, stdout=subprocess.PIPE, cwd=None,
            preexec_fn=None):
        """Exit status and standard output; under Wine, locale replaces the Russian one."""
        command = ([self.wine] if self.wine else []) + [program] + args
        if locale:
            env = dict(env or os.environ, ROT_WINE_LOCALE=locale)
        done = run_started(command, self.wine, stdout=stdout, stderr=subprocess.PIPE,
                           timeout=300, env=env, cwd=cwd, preexec_fn=preexec_fn)
        self.last_error = done.stderr.decode("utf-8", "replace")
        # Redirected output is UTF-8 on every build and code page; a stray byte must show.
        return done.returncode, (done.stdout or b"").decode("utf-8", "backslashreplace")

    def demo(self, folder, *options):
        status, _ = self.run(self.make_demo, list(options) + [self.path(folder)])
        if status != 0:
            raise RuntimeError(f"make-demo failed with {status}")

    def installation(self, root, name, *options):
        """root/name as make-demo writes it with options, made by the first group that asks: the
        groups that share it also run alone."""
        folder = os.path.join(root, name)
        if not os.path.isdir(folder):
            self.demo(folder, *options)
        return folder

    def check(self, *args, locale=None):
        return self.run(self.rot_check, list(args), locale)

    def check_to(self, stdout, *args):
        return self.run(self.rot_check, list(args), stdout=stdout)


def join(p, root, *parts):
    return p.path(root) + "".join(p.sep + part for part in parts)


def explained(out):
    """{line: reason} of --explain output; reasons are indented by seven blanks."""
    reasons = {}
    last = None
    for line in out.splitlines():
        if line.startswith(" " * 7) and last is not None:
            reasons[last] = line[7:]
        else:
            last = line
    return reasons


def log_lines(out):
    """The log of --explain output without its reason lines."""
    return [line for line in out.splitlines() if not line.startswith(" " * 7)]


def gate_lines(p, root, suite):
    folder = os.path.join(root, "addon1")
    p.demo(folder, "--profiles", "autoexec.cfg,autoexec_a1.cfg")
    status, out = p.check(p.path(folder))
    expected = [" * Версия HoMM5: Heroes of Might and Magic V - Владыки Севера", "", "",
                ERROR_LINE]
    suite.expect("edition gate", status == 1 and out.splitlines() == expected,
                 f"exit {status}\n{out}")

    # A folder with nothing of the game's: said after the gate line, in the log's language.
    folder = os.path.join(root, "not-the-game")
    os.makedirs(os.path.join(folder, "Documents"))
    exe = "bin" + p.sep + "H5_Game.exe"
    for args, edition, line, closing in (
            ([], " * Версия HoMM5: Неизвестна",
             f"Папка не похожа на папку игры: в ней нет {exe}, profiles и data", ERROR_LINE),
            (["--lang", "en"], " * HoMM5 edition: Unknown",
             f"The folder does not look like the game's folder: it holds no {exe}, profiles or "
             "data", " RoT conformance check finished with errors (see above)")):
        status, out = p.check(*args, p.path(folder))
        suite.expect(f"not the game's folder {args}",
                     status == 1 and out.splitlines() == [edition, line, "", "", closing],
                     f"exit {status}\n{out}")
    status, out = p.check("--json", p.path(folder))
    gate = json.loads(out)["gates"]["edition"] if out.startswith("{") else {}
    suite.expect("not the game's folder: JSON edition gate says so",
                 status == 1 and gate.get("notGameFolder") is True and gate.get("passed") is False,
                 out)

    folder = os.path.join(root, "v30")
    p.demo(folder, "--exe-version", "3.0.0.0")
    status, out = p.check(p.path(folder) + p.sep + "bin" + p.sep)
    expected = [EDITION_ADDON2, " * Версия exe-файла: 3.0.0.0", "", "", ERROR_LINE]
    suite.expect("version gate", status == 1 and out.splitlines() == expected,
                 f"exit {status}\n{out}")


def small_installation(p, root, suite):
    folder = p.installation(root, "small", "--layout", "small")
    status, out = p.check(p.path(folder))
    expected = small_installation_log(lambda *names: join(p, folder, *names))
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


def zip64_official_archive(p, root, suite):
    """An official archive of 70,000 entries, which zipfile writes with Zip64 records, is read
    whole: the check passes it as it passes the small one."""
    folder = os.path.join(root, "zip64-official")
    p.demo(folder, "--layout", "clean")
    data = os.path.join(folder, "data")
    texts = [name for name in os.listdir(data) if name.lower() == "texts.pak"][0]
    path = os.path.join(data, texts)
    with zipfile.ZipFile(path) as original:
        entries = [(info, original.read(info)) for info in original.infolist()]
    top = entries[0][0].filename.replace("\\", "/").split("/")[0]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        for info, content in entries:
            archive.writestr(info, content)
        for i in range(70000):
            archive.writestr(zipfile.ZipInfo(f"{top}/zip64/entry-{i:05}.txt"), b"")
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    suite.expect("official archive of 70,000 entries (Zip64) is read whole",
                 status == 0 and "could not be read" not in out and
                 out.splitlines()[-1] == " RoT conformance check finished successfully.",
                 f"exit {status}\n{out}")


def json_report(p, root, suite):
    folder = p.installation(root, "mixed")
    # " Saves" is shown by its exact name, blank and all: "Saves" would be another folder.
    status, out = p.check(p.path(folder))
    suite.expect("a folder named with a leading blank is shown as it is named",
                 "[???]  " + join(p, folder, "UserCampaigns", " Saves") + p.sep
                 in out.splitlines(), out)
    status, out = p.check("--json", p.path(folder))
    try:
        report = json.loads(out)
    except ValueError as error:
        suite.expect("json parses", False, f"{error}\n{out}")
        return None
    shape = {"root": str, "edition": dict, "executableVersion": str, "failedStep": type(None),
             "modFiles": list, "verdicts": list, "offendingArchives": list, "result": str,
             "schemaVersion": int, "requiredVersion": dict, "gates": dict,
             "officialArchives": list, "closingList": list, "gameFilesToRepair": list,
             "unreadArchives": dict}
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
        ("folder", "questionable", f"{s}UserCampaigns{s} Saves{s}"),
    }
    suite.expect("json verdicts", kinds == expected,
                 f"missing {expected - kinds}\nextra {kinds - expected}")
    offending = sorted(v["path"] for v in report["verdicts"]
                       if v["verdict"] == "offending" and v["kind"] == "archive")
    suite.expect("json offending archives", sorted(report["offendingArchives"]) == offending)
    suite.expect("json result", status == 1 and report["result"] == "failure", f"exit {status}")
    suite.expect("json schema version and required version",
                 report["schemaVersion"] == SCHEMA_VERSION and
                 report["requiredVersion"] == {"atLeast": "3.1", "below": "4.0"})
    suite.expect("json gates", report["gates"]["edition"]["passed"] is True and
                 report["gates"]["edition"]["notGameFolder"] is False and
                 report["gates"]["edition"]["required"] == "addon2" and
                 report["gates"]["version"]["passed"] is True and
                 report["gates"]["version"]["reason"]["code"] == "versionMeetsRule",
                 json.dumps(report["gates"], ensure_ascii=False))
    by_path = {v["path"][len(report["root"]):]: v["reason"] for v in report["verdicts"]}
    rebalance = by_path.get(f"{s}data{s}HeroesRebalance.pak", {})
    broken = by_path.get(f"{s}UserMODs{s}Broken.h5u", {})
    duel = by_path.get(f"{s}Maps{s}Duel.h5m", {})
    suite.expect("json verdict reasons",
                 rebalance.get("code") == "reservedEntry" and
                 rebalance.get("entry") == "GameMechanics/Spell.xdb" and
                 rebalance.get("reservedName") == "gamemechanics" and
                 broken.get("code") == "notZip" and
                 broken.get("error") == "Недопустимый файл — не архив PKZip" and
                 duel == {"code": "noReservedEntry", "entries": 1, "onlyExempt": True,
                          "text": duel.get("text")} and
                 all(isinstance(r.get("text"), str) and r["text"] for r in by_path.values()),
                 json.dumps(by_path, ensure_ascii=False, indent=1))
    suite.expect("json official archives all read",
                 [a["state"] for a in report["officialArchives"]] == ["read"] * 6 and
                 sum(a["reservedAdded"] for a in report["officialArchives"]) == 12,
                 json.dumps(report["officialArchives"]))
    suite.expect("json closing list", [c["path"] for c in report["closingList"]] ==
                 report["offendingArchives"] and
                 all(c["reason"] for c in report["closingList"]))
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
        # The code page is the point here; the language the locale gives is another matter.
        status, out = p.check("--lang", "ru", p.path(folder), locale=locale)
        lines = out.splitlines()
        suite.expect(f"{name}: edition read", EDITION_ADDON2 in lines, out)
        suite.expect(f"{name}: both mods offending",
                     status == 1 and "[!!!]  " + mod in lines and "[!!!]  " + balance in lines,
                     f"exit {status}\n{out}")
        closing = lines[lines.index(OFFENDERS_LINE) + 1:] if OFFENDERS_LINE in lines else []
        suite.expect(f"{name}: both listed at the end",
                     sorted(closing) == sorted(["   " + mod, "   " + balance]), out)
        suite.expect(f"{name}: no name lost", "?" not in out.replace("[???]", ""), out)


REQUIRED_EN = "the second add-on (Heroes of Might and Magic V - Tribes of the East) is required"
RULE_EN = "3.1 or later within major version 3"


def gate_reasons(p, root, suite):
    cases = [
        ("addon1", ["--profiles", "autoexec.cfg,autoexec_a1.cfg"], [],
         " * HoMM5 edition: Heroes of Might and Magic V - Hammers of Fate",
         REQUIRED_EN + "; found: Heroes of Might and Magic V - Hammers of Fate"),
        ("v30", ["--exe-version", "3.0.0.0"], [], " * Executable version: 3.0.0.0",
         "required: " + RULE_EN + "; found: 3.0.0.0"),
        ("v32", ["--exe-version", "3.2.0.0"], [], " * Executable version: 3.2.0.0",
         "3.2.0.0 meets the rule: " + RULE_EN),
        ("noexe", ["--no-exe"], ["bin", "H5_Game.exe"], " * Executable version: Unknown",
         "required: " + RULE_EN + "; the version of {} could not be read"),
    ]
    for name, options, path, line, reason in cases:
        folder = os.path.join(root, "gate-" + name)
        p.demo(folder, *options)
        status, out = p.check("--explain", "--lang", "en", p.path(folder))
        reasons = explained(out)
        expected = reason.format(join(p, folder, *path)) if path else reason
        suite.expect(f"gate reason {name}", status == 1 and reasons.get(line) == expected,
                     f"exit {status}\n{out}")

    folder = os.path.join(root, "gate-nomap")
    p.demo(folder, "--no-map")
    map_line = " . checking " + join(p, folder, "Maps", "Realm_of_Tirash.h5m")
    status, out = p.check("-e", "--lang=en", p.path(folder))
    suite.expect("missing map: its reason, and the run stops there",
                 status == 1 and explained(out).get(map_line) ==
                 "the modification's file is missing; the check stops here" and
                 log_lines(out)[-4:] == [map_line, "", "",
                                         " RoT conformance check finished with errors (see above)"],
                 out)
    status, out = p.check("-e", p.path(folder))
    suite.expect("missing map: its reason in Russian",
                 explained(out).get(" . проверка " + join(p, folder, "Maps", "Realm_of_Tirash.h5m"))
                 == "файла модификации нет; проверка на этом остановлена", out)


def verdict_reasons(p, root, suite):
    folder = p.installation(root, "mixed")
    status, plain = p.check(p.path(folder))
    status_en, out = p.check("--explain", "--lang", "en", p.path(folder))
    reasons = explained(out)
    d = lambda *parts: join(p, folder, *parts)  # noqa: E731
    expected = {
        "[!!!]  " + d("data", "HeroesRebalance.pak"):
            'entry "GameMechanics/Spell.xdb" lies under "gamemechanics", a name the game\'s '
            "official archives use",
        "[???]  " + d("data", "readme.txt"):
            "not an archive by its extension (.pak, .h5m, .h5c, .h5u); not opened",
        "[!!!]  " + d("data", "Text", ""):
            'the folder\'s name is "text", a name the game\'s official archives use',
        "[???]  " + d("data", "backup", ""):
            "the folder's name is not a reserved name; its content is not examined",
        "[???]  " + d("UserMODs", "NewHeroPortraits.h5u"):
            "read, entries: 3; none lies under a reserved name",
        "[???]  " + d("UserMODs", "Broken.h5u"):
            "the file is damaged or is no archive (Invalid file - not a PKZip file)",
        "[???]  " + d("Maps", "Duel.h5m"):
            "read, entries: 1; all lie under names mods may use (maps, test, campaigns)",
        " . scanning " + d("data", "soundsfx.pak"): "read, entries: 301; reserved names added: 1",
        " * HoMM5 edition: Heroes of Might and Magic V - Tribes of the East":
            REQUIRED_EN + ", and that is what was found",
        " * Executable version: 3.1.0.0": "3.1.0.0 meets the rule: " + RULE_EN,
        "   " + d("UserMODs", "BalanceFix.H5U"):
            'entry "GameMechanics/Creature/Creatures/Haven/Angel.xdb" lies under '
            '"gamemechanics", a name the game\'s official archives use',
    }
    for line, reason in expected.items():
        suite.expect(f"reason of {line.strip()}", reasons.get(line) == reason,
                     f"got {reasons.get(line)!r}\nexpected {reason!r}")
    verdicts = [line for line in log_lines(out) if line.startswith("[")]
    suite.expect("every verdict has a reason",
                 len(verdicts) == 13 and all(line in reasons for line in verdicts),
                 f"{len(verdicts)} verdicts\n{out}")
    # English keeps the lines, their order and the markers.
    en = log_lines(out)
    ru = plain.splitlines()
    suite.expect("English log: same lines, order and markers",
                 status == status_en == 1 and len(en) == len(ru) and
                 [line[:7] for line in en if line.startswith("[")] ==
                 [line[:7] for line in ru if line.startswith("[")] and
                 [line for line in en if line.startswith("[")] ==
                 [line for line in ru if line.startswith("[")],
                 f"{en}\n{ru}")
    status, out = p.check("-e", p.path(folder))
    ru_reasons = explained(out)
    suite.expect("Russian reasons",
                 ru_reasons.get("[???]  " + d("UserMODs", "NewHeroPortraits.h5u")) ==
                 "прочитан, записей: 3; ни одна не лежит под занятым именем" and
                 ru_reasons.get("[!!!]  " + d("data", "Text", "")) ==
                 "имя папки «text» занято официальными архивами игры" and
                 log_lines(out) == ru, out)


def english_log(p, root, suite):
    folder = p.installation(root, "small", "--layout", "small")
    status, out = p.check("--lang", "en", p.path(folder))
    expected = small_installation_log(lambda *names: join(p, folder, *names), "en")
    suite.expect("English log of the small installation", status == 1 and
                 out.splitlines() == expected, out)
    for code in ("EN", "En"):
        status, out = p.check("--lang", code, p.path(folder))
        suite.expect(f"--lang {code}: the English log", status == 1 and
                     out.splitlines() == expected, out)
    status, out = p.check("--lang=RU", p.path(folder))
    suite.expect("--lang=RU: the Russian log", status == 1 and EDITION_ADDON2 in out.splitlines(),
                 out)


UNREADABLE = ("an official archive of the game could not be read (the file is damaged or is no "
              "archive), so the names it reserves are unknown")


DAMAGED_NOTE = "  — архив игры повреждён или недоступен: восстановите игру, не удаляйте его"
DAMAGED_NOTE_EN = ("  — the game's own archive is damaged or unreadable: repair the game, do not "
                   "delete it")


def mend(p, root, suite):
    folder = os.path.join(root, "mend")
    p.demo(folder, "--layout", "small", "--truncate-official", "texts.pak",
           "--not-zip-official", "a2p1-texts.pak")
    status, out = p.check(p.path(folder))
    lines = out.splitlines()
    header = lines.index(OFFENDERS_LINE) if OFFENDERS_LINE in lines else -1
    suite.expect("unreadable official archives head the closing list",
                 status == 1 and lines[header + 1:] == [
                     "   " + join(p, folder, "data", "a2p1-texts.pak") + DAMAGED_NOTE,
                     "   " + join(p, folder, "data", "texts.pak") + DAMAGED_NOTE,
                     "   " + join(p, folder, "data", "Mod.pak")], out)
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    reasons = explained(out)
    suite.expect("unreadable official archive: its reasons",
                 reasons.get("   " + join(p, folder, "data", "texts.pak") + DAMAGED_NOTE_EN) ==
                 UNREADABLE and
                 reasons.get(" . scanning " + join(p, folder, "data", "texts.pak")) ==
                 "could not be read: the file is damaged or is no archive (Invalid file - not a "
                 "PKZip file); without its names the check cannot vouch for the mods", out)
    # The log above the closing list has the lines it always has (with texts.pak unread,
    # "text" is no longer reserved, so the marks may differ).
    small = p.installation(root, "small", "--layout", "small")
    _, small_out = p.check(p.path(small))
    unmarked = [line[7:] if line.startswith("[") else line
                for line in small_out.replace(p.path(small), p.path(folder)).splitlines()]
    suite.expect("unreadable official archives: no other line in the log",
                 [line[7:] if line.startswith("[") else line for line in lines[:header]] ==
                 unmarked[:unmarked.index(OFFENDERS_LINE)], out)

    status, out = p.check("--json", p.path(folder))
    report = json.loads(out)
    states = [(a["path"][len(report["root"]):], a["state"]) for a in report["officialArchives"]]
    s = p.sep
    suite.expect("json official archives",
                 [state for _, state in states] == ["read", "unreadable", "read", "read", "read",
                                                    "unreadable"] and
                 states[5][0] == f"{s}data{s}texts.pak" and
                 report["officialArchives"][5]["error"] == "Недопустимый файл — не архив PKZip" and
                 [entry["code"] for entry in report["closingList"]] ==
                 ["damagedOfficial", "damagedOfficial", "offending"] and
                 report["officialArchives"][0]["entries"] == 605 and
                 report["officialArchives"][0]["reservedAdded"] == 5 and
                 report["officialArchives"][0]["error"] is None and
                 report["result"] == "failure" and status == 1,
                 json.dumps(report["officialArchives"], indent=1))

    # An installation that lacks one official archive does not know its names: it fails, and
    # --mods --game and --reserved-names refuse it.
    folder = os.path.join(root, "one-missing")
    p.demo(folder, "--layout", "clean", "--no-official", "sound.pak")
    sound = join(p, folder, "data", "sound.pak")
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    lines = log_lines(out)
    suite.expect("one official archive missing: the check fails, and says why",
                 status == 1 and
                 explained(out).get(" . scanning " + sound) == "missing; adds no reserved names" and
                 lines[-1] == "   " + sound + "  — the game's own archive is missing: repair the "
                 "game" and
                 explained(out).get(lines[-1]) == "an official archive of the game is missing "
                 "while the others are there, so the names it reserves are unknown", out)
    status, out = p.check(p.path(folder))
    suite.expect("one official archive missing: its note in Russian",
                 status == 1 and log_lines(out)[-1] == "   " + sound +
                 "  — архива игры нет на месте: восстановите игру", out)
    status, out = p.check("--json", p.path(folder))
    report = json.loads(out)
    suite.expect("json: a missing official archive",
                 status == 1 and report["closingList"] and
                 report["closingList"][0]["path"] == sound and
                 report["closingList"][0]["code"] == "missingOfficial" and
                 report["result"] == "failure", json.dumps(report["closingList"]))
    clean_mod = os.path.join(root, "Clean-for-missing.h5u")
    write_zip(clean_mod, ["MyMod/x.xdb"])
    for args in (["--mods", "--game", p.path(folder), p.path(clean_mod)],
                 ["--reserved-names", p.path(folder)]):
        status, out = p.check(*args)
        suite.expect(f"one official archive missing: {args[0]} refuses, exit 2",
                     status == 2 and out == "" and sound in p.last_error, p.last_error)

    folder = os.path.join(root, "none")
    p.demo(folder, "--layout", "clean", "--no-official", "all")
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    lines = log_lines(out)
    suite.expect("no official archive: the data folder closes the list, and the check fails",
                 status == 1 and lines[-1] == "   " + join(p, folder, "data", "") +
                 "  — the folder holds none of the game's archives" and
                 explained(out).get(lines[-1]) ==
                 "none of the game's six official archives is in this folder, so no reserved "
                 "name could be collected", out)
    status, out = p.check("--json", p.path(folder))
    report = json.loads(out)
    suite.expect("json: none of the six", status == 1 and
                 {a["state"] for a in report["officialArchives"]} == {"missing"} and
                 report["closingList"][-1]["path"] == join(p, folder, "data", ""),
                 json.dumps(report["closingList"]))


def write_zip(path, names):
    with zipfile.ZipFile(path, "w") as archive:
        for name in names:
            archive.writestr(zipfile.ZipInfo(name), b"x")


def damaged_and_hidden(p, root, suite):
    """What must never pass unseen: an empty official archive, a folder that cannot be listed,
    names that would forge lines; and the hint after a failed check."""
    folder = os.path.join(root, "empty-official")
    p.demo(folder, "--layout", "clean")
    data = os.path.join(folder, "data")
    sound = [name for name in os.listdir(data) if name.lower() == "sound.pak"][0]
    open(os.path.join(data, sound), "wb").close()
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    lines = log_lines(out)
    suite.expect("empty official archive: damaged, noted on the closing list",
                 status == 1 and lines[-1] == join(p, folder, "data", sound).join(
                     ["   ", DAMAGED_NOTE_EN]) and
                 explained(out).get(" . scanning " + join(p, folder, "data", sound)) ==
                 "could not be read: the file is empty (0 bytes); without its names the check "
                 "cannot vouch for the mods", out)
    status, out = p.check("--json", p.path(folder))
    report = json.loads(out)
    suite.expect("empty official archive: JSON closing list code",
                 [entry["code"] for entry in report["closingList"]] == ["damagedOfficial"], out)

    # A directory over 256 MiB is not read, whatever the archive: a sparse file whose end record
    # puts its directory at the first byte.
    folder = os.path.join(root, "huge-directory")
    p.demo(folder, "--layout", "clean")
    for name in (os.path.join("UserMODs", "Huge.h5u"), os.path.join("data", "texts.pak")):
        with open(os.path.join(folder, name), "wb") as huge:
            huge.truncate(300 * 1024 * 1024 - 22)
            huge.seek(0, os.SEEK_END)
            huge.write(b"PK\x05\x06" + bytes(6) + (1).to_bytes(2, "little") +
                       (300 * 1024 * 1024 - 22).to_bytes(4, "little") + bytes(6))
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    reasons = explained(out)
    suite.expect("a directory over 256 MiB is refused, naming the archive",
                 status == 1 and
                 reasons.get("[???]  " + join(p, folder, "UserMODs", "Huge.h5u")) ==
                 "could not be read: its directory is too large (300 MiB)" and
                 reasons.get(" . scanning " + join(p, folder, "data", "texts.pak")) ==
                 "could not be read: its directory is too large (300 MiB); without its names the "
                 "check cannot vouch for the mods" and
                 log_lines(out)[-1] == join(p, folder, "data", "texts.pak").join(
                     ["   ", DAMAGED_NOTE_EN]), out)

    # Names that would start a line or drive a terminal are shown escaped; JSON keeps them.
    folder = os.path.join(root, "forged")
    p.demo(folder, "--layout", "clean")
    write_zip(os.path.join(folder, "UserMODs", "Esc.h5u"), ["UI/\x1b[2J.xdb"])
    forged = "x.h5u\n\n RoT conformance check finished successfully."
    if not p.wine:  # Windows names hold no control characters
        open(os.path.join(folder, "UserMODs", forged), "w").close()
    status, out = p.check("-e", "--lang", "en", p.path(folder))
    esc = "[!!!]  " + join(p, folder, "UserMODs", "Esc.h5u")
    suite.expect("forged names: no raw control character, no false line",
                 status == 1 and "\x1b" not in out and
                 out.count("finished successfully") == (0 if p.wine else 1) and
                 explained(out).get(esc) == 'entry "UI/\\x1b[2J.xdb" lies under "ui", a name the '
                 "game's official archives use", out)
    if not p.wine:
        suite.expect("forged file name: one escaped line",
                     "[???]  " + join(p, folder, "UserMODs", "x.h5u\\n\\n RoT conformance check "
                                      "finished successfully.") in out.splitlines(), out)
    status, out = p.check("--json", p.path(folder))
    entries = [v["reason"].get("entry") for v in json.loads(out)["verdicts"]]
    suite.expect("forged names: JSON keeps the entry as it is", "UI/\x1b[2J.xdb" in entries, out)

    # A failed check says how to see why, once, on stderr; not with --explain or --json.
    folder = os.path.join(root, "v30-hint")
    p.demo(folder, "--exe-version", "3.0.0.0")
    for args, hint in (([], "rot-check: запустите с --explain, чтобы увидеть причину"),
                       (["--lang", "en"], "rot-check: run with --explain to see why"),
                       (["-e"], None), (["--json"], None)):
        status, out = p.check(*args, p.path(folder))
        suite.expect(f"hint after a failed check {args}",
                     status == 1 and p.last_error.splitlines() == ([hint] if hint else []),
                     p.last_error)
    # With archives that offend it names the remedy too.
    folder = os.path.join(root, "offending-hint")
    p.demo(folder, "--layout", "small")
    quoted = f'"{p.path(folder)}"' if p.wine else f"'{folder}'"
    for args, hint in (([], "rot-check: запустите с --explain, чтобы увидеть причину; убрать "
                            "мешающие архивы: rot-check --set-aside " + quoted),
                       (["--lang", "en"], "rot-check: run with --explain to see why; to move the "
                                          "offending archives aside: rot-check --set-aside "
                                          + quoted)):
        status, out = p.check(*args, p.path(folder))
        suite.expect(f"hint after a check that found offending archives {args}",
                     status == 1 and p.last_error.splitlines() == [hint], p.last_error)


def damaged_rot_files(p, root, suite):
    """RoT's own map and mod file cut, emptied, replaced by text, holding no entry or replaced by
    a folder: the check stops at that file, says why, and exits 1."""
    folder = os.path.join(root, "damaged-rot")
    p.demo(folder, "--layout", "clean")
    files = [("Maps", "Realm_of_Tirash.h5m"), ("UserMODs", "RoT_MOD.h5u")]
    originals = {name: open(os.path.join(folder, sub, name), "rb").read() for sub, name in files}
    not_zip = "Invalid file - not a PKZip file"
    cases = [("cut to 100 bytes", lambda name: originals[name][:100], not_zip),
             ("empty", lambda name: b"", "the file is empty (0 bytes)"),
             ("text", lambda name: b"RoT release notes: new heroes, towns and spells\n",
              not_zip),
             ("no entry", None, "its directory holds no entry"),
             ("a folder", "folder", None)]
    for index, (sub, name) in enumerate(files):
        path = os.path.join(folder, sub, name)
        for kind, make, error in cases:
            label = f"{name} {kind}"
            if make == "folder":
                os.remove(path)
                os.mkdir(path)
            elif make is None:
                write_zip(path, [])
            else:
                with open(path, "wb") as out:
                    out.write(make(name))
            status, out = p.check("-e", "--lang", "en", p.path(folder))
            lines = log_lines(out)
            check_line = " . checking " + join(p, folder, sub, name)
            # The reason words the archive's message plainly; the JSON keeps it as it is.
            said = f"the file is damaged or is no archive ({error})" if error == not_zip else error
            reason = ("the modification's file is missing; the check stops here" if error is None
                      else f"the modification's file is damaged ({said}): install RoT again; "
                      "the check stops here")
            suite.expect(f"{label}: the check stops at the file, saying why",
                         status == 1 and lines[-4:] == [check_line, "", "",
                                                        " RoT conformance check finished with "
                                                        "errors (see above)"] and
                         len(lines) == 7 + index and explained(out).get(check_line) == reason,
                         f"exit {status}\n{out}")
            status, out = p.check("--json", "--lang", "en", p.path(folder))
            try:
                report = json.loads(out)
                why = report["modFiles"][index]["reason"]
            except (ValueError, KeyError, IndexError):
                report, why = {}, {}
            expected = ({"code": "missing"} if error is None
                        else {"code": "modFileDamaged", "error": error})
            repair = [(e["path"], e["code"]) for e in report.get("gameFilesToRepair", [])]
            suite.expect(f"{label}: JSON says why, and lists a damaged file to repair",
                         status == 1 and report.get("failedStep") == "modFiles" and
                         {key: why.get(key) for key in expected} == expected and
                         repair == ([] if error is None else
                                    [(join(p, folder, sub, name), "modFileDamaged")]) and
                         report.get("offendingArchives") == [], out)
            if os.path.isdir(path):
                os.rmdir(path)
            with open(path, "wb") as out:
                out.write(originals[name])
    status, _ = p.check(p.path(folder))
    suite.expect("RoT's files put back: the check passes", status == 0, p.last_error)


def mods_before_installing(p, root, suite):
    """--mods judges archives anywhere against an installation's names or a names file."""
    game = p.installation(root, "mods-game", "--layout", "clean")
    mods = os.path.join(root, "downloads 模組")
    os.makedirs(mods)
    write_zip(os.path.join(mods, "Offending.zip"), ["GameMechanics/x.xdb"])
    write_zip(os.path.join(mods, "Clean.h5u"), ["MyMod/x.xdb"])
    write_zip(os.path.join(mods, "Exempt.h5m"), ["Maps/x.xdb", "test/y.xdb"])
    with open(os.path.join(mods, "readme.txt"), "w") as file:
        file.write("not an archive\n")
    names = ["Offending.zip", "Clean.h5u", "Exempt.h5m", "readme.txt", "missing.h5u"]
    files = [join(p, mods, name) for name in names]
    expected_codes = ["reservedEntry", "noReservedEntry", "noReservedEntry", "notZip",
                      "cannotOpen"]

    status, out = p.check("--mods", "--lang", "en", "--game", p.path(game), *files)
    lines = out.splitlines()
    suite.expect("--mods: a verdict and its reason per file, in order; exit 1",
                 status == 1 and lines[0::2] == ["[!!!]  " + files[0]] +
                 ["[ OK]  " + f for f in files[1:3]] + ["[???]  " + f for f in files[3:]] and
                 lines[1] == '       entry "GameMechanics/x.xdb" lies under "gamemechanics", a '
                 "name the game's official archives use" and
                 lines[5] == "       read, entries: 2; all lie under names mods may use (maps, "
                 "test, campaigns)", out)
    status, out = p.check("--mods", "--game", p.path(game), *files[1:3])
    suite.expect("--mods: clean files, exit 0", status == 0 and out.count("[ OK]") == 2, out)
    status, out = p.check("--mods", "--game", p.path(game), *files[1:])
    suite.expect("--mods: a file that could not be judged and none offending, exit 2",
                 status == 2 and out.count("[ OK]") == 2 and out.count("[???]") == 2, out)
    status, out = p.check("--mods", "--json", "--game", p.path(game), *files[1:])
    suite.expect("--mods --json: incomplete", status == 2 and
                 json.loads(out)["result"] == "incomplete", out)
    status, out = p.check("--mods", "--json", "--game", p.path(game), *files[1:3])
    suite.expect("--mods --json: clean", status == 0 and json.loads(out)["result"] == "clean",
                 out)

    status, names_file = p.check("--reserved-names", p.path(game))
    listed = [line for line in names_file.splitlines() if line and not line.startswith("#")]
    suite.expect("--reserved-names: comments, then the names in order",
                 status == 0 and names_file.startswith("# ") and "gamemechanics" in listed and
                 "maps" not in listed and listed == sorted(listed) and
                 "rot-check 1.0" in names_file, names_file)
    names_path = os.path.join(root, "names.txt")
    with open(names_path, "w", encoding="utf-8", newline="") as file:
        file.write(names_file.replace("\n", "\r\n") + "\n\n")
    by_game = p.check("--mods", "--json", "--game", p.path(game), *files)
    by_file = p.check("--mods", "--json", "--names-from", p.path(names_path), *files)
    reports = [json.loads(out) for _, out in (by_game, by_file)]
    suite.expect("--mods --json: one document, the same verdicts from the game and its names",
                 by_game[0] == by_file[0] == 1 and
                 [[f["reason"]["code"] for f in r["files"]] for r in reports] ==
                 [expected_codes, expected_codes] and
                 [r["reservedNamesFrom"]["kind"] for r in reports] == ["installation",
                                                                      "namesFile"] and
                 reports[0]["files"][0]["path"] == files[0] and
                 reports[0]["result"] == "offending" and reports[0]["schemaVersion"] == SCHEMA_VERSION,
                 by_game[1] + by_file[1])

    # A catalogue on standard input: blank lines passed over, names in any script.
    catalogue = "\n" + "\n\n".join(files) + "\r\n"
    command = ([p.wine] if p.wine else []) + [p.rot_check, "--mods", "--names-from",
                                              p.path(names_path), "-"]
    done = run_started(command, p.wine, input=catalogue.encode("utf-8"),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    out = done.stdout.decode("utf-8", "backslashreplace")
    suite.expect("--mods -: file names from standard input",
                 done.returncode == 1 and out.splitlines()[0::2] == lines[0::2], out)

    garbage = os.path.join(root, "names.bin")
    with open(garbage, "wb") as file:
        file.write(b"PK\x03\x04\x00\x00binary")
    for name, listing in (("missing", os.path.join(root, "no-names.txt")), ("not text", garbage)):
        status, out = p.check("--mods", "--names-from", p.path(listing), files[0])
        suite.expect(f"--names-from a LIST that is {name}: exit 2, said on stderr",
                     status == 2 and out == "" and
                     p.last_error.startswith("rot-check: " + p.path(listing) + ": "),
                     p.last_error)

    damaged = os.path.join(root, "mods-damaged")
    p.demo(damaged, "--layout", "clean", "--truncate-official", "texts.pak")
    status, out = p.check("--mods", "--game", p.path(damaged), files[1])
    suite.expect("--mods on a damaged installation: no verdict, exit 2",
                 status == 2 and out == "" and "texts.pak" in p.last_error, p.last_error)
    status, out = p.check("--reserved-names", p.path(damaged))
    suite.expect("--reserved-names on a damaged installation: exit 2, nothing printed",
                 status == 2 and out == "" and "texts.pak" in p.last_error, p.last_error)
    for args in (["--mods"], ["--game", p.path(game), files[0]], ["--mods", "--game", "x",
                                                                  "--names-from", "y", "z"]):
        status, _ = p.check(*args)
        suite.expect(f"usage error {args}: exit 2", status == 2, p.last_error)


def unlistable_folder_Linux(p, root, suite):
    """UserMODs that another user cannot list (mode 0711): the check fails and says why. Run as
    an unprivileged user, since root lists every folder."""
    if p.wine:
        return
    base = tempfile.mkdtemp(prefix="rot-unlistable-")
    try:
        os.chmod(base, 0o755)
        folder = os.path.join(base, "HoMM5")
        p.demo(folder, "--layout", "clean")
        write_zip(os.path.join(folder, "UserMODs", "Bad.h5u"), ["UI/x.xdb"])
        for current, folders, files in os.walk(base):
            for name in folders + files:
                os.chmod(os.path.join(current, name), 0o755 if name in folders else 0o644)
        mods = os.path.join(folder, "UserMODs")
        command = [p.rot_check, "--lang", "en", "-e", folder]
        if os.geteuid() == 0:
            command = SETPRIV_NOBODY + command
        os.chmod(mods, 0o711)
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        out = done.stdout.decode("utf-8", "backslashreplace")
        lines = log_lines(out)
        suite.expect("unlistable UserMODs as another user: the check fails, naming the folder",
                     done.returncode == 1 and
                     "[???]  " + mods + "/" in lines and
                     explained(out).get("[???]  " + mods + "/") ==
                     "could not be listed: Access denied" and
                     lines[-1] == "   " + mods + "/  — the folder could not be read", out)
    finally:
        os.chmod(os.path.join(base, "HoMM5", "UserMODs"), 0o755)
        shutil.rmtree(base)


# What rot-check says after "FOLDER: " for the file system's errors it is easy to make, in its
# own words and the language asked for: --lang, else the locale's, else Russian.
UNUSABLE_TEXTS = {
    "missing folder": {"ru": "Нет такого файла или папки", "en": "No such file or folder"},
    "a file": {"ru": "Это не папка", "en": "Not a folder"},
    "folder that cannot be listed": {"ru": "Доступ запрещён", "en": "Access denied"},
}
LANGUAGE_CHOICES = (
    ("no locale", [], {}, "ru"),
    ("--lang en", ["--lang", "en"], {}, "en"),
    ("LANG=en_US.UTF-8", [], {"LANG": "en_US.UTF-8"}, "en"),
    ("LC_ALL=ru_RU.UTF-8 over LANG=en_US.UTF-8", [], {"LC_ALL": "ru_RU.UTF-8",
                                                       "LANG": "en_US.UTF-8"}, "ru"),
    ("--lang ru over LANG=en_US.UTF-8", ["--lang", "ru"], {"LANG": "en_US.UTF-8"}, "ru"),
)


def unusable_folders(p, root, suite):
    missing = os.path.join(root, "does-not-exist")
    a_file = os.path.join(root, "a-file")
    with open(a_file, "w") as file:
        file.write("text\n")
    for name, folder in (("missing folder", missing), ("a file", a_file)):
        prefix = "rot-check: " + p.path(folder) + ": "
        for choice, options, locale, language in LANGUAGE_CHOICES:
            env = dict(os.environ, **locale)
            status, out = p.run(p.rot_check, options + [p.path(folder)], env=env,
                                locale=locale.get("LC_ALL", locale.get("LANG")))
            suite.expect(f"{name}, {choice}: exit 2, its text on stderr, nothing run",
                         status == 2 and out == "" and
                         p.last_error.splitlines() == [prefix + UNUSABLE_TEXTS[name][language]],
                         f"exit {status}\n{out}\n{p.last_error}")
        status, out = p.check("--json", p.path(folder))
        document = json.loads(out) if out.startswith("{") else {}
        suite.expect(f"{name}: JSON error document",
                   status == 2 and document.get("error", {}).get("kind") == "folder" and
                   document.get("error", {}).get("message") ==
                   p.path(folder) + ": " + UNUSABLE_TEXTS[name]["ru"] and
                   document.get("result") == "error" and document.get("schemaVersion") == SCHEMA_VERSION, out)
    if not p.wine or os.geteuid() != 0:
        locked_folder(p, suite)
    else:
        suite.skip("folder that cannot be listed", "root lists every folder, and the Wine "
                   "prefix is root's alone")


def locked_folder(p, suite):
    """A FOLDER its user cannot list (mode 0). Root lists every folder, so on Linux root runs
    the check as another user, in a folder that user can reach; Wine's prefix is its owner's
    alone, so under Wine only a user who is not root tries it."""
    base = tempfile.mkdtemp(prefix="rot-locked-")
    locked = os.path.join(base, "locked")
    try:
        os.chmod(base, 0o755)
        os.mkdir(locked)
        os.chmod(locked, 0)
        for language in ("ru", "en"):
            if p.wine:
                status, _ = p.check("--lang", language, p.path(locked))
                error = p.last_error
            else:
                command = [p.rot_check, "--lang", language, locked]
                if os.geteuid() == 0:
                    command = SETPRIV_NOBODY + command
                done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=60)
                status, error = done.returncode, done.stderr.decode("utf-8", "replace")
            text = UNUSABLE_TEXTS["folder that cannot be listed"][language]
            suite.expect(f"folder that cannot be listed, --lang {language}: exit 2, its text",
                         status == 2 and
                         error.splitlines() == [f"rot-check: {p.path(locked)}: {text}"],
                         f"exit {status}\n{error}")
    finally:
        os.chmod(locked, 0o755)
        shutil.rmtree(base)


def json_name_not_utf8_Linux(p, root, suite):
    """A mod whose name is not UTF-8 (Linux names are bytes): --json stays valid JSON and shows
    the byte as the replacement character."""
    if p.wine:
        return
    folder = os.path.join(root, "bytes")
    p.demo(folder, "--layout", "clean")
    mods = os.path.join(folder, "UserMODs")
    made = os.path.join(mods, "made.h5u")
    write_zip(made, ["UI/x.xdb"])
    os.rename(made, os.path.join(os.fsencode(mods), b"Bad\xff.h5u"))
    status, out = p.check("--json", folder)
    try:
        report = json.loads(out)
    except ValueError as error:
        suite.fail("--json with a name that is not UTF-8: the JSON parses", f"{error}\n{out}")
        return
    expected = os.path.join(mods, "Bad\ufffd.h5u")
    paths = [v["path"] for v in report["verdicts"]]
    suite.expect("--json with a name that is not UTF-8: the name has the replacement character",
                 status == 1 and expected in paths and
                 [c["path"] for c in report["closingList"]] == [expected],
                 json.dumps(report, ensure_ascii=False, indent=1))


def write_raw_zip(path, names):
    """A ZIP whose entry names are the bytes given: those outside ASCII are written as
    placeholders of their length, then put in place of them."""
    placeholders = [name if name.isascii() else b"@%0*d" % (len(name) - 1, i)
                    for i, name in enumerate(names)]
    write_zip(path, [name.decode("ascii") for name in placeholders])
    with open(path, "rb") as file:
        data = file.read()
    for placeholder, name in zip(placeholders, names):
        data = data.replace(placeholder, name)
    with open(path, "wb") as file:
        file.write(data)


def run_with_input(p, args, data, **options):
    """Exit status, standard output and error of rot-check given data on standard input."""
    command = ([p.wine] if p.wine else []) + [p.rot_check] + args
    done = run_started(command, p.wine, input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=300, **options)
    return (done.returncode, done.stdout.decode("utf-8", "backslashreplace"),
            done.stderr.decode("utf-8", "backslashreplace"))


def names_files(p, root, suite):
    """--names-from: a table of files made by hand or by --reserved-names, each with the set it
    gives, seen through the verdicts on one archive per name; and what is refused."""
    probes = os.path.join(root, "name-probes")
    os.makedirs(probes)
    candidates = ["ui", "text", "sounds/", "#x", " lead ", "a\nb"]

    def probe(name):
        path = os.path.join(probes, f"{candidates.index(name)}.h5u")
        write_zip(path, [name + "/x.xdb"])
        return p.path(path)

    paths = [probe(name) for name in candidates]

    def judged(names_text):
        listing = os.path.join(root, "names-table.txt")
        with open(listing, "wb") as file:
            file.write(names_text)
        status, out = p.check("--mods", "--lang", "en", "--names-from", p.path(listing), *paths)
        offending = [candidates[paths.index(line[7:])] for line in out.splitlines()
                     if line.startswith("[!!!]  ")]
        return status, offending, p.last_error

    for name, text, expected in (
            ("BOM and LF", b"\xef\xbb\xbfui\ntext\n", ["ui", "text"]),
            ("CRLF", b"ui\r\ntext\r\n", ["ui", "text"]),
            ("lone CR", b"ui\rtext\r", ["ui", "text"]),
            ("blanks and tabs", b"  ui\t\n\t text \n", ["ui", "text"]),
            ("a trailing slash", b"sounds/\n", ["sounds/"]),
            ("escaped names", b"\\x23x\n\\x20lead\\x20\na\\nb\n", ["#x", " lead ", "a\nb"]),
            ("a comment and a hash", b"# ui\n#x\ntext\n", ["text"])):
        status, offending, error = judged(text)
        suite.expect(f"names file, {name}: the set expected",
                     sorted(offending) == sorted(expected) and status == (1 if expected else 0),
                     f"exit {status}: {offending}\n{error}")
    for name, text in (("empty", b""), ("comments only", b"# rot-check reserved names 1\n# x\n"),
                       ("blank lines", b"\n \n\t\r\n")):
        status, offending, error = judged(text)
        suite.expect(f"names file {name}: refused, holds no name, exit 2",
                     status == 2 and not offending and error.rstrip().endswith(": holds no name"),
                     error)
    status, out = p.check("--mods", "--names-from", p.path(probes), paths[0])
    suite.expect("names file that is a folder: Is a directory (Russian by default)",
                 status == 2 and out == "" and
                 p.last_error.splitlines() == [f"rot-check: {p.path(probes)}: Это папка"],
                 p.last_error)
    status, out = p.check("--mods", "--lang", "en", "--names-from", p.path(probes), paths[0])
    suite.expect("names file that is a folder: Is a directory",
                 status == 2 and
                 p.last_error.splitlines() == [f"rot-check: {p.path(probes)}: Is a directory"],
                 p.last_error)

    # An installation whose official archive holds odd top-level names: the names --game uses
    # and those of the file --reserved-names wrote are the same set.
    game = os.path.join(root, "odd-names")
    p.demo(game, "--layout", "clean")
    odd = [b"#x", b"a\nb", b"c\rd", b" lead ", b"trail ", b"\x9bodd", b"back\\"]
    official = os.path.join(game, "data", "sound.pak")
    with zipfile.ZipFile(official) as archive:
        kept = [info.filename.encode() for info in archive.infolist()]
    write_raw_zip(official, kept + [name + b"/entry.xdb" for name in odd])
    mods = []
    # An entry under "back\\" is judged by "back", as "\\" separates in a mod: not probed.
    for i, name in enumerate(odd[:-1]):
        path = os.path.join(probes, f"odd{i}.h5u")
        write_raw_zip(path, [name + b"/entry.xdb"])
        mods.append(p.path(path))
    status, names_file = p.check("--reserved-names", p.path(game))
    written = os.path.join(root, "odd-names.txt")
    with open(written, "w", encoding="utf-8", newline="") as file:
        file.write(names_file)
    by_game = p.check("--mods", "--json", "--game", p.path(game), *mods)
    by_file = p.check("--mods", "--json", "--names-from", p.path(written), *mods)
    reports = [json.loads(out) if out.startswith("{") else {} for _, out in (by_game, by_file)]
    verdicts = [[f["verdict"] for f in r.get("files", [])] for r in reports]
    counts = [r.get("reservedNamesFrom", {}).get("names") for r in reports]
    suite.expect("odd names: the written file gives the set the game gives",
                 status == 0 and names_file.startswith("# rot-check reserved names 1\n") and
                 by_game[0] == by_file[0] == 1 and verdicts[0] == verdicts[1] ==
                 ["offending"] * len(mods) and counts[0] == counts[1],
                 names_file + json.dumps(reports, ensure_ascii=False))
    suite.expect("odd names: each escaped in the file, no raw control byte",
                 "\\x23x\n" in names_file and "a\\nb\n" in names_file and "\r" not in names_file
                 and "\\x20lead\\x20\n" in names_file and "back\\\\\n" in names_file,
                 names_file)


def mods_lists(p, root, suite):
    """--mods -: the list is read or refused; names that name no file are refused alone; raw
    bytes of names never reach the terminal."""
    game = p.installation(root, "mods-game", "--layout", "clean")
    clean = os.path.join(root, "list-clean.h5u")
    write_zip(clean, ["MyMod/x.xdb"])
    bad = os.path.join(root, "list-bad.h5u")
    write_zip(bad, ["UI/x.xdb"])
    base = ["--mods", "--lang", "en", "--game", p.path(game)]
    # A name that holds a line break, listed with -0 (Windows names hold none).
    odd = os.path.join(root, "line break.h5u" if p.wine else "line\nbreak.h5u")
    shutil.copy(bad, odd)
    status, out, error = run_with_input(
        p, base + ["-0", "-"], (p.path(clean) + "\0" + p.path(odd) + "\0").encode("utf-8"))
    suite.expect("-0: names separated by NUL, a line break inside one",
                 status == 1 and out.splitlines()[0::2] ==
                 ["[ OK]  " + p.path(clean), "[!!!]  " + p.path(odd).replace("\n", "\\n")],
                 out + error)
    longest = 98301 if p.wine else 4095
    for name, data, shown in (
            ("a NUL inside a line", b"x\0y.h5u\n", "[???]  x\\x00y.h5u"),
            ("a line longer than any path", b"z" * (longest + 1) + b"\n",
             "[???]  " + "z" * 120 + "…")):
        status, out, error = run_with_input(p, base + ["-"], data + p.path(clean).encode() + b"\n")
        lines = out.splitlines()
        suite.expect(f"--mods -, {name}: that line refused, the next judged, exit 2",
                     status == 2 and lines[0] == shown and lines[2] == "[ OK]  " + p.path(clean)
                     and ("name too long" in lines[1] or "NUL" in lines[1]),
                     f"exit {status}\n{out}{error}")
    if not p.wine:
        status, out, error = run_with_input(p, base + ["-"], None, stdin=None,
                                            preexec_fn=lambda: os.close(0))
        suite.expect("--mods - with standard input closed: the system's text and errno, exit 2",
                     status == 2 and out == "" and
                     error == "rot-check: standard input: Bad file descriptor (errno 9)\n", error)
        folder = os.open(root, os.O_RDONLY)
        try:
            done = subprocess.run([p.rot_check] + base + ["--lang", "en", "--json", "-"], stdin=folder,
                                  capture_output=True)
        finally:
            os.close(folder)
        document = done.stdout.decode()
        suite.expect("--mods - with a folder as standard input: Is a directory, exit 2",
                     done.returncode == 2 and
                     done.stderr == b"rot-check: standard input: It is a folder, not a file\n" and
                     json.loads(document)["result"] == "incomplete" and
                     json.loads(document)["listError"] == "standard input: It is a folder, not a file",
                     document + done.stderr.decode())
    # Names are shown escaped in every text output: a control character and a C1 one, and on
    # Linux a byte that is not UTF-8, in a file name, an entry name and an official name.
    mods = os.path.join(root, "escapes")
    os.makedirs(mods)
    # Windows names hold no control character: there the entry's name alone carries them.
    named = os.path.join(mods, "Esc.h5u" if p.wine else "Esc\x1b[2J\u009b.h5u")
    write_raw_zip(named, [b"UI/\x1b]0;x\x07a.xdb"])
    status, out = p.check(*base, p.path(named))
    shown = p.path(os.path.join(mods, "Esc.h5u" if p.wine else "Esc\\x1b[2J\\u009b.h5u"))
    suite.expect("--mods escapes the names it shows",
                 status == 1 and "\x1b" not in out and "\u009b" not in out and "\x07" not in out
                 and "\\x1b]0;x\\x07a.xdb" in out and "[!!!]  " + shown in out, out)
    if not p.wine:
        raw = os.path.join(os.fsencode(mods), b"Raw\x9b.h5u")
        write_raw_zip(raw.decode("utf-8", "surrogateescape"), [b"Ent\x9bry/a.xdb"])
        folder = os.path.join(root, "raw-official")
        p.demo(folder, "--layout", "clean")
        official = os.path.join(folder, "data", "texts.pak")
        with zipfile.ZipFile(official) as archive:
            kept = [info.filename.encode() for info in archive.infolist()]
        write_raw_zip(official, kept + [b"Ent\x9bry/b.xdb"])
        shutil.copy(raw, os.path.join(os.fsencode(folder), b"UserMODs", b"Raw\x9b.h5u"))
        outputs = {}
        done = subprocess.run([p.rot_check, "--mods", "--game", folder, raw], capture_output=True)
        outputs["--mods"] = done.stdout
        done = subprocess.run([p.rot_check, "-e", folder], capture_output=True)
        outputs["the log with --explain"] = done.stdout
        done = subprocess.run([p.rot_check, "--reserved-names", folder], capture_output=True)
        outputs["--reserved-names"] = done.stdout
        for name, out in outputs.items():
            suite.expect(f"raw 0x9b byte: {name} shows \\x9b, never the byte",
                         b"\x9b" not in out and b"\\x9b" in out, out.decode("utf-8", "replace"))


def folder_forms(p, root, suite):
    """FOLDER written as players write it names the installation: "." inside one of its
    folders, a known folder in another case, the game's executable, and on Windows a quoted
    folder with a trailing backslash, which reaches the program with a quote at its end."""
    folder = p.installation(root, "small", "--layout", "small")
    status, plain = p.check(p.path(folder))
    forms = [(["."], "bin"), (["."], "data"), ([p.sep.join([".", ""])], "UserMODs"),
             ([join(p, folder, "USERMODS")], None), ([join(p, folder, "usermods", "")], None),
             ([join(p, folder, "bin", "H5_Game.exe")], None),
             ([join(p, folder, "data", "..", "maps")], None)]
    if p.wine:
        forms.append(([p.path(folder) + '"'], None))
    for args, current in forms:
        cwd = os.path.join(folder, current) if current else None
        form_status, out = p.run(p.rot_check, args, cwd=cwd)
        suite.expect(f"FOLDER {args[0]} in {current or 'anywhere'}: the installation's log",
                     form_status == status == 1 and out == plain,
                     f"exit {form_status}\n{out}{p.last_error}")

    status, out = p.check(join(p, root, "nowhere", "deeper"))
    suite.expect("missing folder at depth: exit 2", status == 2 and out == "", p.last_error)
    suite.expect("missing folder at depth: no such folder", p.last_error.splitlines() ==
                 [f"rot-check: {join(p, root, 'nowhere', 'deeper')}: Нет такого файла или папки"],
                 p.last_error)


def special_files(p, root, suite):
    """A FIFO, a device and a socket where archives are looked for are no regular files; the
    check reads past them without waiting."""
    folder = os.path.join(root, "special")
    p.demo(folder, "--layout", "clean")
    fifo = os.path.join(folder, "UserMODs", "Pipe.h5u")
    os.mkfifo(fifo)
    device = os.path.join(folder, "data", "Null.pak")
    os.symlink("/dev/null", device)
    sock = os.path.join(folder, "Maps", "Sock.h5m")
    server = socket.socket(socket.AF_UNIX)
    try:
        server.bind(sock)
        status, out = p.check("--json", p.path(folder))
    finally:
        server.close()
    report = json.loads(out) if out.startswith("{") else {}
    reasons = {v["path"]: json.dumps(v["reason"], ensure_ascii=False)
               for v in report.get("verdicts", [])}
    for path in (fifo, device, sock):
        reason = reasons.get(path, "")
        suite.expect(f"{os.path.basename(path)}: not a regular file, in the log's language",
                     "Это не обычный файл" in reason and "Permission denied" not in reason,
                     f"{reason}\n{out}")


def deep_current_folder(p, root, suite):
    """A current folder nested deeper than a path can name: said once, exit 2."""
    here = os.getcwd()
    os.chdir(root)
    try:
        for _ in range(24):
            os.mkdir("d" * 200)
            os.chdir("d" * 200)
        for args in (["."], ["bin"]):
            status, out = p.check(*args)
            suite.expect(f"deep current folder, FOLDER {args[0]}: one line, exit 2",
                         status == 2 and out == "" and
                         p.last_error ==
                         f"rot-check: {args[0]}: Слишком длинное имя файла или путь\n",
                         f"exit {status}\n{out}{p.last_error}")
    finally:
        os.chdir(here)


def write_failure(p, root, suite):
    folder = p.path(p.installation(root, "small", "--layout", "small"))
    for args in ([folder], ["--json", folder], ["--help"]):
        with open("/dev/full", "wb") as full:
            status, _ = p.check_to(full, *args)
        suite.expect(f"write to a full disk {args[0]}: message and exit 2",
                     status == 2 and p.last_error.splitlines() == [
                         "rot-check: не удалось записать вывод: На диске нет места"],
                     f"exit {status}\n{p.last_error}")
    if not p.wine:
        status, _ = p.run(p.rot_check, ["--lang", "en", "--version"],
                          preexec_fn=lambda: os.close(1))
        suite.expect("closed standard output: the system's text and errno",
                     status == 2 and
                     p.last_error == "rot-check: write error: Bad file descriptor (errno 9)\n",
                     f"exit {status}\n{p.last_error}")


def usage(p, root, suite):
    for option in ("--help", "-h"):
        status, out = p.check("--lang", "en", option)
        suite.expect(option, status == 0 and out.startswith("usage: rot-check") and
                     "[!!!]  offending" in out and "[???]  questionable" in out and
                     "[ OK]  with --mods" in out and
                     "--explain" in out and "--lang ru|en" in out,
                     f"exit {status}\n{out}\n{p.last_error}")
        status, out = p.check(option)
        suite.expect(f"{option} in Russian by default, as the log",
                     status == 0 and out.startswith("вызов: rot-check") and
                     "[!!!]  мешает" in out and "[ OK]  только у --mods" in out,
                     f"exit {status}\n{out}\n{p.last_error}")
    for option in ("--version", "-V"):
        status, out = p.check(option)
        suite.expect(option, status == 0 and out.strip() == "rot-check 1.0", out)
    try_help = "Try 'rot-check --help'."
    for args, message in (
            (["--frobnicate", p.path(root)], "rot-check: unknown option '--frobnicate'"),
            ([p.path(root), p.path(root)], "rot-check: only one FOLDER may be given"),
            ([""], "rot-check: FOLDER is empty"),
            (["--lang", "de", p.path(root)], "rot-check: --lang takes ru or en, not 'de'"),
            (["--mods", "--list", "x"], "rot-check: --mods and --list exclude each other"),
            (["--mods", "-e", "x"], "rot-check: --explain does not go with --mods"),
            (["--reserved-names", "-e"], "rot-check: --explain does not go with --reserved-names"),
            (["--restore", "-n"], "rot-check: --dry-run does not go with --restore"),
            (["-n"], "rot-check: --dry-run goes with --set-aside"),
            (["--mods", "-0", "x"],
             "rot-check: -0 splits the names '-' reads; give '-' among the FILEs"),
            (["--frobnicate\x1b[2J\x9b"],
             "rot-check: unknown option '--frobnicate\\x1b[2J\\u009b'")):
        args = ["--lang", "en"] + args
        status, out = p.check(*args)
        suite.expect(f"usage error {message}: two lines on stderr, exit 2",
                     status == 2 and out == "" and
                     p.last_error.splitlines() == [message, try_help],
                     f"exit {status}\n{p.last_error}")
    for args, message in ((["-x"], "unknown option '-x'"),
                          (["--reserved-names"], "--json does not go with --reserved-names"),
                          (["--list"], "--json does not go with --list")):
        status, out = p.check("--lang", "en", "--json", *args)
        document = json.loads(out) if out.startswith("{") else {}
        suite.expect(f"usage error with --json {args}: a JSON error document",
                     status == 2 and document.get("error") ==
                     {"kind": "usage", "message": message} and
                     document.get("result") == "error", out)
    status, out = p.check("--frobnicate")
    suite.expect("usage error in Russian by default, as the log",
                 status == 2 and p.last_error.splitlines() ==
                 ["rot-check: неизвестный параметр «--frobnicate»", "Подробнее: rot-check --help"],
                 p.last_error)
    # No registry entry names an installation here; on Linux the search finds no Wine prefix or
    # Steam library in an empty home folder.
    env = None
    if not p.wine:
        env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
        env["HOME"] = os.path.join(root, "empty-home")
        os.makedirs(env["HOME"], exist_ok=True)
    status, _ = p.run(p.rot_check, [], env=env)
    error = p.last_error.splitlines()
    suite.expect("no folder and none found: where it looked, in Russian, exit 2",
                 status == 2 and error[:2] == [
                     "rot-check: FOLDER не указана, и ни одной установки игры не нашлось.",
                     "Искали здесь:"] and
                 error[-1] == "Укажите папку установки: rot-check FOLDER",
                 f"exit {status}\n{p.last_error}")
    for language, message in (("ru", "установка игры не найдена"), ("en", "no installation found")):
        status, out = p.run(p.rot_check, ["--json", "--lang", language], env=env)
        document = json.loads(out) if out.startswith("{") else {}
        suite.expect(f"--json --lang {language} and none found: the error in that language",
                     status == 2 and document.get("error") == {"kind": "folder",
                                                               "message": message}, out)
    status, _ = p.run(p.rot_check, ["--mods", "--lang", "en", "x.h5u"], env=env)
    suite.expect("--mods and none found: only its own hint, to --game and --names-from",
                 status == 2 and p.last_error.splitlines() == ["rot-check: name the game with "
                 "--game FOLDER or a names file with --names-from LIST"], p.last_error)
    for language, head, where in (
            ("ru", ["rot-check: ни одной установки игры не нашлось.", "Искали здесь:"],
             "$WINEPREFIX: не задана" if not p.wine else
             "Paths\\H5_Game.exe: в реестре нет записи об игре"),
            ("en", ["rot-check: no installation of the game was found.", "Looked in:"],
             "$WINEPREFIX: not set" if not p.wine else
             "Paths\\H5_Game.exe: no registry entry for the game")):
        status, out = p.run(p.rot_check, ["--list", "--lang", language], env=env)
        error = p.last_error.splitlines()
        suite.expect(f"--list --lang {language} and none found: where it looked, exit 1",
                     status == 1 and out == "" and error[:2] == head and
                     any(line.endswith(where) for line in error[2:]),
                     f"exit {status}\n{p.last_error}")


def same_verdicts(p, linux_rot_check, root, suite):
    folder = p.installation(root, "mixed")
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
            "offending": sorted(strip(path) for path in report["offendingArchives"]),
            "closing": [(strip(e["path"]), e["code"]) for e in report["closingList"]]}

    for name, change, expect in [
            ("other cases", other_cases,
             lambda r: r["result"] == "failure" and r["offending"] == ["/data/mod.pak"]),
            ("two names in one case", twins,
             lambda r: r["offending"] == ["/data/mod.pak", "/usermods/extra.h5u"]),
            # No official archive is found, so the check cannot vouch for the mods and fails.
            ("a file where the data folder is", data_file,
             lambda r: r["result"] == "failure" and r["offending"] == [] and
             r["closing"] == [("/data/", "noOfficial")] and
             r["verdicts"] and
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
    add_group_options(parser)
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    groups = [gate_lines, small_installation, clean_installation, zip64_official_archive,
              json_report, names_outside_code_page, gate_reasons, verdict_reasons, english_log,
              mend, folder_forms, unusable_folders, damaged_and_hidden, damaged_rot_files,
              unlistable_folder_Linux, json_name_not_utf8_Linux, mods_before_installing,
              names_files, mods_lists]
    if not p.wine:
        groups += [special_files, deep_current_folder]
    groups += [write_failure, usage]
    if args.linux_rot_check:
        groups.append(("same-verdicts", lambda p, root, suite:
                       same_verdicts(p, args.linux_rot_check, root, suite)))
    if args.linux_rot_check or not args.wine:
        groups.append(("case-trees", lambda p, root, suite:
                       case_trees(p, args.linux_rot_check or args.rot_check, root, suite)))
    chosen = chosen_groups(args, groups)
    if chosen is None:
        return 0
    suite = Suite()
    with tempfile.TemporaryDirectory() as root:
        for group in chosen:
            group(p, root, suite)
    return suite.finish()

if __name__ == "__main__":
    sys.exit(main())
