#!/usr/bin/env python3
"""The Linux build reads the same fixed file version blocks that version.dll reads under Wine, from
real executables and libraries whose version resources nobody here wrote.

usage: pe_crosscheck.py LINUX_PEVER WINE_RUNNER WINDOWS_PEVER [FILE...]
Without files, a few dozen of the Wine installation's own PE files are compared, spread evenly
over the sorted list so that the run stays quick.
"""
import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from check_suite import Suite  # noqa: E402

WINE_LIBRARIES = "/usr/lib/x86_64-linux-gnu/wine"
SAMPLE_SIZE = 40
BATCH = 100  # paths per run, well inside the Windows command-line limit


def default_files():
    found = []
    for arch in ["x86_64-windows", "i386-windows"]:
        for pattern in ["*.exe", "*.dll"]:
            found += glob.glob(os.path.join(WINE_LIBRARIES, arch, pattern))
    found.sort()
    if len(found) <= SAMPLE_SIZE:
        return found
    step = len(found) / SAMPLE_SIZE
    return [found[int(i * step)] for i in range(SAMPLE_SIZE)]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def blocks(suite, command, paths):
    """One (read, file MS, file LS, product MS, product LS) tuple per line that pever prints;
    None, counted as a failed check, when pever fails."""
    found = []
    for start in range(0, len(paths), BATCH):
        out = subprocess.run(command + paths[start:start + BATCH], capture_output=True)
        if out.returncode != 0:
            suite.fail(f"{command[-1]} runs", f"  exited with {out.returncode}: "
                                              f"{out.stderr.decode(errors='replace')}")
            return None
        text = out.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        found += [tuple(line.split("\t")[1:]) for line in text.split("\n")[:-1]]
    return found


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    linux_pever, wine, windows_pever = sys.argv[1:4]
    suite = Suite()
    # Past a failed check of these, the comparisons would mean nothing.
    if not suite.expect("the Linux build's pever", os.path.isfile(linux_pever),
                        f"  {linux_pever} is missing: build the Linux tree first"):
        return suite.finish()
    files = sorted(os.path.abspath(f) for f in sys.argv[4:]) or default_files()
    if not suite.expect("PE files to compare", files, f"  none found under {WINE_LIBRARIES}"):
        return suite.finish()
    linux = blocks(suite, [linux_pever], files)
    windows = blocks(suite, [wine, windows_pever], [windows_path(f) for f in files])
    if linux is None or windows is None:
        return suite.finish()
    if not suite.expect("a line for each file", len(linux) == len(files) == len(windows),
                        f"  expected {len(files)} lines, Linux printed {len(linux)}, "
                        f"Windows printed {len(windows)}"):
        return suite.finish()
    for path, mine, theirs in zip(files, linux, windows):
        suite.expect(path, mine == theirs, f"  Linux {' '.join(mine)}, Windows {' '.join(theirs)}")
    read = sum(1 for block in windows if block[0] == "1")
    print(f"{read} of {len(files)} files have a fixed version block")
    return suite.finish()


if __name__ == "__main__":
    sys.exit(main())
