#!/usr/bin/env python3
"""zipdir lists exactly the names `unzip -Z1` lists, in the same order, for archives made by
Info-ZIP zip and by Python's zipfile, Zip64 ones among them.

usage: zipdir_differential.py ZIPDIR [WINE_RUNNER]
With WINE_RUNNER, ZIPDIR is a Windows program run through it, and paths are given on drive Z:.
zipdir prints UTF-8; the Windows build reads these names (none made on MS-DOS) in the ANSI code
page, 1251 under the runner's locale, so the names unzip lists are converted from it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402


def make_tree(root):
    files = {
        "readme.txt": b"hello",
        "GameMechanics/RefTables/Skills.xdb": b"<xdb/>",
        "Text/Game/Heroes/name.txt": b"name",
        "UI/with space/icon.dds": b"dds",
        "Maps/deep/er/est/map.xdb": b"map",
        "Текстуры/файл.txt": "кириллица".encode(),
    }
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    os.makedirs(os.path.join(root, "Empty/Folder"), exist_ok=True)


def info_zip_archives(work, tree):
    made = []
    for name, options in [("recursive.zip", ["-r"]), ("stored.zip", ["-r", "-0"]),
                          ("nodirs.zip", ["-r", "-D"]), ("junked.zip", ["-r", "-j"])]:
        target = os.path.join(work, name)
        subprocess.run(["zip", "-q", *options, target, "."], cwd=tree, check=True)
        made.append(target)
    # -fz writes Zip64 records even for a small archive, leaving markers in the end record.
    forced = os.path.join(work, "forced-zip64.zip")
    subprocess.run(["zip", "-q", "-r", "-fz", forced, "."], cwd=tree, check=True)
    made.append(forced)
    commented = os.path.join(work, "commented.zip")
    shutil.copy(made[0], commented)
    subprocess.run(["zip", "-q", "-z", commented], input=b"an archive comment\n", check=True)
    made.append(commented)
    return made


def python_archives(work):
    made = []
    target = os.path.join(work, "python.zip")
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
        for i in range(300):
            archive.writestr(f"Folder{i % 7}/entry-{i:04}.xdb", b"x" * (i % 13))
        archive.writestr("Folder0/", b"")
        archive.writestr("Кириллица/имя.txt", b"text")
        archive.writestr("same.txt", b"1")
        archive.comment = b"python comment"
    made.append(target)
    target = os.path.join(work, "python-stored.zip")
    with zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as archive:
        for name in ["z.txt", "a.txt", "m/n/o.txt", "UPPER/Case.TXT"]:
            archive.writestr(name, name.encode())
    made.append(target)
    # Past 65,535 entries zipfile writes a Zip64 end record and locator.
    target = os.path.join(work, "python-zip64.zip")
    with zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as archive:
        for i in range(70000):
            archive.writestr(zipfile.ZipInfo(f"Group{i % 50}/entry-{i:05}.xdb"), b"")
    made.append(target)
    return made


def listed_by_unzip(archive):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    out = subprocess.run(["unzip", "-Z1", archive], capture_output=True, env=env, check=True)
    return out.stdout.split(b"\n")[:-1]


def ansi_to_utf8(name):
    """name read in code page 1251 as Windows reads it: a byte the code page leaves undefined
    (0x98) stands for the code point of the same number."""
    return name.decode("cp1251", "surrogateescape").replace("\udc98", "\x98").encode("utf-8")


def listed_by_zipdir(zipdir, wine, archive):
    if wine:
        command = [wine, zipdir, "Z:" + archive.replace("/", "\\")]
    else:
        command = [zipdir, archive]
    out = subprocess.run(command, capture_output=True)
    lines = out.stdout.replace(b"\r\n", b"\n").split(b"\n")[:-1]
    return out.returncode, lines


def main():
    zipdir = sys.argv[1]
    wine = sys.argv[2] if len(sys.argv) > 2 else None
    suite = Suite()
    with tempfile.TemporaryDirectory() as work:
        tree = os.path.join(work, "tree")
        make_tree(tree)
        written = python_archives(work)
        for archive in info_zip_archives(work, tree) + written:
            expected = listed_by_unzip(archive)
            if wine:
                expected = [ansi_to_utf8(name) for name in expected]
            status, lines = listed_by_zipdir(zipdir, wine, archive)
            want = expected + [b"OK %d" % len(expected)]
            differences = [f"  only {'unzip ' if line in want else 'zipdir'}: {line!r}"
                           for line in sorted(set(want) ^ set(lines))]
            suite.expect(f"{os.path.basename(archive)} (exit {status})",
                         status == 0 and lines == want, "\n".join(differences))
        # An archive named from the folder it is in, as a player names it.
        archive = written[0]
        command = ([wine] if wine else []) + [zipdir, os.path.basename(archive)]
        out = subprocess.run(command, capture_output=True, cwd=os.path.dirname(archive))
        suite.expect("a relative path is read as from the current folder",
                     out.returncode == 0 and out.stdout.replace(b"\r\n", b"\n").split(b"\n")[:-1]
                     == listed_by_zipdir(zipdir, wine, archive)[1], out.stdout + out.stderr)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
