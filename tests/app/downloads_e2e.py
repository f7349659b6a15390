#!/usr/bin/env python3
"""rot-check on what players really have: archives made by real tools with names the game may
read otherwise, archives of other formats, archives cut short, and the JSON a script acts on."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite, add_group_options, chosen_groups  # noqa: E402
from rot_check_e2e import Programs, join, SUCCESS_LINE  # noqa: E402

UNREAD_LINE_EN = (" Archives that could not be read: 1 — the check could not judge them "
                  "(see [???] above).")


def write_zip(path, names):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in names:
            archive.writestr(zipfile.ZipInfo(name), b"" if name.endswith("/") else b"x")


def mods_verdicts(p, game, files):
    status, out = p.check("--mods", "--json", "--lang", "en", "--game", p.path(game), *files)
    return status, json.loads(out), out


def odd_names(p, root, suite):
    """Entry names the game may read as another path never let an archive be clean."""
    game = p.installation(root, "game", "--layout", "clean")
    mods = os.path.join(root, "odd")
    os.makedirs(mods)
    odd = ["./Text/a.txt", "/Text/a.txt", "MyMod/../Text/a.txt", "Text /a.txt"]
    files = []
    for i, name in enumerate(odd):
        path = os.path.join(mods, f"odd{i}.h5u")
        write_zip(path, ["MyMod/x.xdb", name])
        files.append(join(p, mods, f"odd{i}.h5u"))
    status, report, out = mods_verdicts(p, game, files)
    suite.expect("odd entry names: each file not judged, named in its reason, exit 2",
                 status == 2 and report["result"] == "incomplete" and
                 [f["reason"]["code"] for f in report["files"]] == ["oddEntry"] * len(odd) and
                 [f["reason"]["entry"] for f in report["files"]] == odd and
                 all(f["verdict"] == "questionable" for f in report["files"]) and
                 all("another path" in f["reason"]["text"] for f in report["files"]), out)

    folder_entry = os.path.join(mods, "folder-entry.h5u")
    write_zip(folder_entry, ["MyMod/x.xdb", "Text/"])
    status, report, out = mods_verdicts(p, game, [join(p, mods, "folder-entry.h5u")])
    reason = report["files"][0]["reason"]
    suite.expect("an empty folder entry under a reserved name is told in a clean file's reason",
                 status == 0 and report["files"][0]["verdict"] == "clean" and
                 reason["reservedFolderEntry"] == "Text/" and
                 'the empty folder entry "Text/"' in reason["text"], out)


def other_formats(p, root, suite):
    """A mod packed by 7-Zip or RAR is told to be unpacked, never called clean."""
    game = p.installation(root, "game", "--layout", "clean")
    mods = os.path.join(root, "formats")
    os.makedirs(mods)
    names = []
    if shutil.which("7z"):
        inner = os.path.join(mods, "SuperMod.h5u")
        write_zip(inner, ["GameMechanics/x.xdb"])
        subprocess.run(["7z", "a", "-bd", os.path.join(mods, "SuperMod_v2.7z"), inner],
                       check=True, capture_output=True)
        os.remove(inner)
    else:
        suite.skip("a download made by 7-Zip", "7z is not installed; its signature stands in")
        with open(os.path.join(mods, "SuperMod_v2.7z"), "wb") as file:
            file.write(b"7z\xbc\xaf\x27\x1c\x00\x04" + bytes(64))
    names.append("SuperMod_v2.7z")
    with open(os.path.join(mods, "SuperMod_v2.rar"), "wb") as file:
        file.write(b"Rar!\x1a\x07\x01\x00" + bytes(64))
    names.append("SuperMod_v2.rar")
    status, report, out = mods_verdicts(p, game, [join(p, mods, n) for n in names])
    suite.expect("7-Zip and RAR downloads: unpack and check what is inside, exit 2",
                 status == 2 and
                 [(f["reason"]["code"], f["reason"]["format"]) for f in report["files"]] ==
                 [("otherFormat", "7-Zip"), ("otherFormat", "RAR")] and
                 all("unpack it and check the .h5u or .pak" in f["reason"]["text"]
                     for f in report["files"]), out)


def check_closing(p, root, suite):
    """What a passing check could not read is counted after its success line; the JSON lists a
    tool acts on name only mods' archives."""
    game = os.path.join(root, "cut-game")
    p.demo(game, "--layout", "clean")
    with zipfile.ZipFile(os.path.join(game, "UserMODs", "Whole.h5u"), "w") as archive:
        for i in range(3):
            archive.writestr(f"MyMod/{i}.xdb", b"x")
    with open(os.path.join(game, "UserMODs", "Whole.h5u"), "rb") as file:
        data = file.read()
    with open(os.path.join(game, "UserMODs", "Half.h5u"), "wb") as file:
        file.write(data[:len(data) // 2])
    status, out = p.check("--lang", "en", "--explain", p.path(game))
    lines = out.splitlines()
    suite.expect("a passing check counts the archives it could not read, and names them",
                 status == 0 and SUCCESS_LINE not in lines and
                 lines[-2] == UNREAD_LINE_EN and
                 lines[-1].strip() == "not read: " + join(p, game, "UserMODs", "Half.h5u"), out)
    status, out = p.check("--json", p.path(game))
    report = json.loads(out)
    suite.expect("JSON counts the archives that could not be read",
                 status == 0 and report["unreadArchives"] == {
                     "count": 1, "paths": [join(p, game, "UserMODs", "Half.h5u")]}, out)

    with open(os.path.join(game, "data", "texts.pak"), "r+b") as file:
        file.truncate(100)
    status, out = p.check("--json", p.path(game))
    report = json.loads(out)
    suite.expect("a damaged official archive is listed to repair, never among the offending",
                 status == 1 and report["offendingArchives"] == [] and
                 [(e["path"], e["code"]) for e in report["gameFilesToRepair"]] ==
                 [(join(p, game, "data", "texts.pak"), "damagedOfficial")], out)


MARK = " \u25b8 "


def write_download(path, members, method=zipfile.ZIP_DEFLATED):
    """A .zip as a mod's release holds it: members maps each name to its bytes."""
    with zipfile.ZipFile(path, "w", method) as archive:
        for name, data in members.items():
            archive.writestr(name, data)


def zip_bytes(members, method=zipfile.ZIP_DEFLATED):
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as archive:
        for name, data in members.items():
            archive.writestr(name, data)
    return buffer.getvalue()


def downloads(p, root, suite):
    """A mod still in its downloaded .zip is judged by the game archives inside it."""
    game = p.installation(root, "game", "--layout", "clean")
    mods = os.path.join(root, "downloads")
    os.makedirs(mods)
    offending = zip_bytes({"GameMechanics/Spell/x.xdb": b"x" * 1000})
    clean = zip_bytes({"SuperMod/x.xdb": b"y" * 1000})
    write_download(os.path.join(mods, "SuperMod_v2.zip"),
                   {"SuperMod/readme.txt": b"read me", "SuperMod/SuperMod.h5u": offending})
    download = join(p, mods, "SuperMod_v2.zip")
    status, out = p.check("--mods", "--lang", "en", "--game", p.path(game), download)
    lines = out.splitlines()
    suite.expect("a download holding an offending .h5u offends, with a line for the .h5u",
                 status == 1 and lines[0] == "[!!!]  " + download and
                 lines[2] == "[!!!]  " + download + MARK + "SuperMod/SuperMod.h5u" and
                 '"SuperMod/SuperMod.h5u"' in lines[1] and "GameMechanics" in lines[3], out)

    status, out = p.run(p.rot_check, ["--mods", "--game", p.path(game), "SuperMod_v2.zip"],
                        cwd=mods)
    suite.expect("a download named as the player gave it, and so are the archives inside",
                 out.splitlines()[0::2] == ["[!!!]  SuperMod_v2.zip",
                                            "[!!!]  SuperMod_v2.zip" + MARK +
                                            "SuperMod/SuperMod.h5u"], out)

    # One stored, one deflated, the way zip -0 and zip write them.
    with zipfile.ZipFile(os.path.join(mods, "Clean_v1.zip"), "w") as archive:
        archive.writestr(zipfile.ZipInfo("Clean/Stored.h5u"), clean)
        archive.writestr("Clean/Deflated.H5U", clean, zipfile.ZIP_DEFLATED)
    status, report, out = mods_verdicts(p, game, [join(p, mods, "Clean_v1.zip")])
    inside = report["files"][0].get("inside", [])
    suite.expect("a download whose game archives are clean is clean, each named inside it",
                 status == 0 and report["files"][0]["verdict"] == "clean" and
                 report["files"][0]["reason"]["code"] == "insideClean" and
                 [i["verdict"] for i in inside] == ["clean", "clean"] and
                 inside[1]["path"] == join(p, mods, "Clean_v1.zip") + MARK + "Clean/Deflated.H5U",
                 out)

    write_download(os.path.join(mods, "Nested.zip"),
                   {"Inner.zip": zip_bytes({"Mod/Mod.pak": offending})})
    status, out = p.check("--mods", "--game", p.path(game), join(p, mods, "Nested.zip"))
    suite.expect("a download inside a download is looked into",
                 status == 1 and MARK + "Inner.zip" + MARK + "Mod/Mod.pak" in out, out)

    # A stream that inflates a thousandfold and more is never followed.
    write_download(os.path.join(mods, "Bomb.zip"), {"Bomb.h5u": bytes(64 * 1024 * 1024)})
    status, report, out = mods_verdicts(p, game, [join(p, mods, "Bomb.zip")])
    suite.expect("an inner archive that inflates past the ratio could not be judged, exit 2",
                 status == 2 and report["files"][0]["inside"][0]["reason"]["code"] ==
                 "cannotRead" and report["files"][0]["verdict"] == "questionable", out)

    if shutil.which("zip"):
        work = os.path.join(root, "info-zip")
        os.makedirs(os.path.join(work, "Mod", "GameMechanics"))
        with open(os.path.join(work, "Mod", "GameMechanics", "x.xdb"), "wb") as file:
            file.write(b"z" * 5000)
        subprocess.run(["zip", "-qr", "-fz", "../Mod.h5u", "."], cwd=os.path.join(work, "Mod"),
                       check=True)
        subprocess.run(["zip", "-q", "Release.zip", "Mod.h5u"], cwd=work, check=True)
        status, out = p.check("--mods", "--game", p.path(game), join(p, work, "Release.zip"))
        suite.expect("Info-ZIP: a Zip64 .h5u inside a .zip is judged",
                     status == 1 and out.count("[!!!]") == 2, out)
    else:
        suite.skip("Info-ZIP downloads", "zip is not installed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rot_check")
    parser.add_argument("make_demo")
    parser.add_argument("--wine")
    add_group_options(parser)
    args = parser.parse_args()
    p = Programs(args.rot_check, args.make_demo, args.wine)
    chosen = chosen_groups(args, [odd_names, other_formats, check_closing, downloads])
    if chosen is None:
        return 0
    suite = Suite()
    with tempfile.TemporaryDirectory() as root:
        for group in chosen:
            group(p, root, suite)
    return suite.finish()

if __name__ == "__main__":
    sys.exit(main())
