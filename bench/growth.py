#!/usr/bin/env python3
"""The cases where a check could grow faster than its work, each beside the floor
(bench/floor.cpp) measured in the same run:

- offending archives: `make-demo --layout small --extra-mods 10` plus N copies of one offending
  200-entry mod (its reserved entry last), for N from 2,500 to 40,000: CPU time per archive,
  ours and the floor's, and the ratio of our per-archive cost to that at 5,000;
- directories: a clean installation whose data.pak holds N ordinary entries, N from 10,000 to
  3.1 million: instructions per entry (callgrind, over the same installation with a one-entry
  data.pak), ours and the floor's, and the whole check's ratio to the floor; CPU time where
  valgrind is missing;
- the installations of bench/whole_check.py (300,000 official entries, 500 mods; grouped and
  interleaved): the whole check's instructions over the floor's;
- memory: peak resident size of the check and of `--reserved-names` for one archive of 1M
  ordinary entries, of 3.1M entries (a 250 MiB directory) and of 4,000 distinct 64 KiB
  top-level names, beside their targets (1.15 x the largest directory + 8 MiB; the check's peak
  + 8 MiB).

The generated data.pak holds its central directory alone: the check reads nothing else.

usage: growth.py BUILD_DIR [--quick]
  --quick  fewer and smaller cases
"""
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from whole_check import peak, run  # noqa: E402


def directory_only_archive(path, names):
    """An archive of empty stored entries named names, holding the central directory and the
    end record alone; returns the directory's size."""
    chunks = []
    size = 0
    count = 0
    for name in names:
        raw = name.encode()
        record = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x031E, 20, 0, 0, 0, 0x21, 0, 0,
                             0, len(raw), 0, 0, 0, 0, 0, 0) + raw
        chunks.append(record)
        size += len(record)
        count += 1
    with open(path, "wb") as archive:
        archive.write(b"".join(chunks))
        # The 16-bit count wraps, as the floor expects; the reader takes the size and offset.
        archive.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count & 0xFFFF, count & 0xFFFF,
                                  size, 0, 0))
    return size


def ordinary_names(entries):
    tops = ["GameMechanics", "Textures", "UI", "Sounds", "Text"]
    per_top = max(1, entries // len(tops))
    produced = 0
    for top in tops:
        for i in range(per_top):
            if produced == entries:
                return
            yield f"{top}/Group{i % 40}/item{i}.xdb"
            produced += 1
    while produced < entries:
        yield f"Text/Extra/item{produced}.xdb"
        produced += 1


def wide_names(count, width=65535):
    for i in range(count):
        head = f"Wide{i:05d}"
        yield head + "x" * (width - len(head))


def installation(tools, folder, *options):
    subprocess.run([tools["make-demo"], *options, folder], check=True,
                   stdout=subprocess.DEVNULL)


def instructions(command):
    """Instructions callgrind counts for command, or None without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                             *command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    return int(found.group(1)) if found else None


def cpu(command, runs):
    run(command)
    return statistics.median(run(command)[0] for _ in range(runs))


def offending_series(tools, root, counts, runs):
    print("offending archives (make-demo --layout small --extra-mods 10, plus N copies of one "
          "offending 200-entry mod)")
    folder = os.path.join(root, "offending")
    installation(tools, folder, "--layout", "small", "--extra-mods", "10")
    mods = os.path.join(folder, "UserMODs")
    model = os.path.join(root, "offending.h5u")
    names = [f"MyMod/Part{i // 20}/file{i}.xdb" for i in range(199)]
    names.append("GameMechanics/Creature/Creatures/Haven/Angel.xdb")
    directory_only_archive(model, names)
    with open(model, "rb") as source:
        bytes_ = source.read()
    made = 0
    per_archive = {}
    for count in counts:
        for i in range(made, count):
            with open(os.path.join(mods, f"Offending{i:05d}.h5u"), "wb") as copy:
                copy.write(bytes_)
        made = count
        ours = cpu([tools["rot-check"], folder], runs)
        floor = cpu([tools["floor"], folder], runs)
        per_archive[count] = ours / count
        print(f"  {count:6d}: ours {ours * 1000:8.1f} ms ({ours / count * 1e6:5.1f} us an "
              f"archive), floor {floor * 1000:7.1f} ms ({floor / count * 1e6:5.1f} us); "
              f"ratio to floor {ours / max(floor, 1e-6):.2f}")
    if 5000 in per_archive and 20000 in per_archive:
        print(f"  per-archive cost at 20,000 over that at 5,000: "
              f"{per_archive[20000] / per_archive[5000]:.2f} (target 1.2 at most)")
    shutil.rmtree(folder)


def directory_series(tools, root, counts, runs):
    print("directories (data.pak of N ordinary entries in a clean installation)")
    folder = os.path.join(root, "directory")
    installation(tools, folder, "--layout", "clean")
    data_pak = os.path.join(folder, "data", "data.pak")
    directory_only_archive(data_pak, ordinary_names(1))
    base_ours = instructions([tools["rot-check"], folder])
    base_floor = instructions([tools["floor"], folder])
    for count in counts:
        size = directory_only_archive(data_pak, ordinary_names(count))
        label = f"  {count:8d} entries ({size / 2**20:6.1f} MiB)"
        if base_ours is None:
            ours = cpu([tools["rot-check"], folder], runs)
            floor = cpu([tools["floor"], folder], runs)
            print(f"{label}: CPU ours {ours * 1000:.0f} ms, floor {floor * 1000:.0f} ms; "
                  f"ratio {ours / max(floor, 1e-6):.2f}")
            continue
        ours = instructions([tools["rot-check"], folder])
        floor = instructions([tools["floor"], folder])
        print(f"{label}: instructions per entry ours {(ours - base_ours) / count:6.1f}, floor "
              f"{(floor - base_floor) / count:6.1f}; whole check {ours / floor:.2f} x the floor")
    shutil.rmtree(folder)


def whole_check_installations(tools, root):
    print("installations of whole_check.py (300,000 official entries, 500 mods), instructions")
    for title, extra in (("grouped", []), ("interleaved", ["--interleave-official", "420"])):
        folder = os.path.join(root, title)
        installation(tools, folder, "--official-entries", "300000", *extra, "--extra-mods", "500")
        ours = instructions([tools["rot-check"], folder])
        floor = instructions([tools["floor"], folder])
        if ours is None:
            print(f"  {title}: valgrind missing")
        else:
            print(f"  {title}: ours {ours / 1e6:.1f} M, floor {floor / 1e6:.1f} M; "
                  f"{ours / floor:.2f} x the floor")
        shutil.rmtree(folder)


def memory_cases(tools, root, cases):
    print("memory (peak resident size)")
    for title, names in cases:
        folder = os.path.join(root, "memory")
        installation(tools, folder, "--layout", "clean")
        size = directory_only_archive(os.path.join(folder, "data", "data.pak"), names)
        check = peak([tools["rot-check"], folder]) / 1024
        listed = peak([tools["rot-check"], "--reserved-names", folder]) / 1024
        floor = peak([tools["floor"], folder]) / 1024
        target = 1.15 * size / 2**20 + 8
        print(f"  {title} ({size / 2**20:.1f} MiB directory): check {check:.1f} MiB, target "
              f"{target:.1f} ({'met' if check <= target else 'NOT met'}); --reserved-names "
              f"{listed:.1f} MiB, target {check + 8:.1f} "
              f"({'met' if listed <= check + 8 else 'NOT met'}); floor {floor:.1f} MiB")
        shutil.rmtree(folder)


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--quick"]
    quick = "--quick" in sys.argv
    if len(args) != 1:
        sys.exit(__doc__[__doc__.index("usage:"):].rstrip())
    build = args[0]
    tools = {
        "rot-check": os.path.join(build, "app", "rot-check"),
        "make-demo": os.path.join(build, "tools", "make-demo"),
        "floor": os.path.join(build, "bench", "floor"),
    }
    runs = 3 if quick else 5
    with tempfile.TemporaryDirectory() as root:
        offending_series(tools, root, [2500, 5000] if quick else [2500, 5000, 10000, 20000, 40000],
                         runs)
        directory_series(tools, root,
                         [10000, 650000] if quick else [10000, 650000, 750000, 1000000, 3100000],
                         runs)
        if not quick:
            whole_check_installations(tools, root)
        memory_cases(tools, root, [
            ("1M ordinary entries", ordinary_names(1000000)),
            ("3.1M ordinary entries", ordinary_names(3100000)),
            ("4,000 distinct 64 KiB top-level names", wide_names(4000)),
        ][:1 if quick else 3])


if __name__ == "__main__":
    main()
