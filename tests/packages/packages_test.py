#!/usr/bin/env python3
"""The release files in dist/, each unpacked and run where a player runs it: the .deb installed
into a temporary root, the tarball unpacked, the zip's programs under Wine. The programs must
give what the tested builds give on the same demo installation.

usage: packages_test.py LINUX_BUILD WINDOWS_BUILD
  LINUX_BUILD    a tested Linux build tree (its rot-check, make-demo)
  WINDOWS_BUILD  a tested Windows build tree (its Wine wrappers, make-demo.exe, exe-resources.exe)
"""
import gzip
import hashlib
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from check_suite import Suite  # noqa: E402
from wine_start import run_started  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "app"))
from manual_page_options import help_options  # noqa: E402

DIST = os.path.join(ROOT, "dist")
E2E = os.path.join(ROOT, "tests", "app", "rot_check_e2e.py")
README_TXT = os.path.join(ROOT, "docs", "README.txt")
MANUAL_SOURCE = os.path.join(ROOT, "docs", "rot-check.1.scd")
DEB_COPYRIGHT = "/usr/share/doc/rot-check/copyright"
EXE_CHECKS = os.path.join(ROOT, "tests", "gui", "exe_checks.py")
# Beside the options --help lists, what the manual page must name.
NAMED = ["EXIT STATUS", "[!!!]", "[???]", "[ OK]", "WINEPREFIX"]
# The actions whose exit status the documents give, beside the check's.
ACTIONS = ["--mods", "--play", "--set-aside", "--restore", "--reserved-names", "--list"]
# What the descriptions say of writing: the check reads, the remedy alone moves files.
NEVER_WRITES = "never writes"
LINUX_LIBRARIES = {"libc.so.6", "libgcc_s.so.1", "ld-linux-x86-64.so.2", "libz.so.1"}


def run(command, **options):
    return subprocess.run(command, capture_output=True, timeout=600, **options)


def cmake_value(name):
    """A value of CMakeLists.txt as the packages' build tree holds it."""
    with open(os.path.join(ROOT, "build", "package", "linux", "CMakeCache.txt")) as cache:
        found = re.search(rf"^{name}:[A-Z]+=(.+)$", cache.read(), re.M)
    return found.group(1) if found else None


def project_version():
    return cmake_value("CMAKE_PROJECT_VERSION")


def licence_files(readme_text):
    """The licence files README.txt sends a reader to: bare names (beside it) and full paths."""
    names = {name.rstrip(".") for name in re.findall(r"\bLICEN[CS]E[\w.]*", readme_text)}
    paths = {path.rstrip(".,;)") for path in re.findall(r"/usr/share/doc/\S+", readme_text)}
    return names, paths


def expect_licence_beside(suite, what, folder):
    """Every licence file README.txt names in folder is there, beside README.txt."""
    with open(os.path.join(folder, "README.txt"), encoding="utf-8-sig") as readme:
        names, _ = licence_files(readme.read())
    missing = [name for name in sorted(names) if not os.path.isfile(os.path.join(folder, name))]
    suite.expect(f"{what}: the licence file README.txt names is beside it",
                 names and not missing, f"named {sorted(names)}, missing {missing}")


def expect_readme_tells_the_remedy(suite, what, readme_path):
    """README.txt tells, in both languages, how to set archives aside and back, that the check
    only reads, and how to check a mod before installing it."""
    with open(readme_path, encoding="utf-8-sig") as readme:
        text = readme.read()
    wanted = ("--set-aside", "--restore", "--mods", "Убрать мешающие архивы…",
              "Вернуть убранные архивы…", "только читает", "only reads", "отменить", "undone",
              "Проверить мод до установки", "Checking a mod before installing it")
    missing = [words for words in wanted if words not in text]
    suite.expect(f"{what}: README.txt names the remedy, --mods, and that the check only reads",
                 not missing, f"missing {missing}")
    for heading in ("Коды завершения rot-check", "rot-check's exit status"):
        unnamed = [action for action in ACTIONS if action not in section(text, heading)]
        suite.expect(f"{what}: README.txt's \"{heading}\" names every action's exit status",
                     not unnamed, f"missing {unnamed}")
    for heading in ("Проверить мод до установки", "Checking a mod before installing it"):
        suite.expect(f"{what}: README.txt's \"{heading}\" gives [ OK] for --mods and the drop",
                     section(text, heading).count("[ OK]") >= 2, section(text, heading))


def section(text, heading):
    """The text under heading, up to the next heading: a line underlined with dashes in
    README.txt, a line in capitals in a manual page as man shows it."""
    start = text.find(heading + "\n")
    if start < 0:
        return ""
    rest = text[start + len(heading) + 1:]
    following = re.search(r"^[^\n]+\n-{3,}$|^[A-Z][A-Z ]+$", rest, re.M)
    return rest[:following.start()] if following else rest


def readme_md(suite):
    """README.md: [ OK] for --mods and a drop, the remedy, and every action's exit status."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    table = text[text.find("Every exit status, by action"):]
    table = table[: table.find("\n\n", table.find("|"))]
    unnamed = [action for action in ACTIONS if f"`{action}`" not in table]
    suite.expect("README.md: one table gives every action's exit status", not unnamed,
                 f"missing {unnamed}\n{table}")
    dropped = text[text.find("Archives dragged from Explorer"):][:400]
    suite.expect("README.md: --mods and a drop give [ OK] too",
                 "`[ OK]` it was read whole" in text and "[ OK]" in dropped, dropped)
    suite.expect("README.md: the check only reads, the remedy alone moves files",
                 "never writes" not in text and "only the remedy moves files" in text)


def example_lines():
    """The commands of the manual page's EXAMPLES, as its source writes them."""
    with open(MANUAL_SOURCE) as source:
        text = source.read()
    section = text[text.index("# EXAMPLES"):]
    section = section[: section.index("\n# ", 1)]
    blocks = re.findall(r"^```\n(.*?)^```$", section, re.M | re.S)
    return [line.strip() for block in blocks for line in block.splitlines() if line.strip()]


def stated_glibc(path):
    with open(path, encoding="utf-8-sig") as text:
        found = re.findall(r"glibc (\d+\.\d+)\s+or\s+later", text.read())
    return found[0] if found else None


def as_tuple(version):
    return tuple(int(part) for part in version.split("."))


def checksums(suite, names):
    listed = {}
    with open(os.path.join(DIST, "SHA256SUMS")) as sums:
        for line in sums:
            digest, name = line.split()
            listed[name] = digest
    suite.expect("SHA256SUMS lists the three packages", sorted(listed) == sorted(names),
                 str(listed))
    for name in names:
        with open(os.path.join(DIST, name), "rb") as package:
            digest = hashlib.sha256(package.read()).hexdigest()
        suite.expect(f"checksum of {name}", listed.get(name) == digest)


def same_demo_check(suite, what, rot_check, reference, make_demo, work):
    """rot-check --version, and a check of the demo installation giving the tested build's log."""
    version = run([rot_check, "--version"])
    suite.expect(f"{what}: --version", version.returncode == 0 and
                 version.stdout.decode() == f"rot-check {project_version()}\n",
                 version.stdout.decode() + version.stderr.decode())
    demo = os.path.join(work, "HoMM5")
    if not os.path.isdir(demo):
        run([make_demo, demo], check=True)
    packaged = run([rot_check, demo])
    tested = run([reference, demo])
    suite.expect(f"{what}: checks the demo installation as the tested build does",
                 packaged.returncode == tested.returncode and packaged.stdout == tested.stdout
                 and b"[!!!]" in packaged.stdout,
                 f"exit {packaged.returncode}\n{packaged.stdout.decode()}{packaged.stderr.decode()}")


def linux_binary(suite, what, binary):
    needed = set(re.findall(r"\(NEEDED\).*\[(.+)\]", run(["readelf", "-d", binary]).stdout.decode()))
    suite.expect(f"{what}: links only glibc, libgcc_s and zlib", needed and needed <= LINUX_LIBRARIES,
                 str(sorted(needed)))
    symbols = run(["objdump", "-T", binary]).stdout.decode()
    newest = max((as_tuple(v) for v in re.findall(r"GLIBC_(\d+(?:\.\d+)+)", symbols)), default=())
    stated = stated_glibc(README_TXT)
    suite.expect(f"{what}: needs no glibc newer than README.txt states ({stated})",
                 stated and newest <= as_tuple(stated), f"needs {newest}")


def manual_page(suite, what, page, rot_check):
    shown = run(["man", "--warnings", "-l", page],
                env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat"))
    text = shown.stdout.decode()
    suite.expect(f"{what}: man -l reads the manual page without a warning",
                 shown.returncode == 0 and not shown.stderr and text.startswith("rot-check(1)"),
                 shown.stderr.decode() + text[:300])
    # Each option as the page's OPTIONS shows it: with its short name before it.
    options = [f"-{short}, --{name}" if short else f"--{name}"
               for name, short in sorted(help_options(rot_check))]
    missing = [name for name in options + NAMED if name not in text]
    suite.expect(f"{what}: the manual page names every option --help lists, the marks and the "
                 "exit status", len(options) > 10 and not missing, f"missing {missing}")
    suite.expect(f"{what}: the manual page carries the version",
                 f"rot-check {project_version()}" in text)
    description = re.sub(r"\s+", " ", section(text, "DESCRIPTION")).replace("- ", "-")
    suite.expect(f"{what}: the manual page's DESCRIPTION says the check reads and only the "
                 "remedy moves files",
                 NEVER_WRITES not in description and "The check only reads" in description and
                 "only the remedy moves files: --set-aside and --restore" in description,
                 description)
    exit_status = re.sub(r"\s+", " ", section(text, "EXIT STATUS")).replace("- ", "-")
    unnamed = [action for action in ACTIONS if action not in exit_status]
    suite.expect(f"{what}: the manual page's EXIT STATUS names every action", not unnamed,
                 f"missing {unnamed}\n{exit_status}")
    # Each command on a line of its own, neither run together nor broken.
    shown_examples = text[text.find("\nEXAMPLES\n"):]
    shown_examples = re.split(r"\n(?=[A-Z])", shown_examples[1:])[0]
    shown_lines = [line.strip() for line in shown_examples.splitlines()]
    examples = example_lines()
    unfilled = [line for line in examples if line not in shown_lines]
    suite.expect(f"{what}: the manual page's EXAMPLES come out line for line, unfilled",
                 len(examples) >= 5 and not unfilled,
                 f"{len(examples)} in the source; not shown as they are: {unfilled}\n"
                 + shown_examples)
    long_lines = [line for line in shown_examples.splitlines() if len(line) > 80]
    suite.expect(f"{what}: the manual page's EXAMPLES fit 80 columns", not long_lines,
                 str(long_lines))


def debian_package(suite, deb, linux_build, work):
    fields = {field: run(["dpkg-deb", "-f", deb, field]).stdout.decode().strip()
              for field in ("Package", "Version", "Architecture", "Depends", "Recommends",
                            "Maintainer", "Homepage", "Description")}
    suite.expect("deb: name, version and architecture",
                 (fields["Package"], fields["Version"], fields["Architecture"]) ==
                 ("rot-check", project_version(), "amd64"), str(fields))
    suite.expect("deb: Depends names glibc, libgcc_s and zlib, as linked",
                 re.fullmatch(r"libc6 \(>= [\d.]+\), libgcc-s1 \(>= [\d.]+\), "
                              r"zlib1g \(>= [\d.:]+\)", fields["Depends"])
                 is not None, fields["Depends"])
    suite.expect("deb: Recommends a notifier for a failed --play",
                 fields["Recommends"] == "libnotify-bin | zenity | kdialog", fields["Recommends"])
    description = re.sub(r"\s+", " ", fields["Description"])
    suite.expect("deb: the description says the check reads and only the remedy moves files",
                 NEVER_WRITES not in description and "The check only reads" in description and
                 "only the remedy moves files" in description and "--set-aside" in description,
                 fields["Description"])
    control = run(["dpkg-deb", "-f", deb]).stdout.decode()
    placeholders = re.findall(
        r"@[A-Z_]+@|example\.(?:org|com|net)\b|placeholder|\bTODO\b|\bFIXME\b", control, re.I)
    suite.expect("deb: the control file keeps no placeholder", not placeholders,
                 str(placeholders))
    maintainer = cmake_value("ROT_MAINTAINER")
    suite.expect("deb: Maintainer is CMakeLists.txt's ROT_MAINTAINER, a name and an address",
                 fields["Maintainer"] == maintainer and
                 re.fullmatch(r"[^<>@]*\w[^<>@]* <[^<>@\s]+@[^<>@\s]+\.[^<>@\s.]+>",
                              fields["Maintainer"]) is not None,
                 f"{fields['Maintainer']!r}, CMake: {maintainer!r}")
    homepage = cmake_value("CMAKE_PROJECT_HOMEPAGE_URL")
    suite.expect("deb: Homepage is CMakeLists.txt's HOMEPAGE_URL, an https address",
                 fields["Homepage"] == homepage and
                 re.fullmatch(r"https://[\w-]+(\.[\w-]+)+(/\S*)?", fields["Homepage"])
                 is not None, f"{fields['Homepage']!r}, CMake: {homepage!r}")
    summary = cmake_value("CMAKE_PROJECT_DESCRIPTION")
    suite.expect("deb: the summary is CMakeLists.txt's DESCRIPTION",
                 summary and fields["Description"].splitlines()[0] == summary,
                 f"{fields['Description'].splitlines()[:1]}, CMake: {summary!r}")
    lint = run(["lintian", "--fail-on", "error,warning,info,pedantic", "--display-info",
                "--pedantic", deb])
    suite.expect("deb: lintian reports no tag, pedantic and informational ones included",
                 lint.returncode == 0 and not lint.stdout.strip(),
                 lint.stdout.decode() + lint.stderr.decode())

    root = os.path.join(work, "deb-root")
    run(["dpkg", "-x", deb, root], check=True)
    files = sorted(os.path.relpath(os.path.join(d, f), root)
                   for d, _, names in os.walk(root) for f in names)
    suite.expect("deb: the program, its manual page, README, copyright and changelog",
                 files == ["usr/bin/rot-check", "usr/lib/rot-check/RoT.Checker.exe",
                           "usr/share/doc/rot-check/README.txt",
                           "usr/share/doc/rot-check/changelog.gz",
                           "usr/share/doc/rot-check/copyright",
                           "usr/share/man/man1/rot-check.1.gz"], str(files))
    with gzip.open(os.path.join(root, "usr", "share", "doc", "rot-check", "changelog.gz"),
                   "rt", encoding="utf-8") as changelog:
        trailer = [line for line in changelog if line.startswith(" -- ")]
    suite.expect("deb: the changelog is signed by the Maintainer",
                 len(trailer) == 1 and trailer[0].startswith(f" -- {maintainer}  "), str(trailer))
    expect_readme_tells_the_remedy(
        suite, "deb", os.path.join(root, "usr", "share", "doc", "rot-check", "README.txt"))
    with open(os.path.join(root, "usr", "share", "doc", "rot-check", "README.txt"),
              encoding="utf-8") as readme:
        _, paths = licence_files(readme.read())
    missing = [path for path in sorted(paths)
               if not os.path.isfile(os.path.join(root, path.lstrip("/")))]
    suite.expect("deb: README.txt names the licence file the package installs",
                 DEB_COPYRIGHT in paths and not missing,
                 f"named {sorted(paths)}, missing {missing}")
    rot_check = os.path.join(root, "usr", "bin", "rot-check")
    same_demo_check(suite, "deb", rot_check, os.path.join(linux_build, "app", "rot-check"),
                    os.path.join(linux_build, "tools", "make-demo"), work)
    manual_page(suite, "deb", os.path.join(root, "usr", "share", "man", "man1", "rot-check.1.gz"),
                rot_check)
    e2e = run([sys.executable, E2E, rot_check, os.path.join(linux_build, "tools", "make-demo")])
    suite.expect("deb: rot-check's end-to-end tests pass on the installed program",
                 e2e.returncode == 0, e2e.stdout.decode() + e2e.stderr.decode())
    return rot_check


def tarball(suite, tgz, linux_build, work):
    base = os.path.basename(tgz)[: -len(".tar.gz")]
    with tarfile.open(tgz) as archive:
        names = sorted(archive.getnames())
    run(["tar", "-xzf", tgz, "-C", work], check=True)
    suite.expect("tarball: one folder with the program, manual page, README and licence",
                 names == [base] + [f"{base}/{n}" for n in
                                    ("LICENSE.txt", "README.txt", "RoT.Checker.exe", "rot-check",
                                     "rot-check.1")],
                 str(names))
    folder = os.path.join(work, base)
    expect_licence_beside(suite, "tarball", folder)
    expect_readme_tells_the_remedy(suite, "tarball", os.path.join(folder, "README.txt"))
    rot_check = os.path.join(folder, "rot-check")
    suite.expect("tarball: the program is executable", os.access(rot_check, os.X_OK))
    same_demo_check(suite, "tarball", rot_check, os.path.join(linux_build, "app", "rot-check"),
                    os.path.join(linux_build, "tools", "make-demo"), work)
    linux_binary(suite, "tarball", rot_check)
    manual_page(suite, "tarball", os.path.join(folder, "rot-check.1"), rot_check)
    readme_md = os.path.join(ROOT, "README.md")
    suite.expect("README.md states the glibc that README.txt states",
                 stated_glibc(readme_md) == stated_glibc(os.path.join(folder, "README.txt")))


def windows_zip(suite, zip_path, windows_build, linux_rot_check, work):
    base = os.path.basename(zip_path)[: -len(".zip")]
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        archive.extractall(os.path.join(work, "zip"))
    suite.expect("zip: one folder named as the zip, with the window, rot-check.exe, README.txt "
                 "and LICENSE.txt",
                 names == [f"{base}/"] + [f"{base}/{n}" for n in
                                          ("LICENSE.txt", "README.txt", "RoT.Checker.exe",
                                           "rot-check.exe")], str(names))
    folder = os.path.join(work, "zip", base)
    expect_licence_beside(suite, "zip", folder)
    expect_readme_tells_the_remedy(suite, "zip", os.path.join(folder, "README.txt"))
    with open(os.path.join(folder, "README.txt"), "rb") as readme:
        text = readme.read()
    decoded = text.decode("utf-8-sig")
    suite.expect("zip: README.txt is UTF-8 with a BOM and CRLF, in Russian and English, with "
                 "both marks and the exit statuses",
                 text.startswith(b"\xef\xbb\xbf") and b"\n" not in text.replace(b"\r\n", b"")
                 and all(s in decoded for s in ("[!!!]", "[???]", "Что делать", "What to do",
                                                "exit status", "Коды завершения")))

    wine_run = os.path.join(windows_build, "wine-run.sh")
    server = os.path.join(windows_build, "wine-server.sh")
    run([server, "up"], check=True)
    try:
        rot_check = os.path.join(folder, "rot-check.exe")
        version = run_started([wine_run, rot_check, "--version"], True, capture_output=True,
                              timeout=600)
        suite.expect("zip: rot-check.exe --version under Wine", version.returncode == 0 and
                     version.stdout.decode().strip() == f"rot-check {project_version()}",
                     version.stdout.decode() + version.stderr.decode())
        e2e = run([sys.executable, E2E, rot_check,
                   os.path.join(windows_build, "tools", "make-demo.exe"),
                   "--wine", wine_run, "--linux-rot-check", linux_rot_check])
        suite.expect("zip: rot-check.exe's end-to-end tests pass under Wine, with the verdicts "
                     "of the .deb's program", e2e.returncode == 0,
                     e2e.stdout.decode() + e2e.stderr.decode())
        exe = run([sys.executable, EXE_CHECKS, "x86_64-w64-mingw32-objdump",
                   os.path.join(folder, "RoT.Checker.exe"), wine_run,
                   os.path.join(windows_build, "tests", "gui", "exe-resources.exe")])
        suite.expect("zip: RoT.Checker.exe is the window with its manifest and version block",
                     exe.returncode == 0, exe.stdout.decode() + exe.stderr.decode())
    finally:
        run([server, "down"])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    linux_build, windows_build = (os.path.abspath(a) for a in sys.argv[1:])
    version = project_version()
    names = [f"RoT-Checker-{version}-windows-x64.zip", f"rot-check_{version}_amd64.deb",
             f"rot-check-{version}-linux-x86_64.tar.gz"]
    suite = Suite()
    readme_md(suite)
    present = sorted(os.listdir(DIST))
    suite.expect("dist holds the three packages and SHA256SUMS",
                 present == sorted(names + ["SHA256SUMS"]), str(present))
    checksums(suite, names)
    with tempfile.TemporaryDirectory() as work:
        linux_rot_check = debian_package(suite, os.path.join(DIST, names[1]), linux_build, work)
        tarball(suite, os.path.join(DIST, names[2]), linux_build, work)
        windows_zip(suite, os.path.join(DIST, names[0]), windows_build, linux_rot_check, work)
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
