#!/usr/bin/env python3
"""Times a whole check on a large generated installation (official archives with 300,000 entries
in all and 500 mod archives), once with the official archives' entries grouped by top-level name
and once with 420 names interleaved (no entry under the name of the one before it), and zipdir on a 300,000-entry archive, each paired with its floor
(bench/floor.cpp) in one run: the two alternate, their order swapping each round. Prints the
median of the paired CPU ratios (user + system time, ours over the floor's), both medians, and
both peak resident sizes. Then checks a small installation whose data folder holds a hostile
spanned set (an end record claiming disk 65534, and volumes x.p01 ... x.p00 full of minimal
directory records, whose derived names come round) and prints its peak beside the memory target:
the largest directory read (there, every volume's bytes) plus 8 MiB. Last, a batch of 10,000
small mod archives named on standard input to `rot-check --mods`, paired with the floor's
`--mods`, with its peak beside the same memory target.

usage: whole_check.py BUILD_DIR [RUNS] [--cold]
  --cold  also one cold-cache pair (drops the page cache; needs root)
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile


def run(command):
    """CPU seconds and wall seconds of one run; its output is thrown away. A command whose last
    item is a tuple ("<", path) reads that file as its standard input."""
    stdin = None
    if command and isinstance(command[-1], tuple):
        command, stdin = command[:-1], open(command[-1][1], "rb")
    start = os.times().elapsed
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             stdin=stdin)
    if stdin:
        stdin.close()
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, os.times().elapsed - start


def peak(command):
    """Peak resident KiB of command. A child's peak starts at its parent's size when it was
    forked, so the measuring parent is GNU time, small, rather than this script."""
    stdin = None
    if command and isinstance(command[-1], tuple):
        command, stdin = command[:-1], open(command[-1][1], "rb")
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=stdin,
                       check=False)
        if stdin:
            stdin.close()
        return int(report.read().split()[-1])


def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as control:
        control.write("3\n")


def compare(title, ours, floor, runs):
    run(ours)  # warms the page cache
    run(floor)
    ratios, our_cpu, floor_cpu = [], [], []
    for index in range(runs):
        pair = [ours, floor] if index % 2 == 0 else [floor, ours]
        results = {id(command): run(command) for command in pair}
        mine, theirs = results[id(ours)], results[id(floor)]
        ratios.append(mine[0] / max(theirs[0], 1e-6))
        our_cpu.append(mine[0])
        floor_cpu.append(theirs[0])
    print(f"{title}: median paired CPU ratio {statistics.median(ratios):.2f} over {runs} pairs "
          f"(min {min(ratios):.2f}, max {max(ratios):.2f}); CPU ours {statistics.median(our_cpu) * 1000:.0f} ms, "
          f"floor {statistics.median(floor_cpu) * 1000:.0f} ms; peak resident ours "
          f"{peak(ours) / 1024:.1f} MiB, floor {peak(floor) / 1024:.1f} MiB")


def directory_size(path):
    """The size the end record gives the central directory of the archive at path."""
    with open(path, "rb") as archive:
        data = archive.read()
    at = data.rfind(b"PK\x05\x06")
    return struct.unpack("<I", data[at + 12:at + 16])[0] if at >= 0 else 0


def largest_directory(folder):
    return max(directory_size(os.path.join(top, name))
               for top, _, names in os.walk(folder) for name in names
               if name.lower().endswith((".pak", ".h5m", ".h5u", ".h5c")))


def print_memory_target(title, peak_kib, directory_bytes):
    target = directory_bytes / 2**20 + 8
    verdict = "met" if peak_kib / 1024 <= target else "NOT met"
    print(f"{title}: peak resident {peak_kib / 1024:.1f} MiB; target {target:.1f} MiB "
          f"(largest directory {directory_bytes / 2**20:.1f} MiB + 8 MiB): {verdict}")


def write_hostile_set(data, volumes=100, records=1413):
    """x.pak claiming disk 65534 with its directory on disk 0, and volumes x.p01 ... x.p00 of
    minimal directory records. Returns the bytes of all its files."""
    record = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0xFFFE, 0, 0, 0, 0, 0, 0)
    with open(os.path.join(data, "x.pak"), "wb") as archive:
        archive.write(end)
    for volume in range(1, volumes + 1):
        with open(os.path.join(data, f"x.p{volume % 100:02d}"), "wb") as part:
            part.write(record * records)
    return len(end) + volumes * records * len(record)


def compare_cold(title, ours, floor):
    try:
        drop_caches()
    except OSError as error:
        print(f"{title}, cold: cannot drop the page cache ({error.strerror})")
        return
    mine = run(ours)
    drop_caches()
    theirs = run(floor)
    print(f"{title}, cold: ours wall {mine[1] * 1000:.0f} ms CPU {mine[0] * 1000:.0f} ms; "
          f"floor wall {theirs[1] * 1000:.0f} ms CPU {theirs[0] * 1000:.0f} ms")


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--cold"]
    cold = "--cold" in sys.argv
    if not args or args[0].startswith("-") or (len(args) > 1 and not args[1].isdigit()):
        sys.exit(__doc__[__doc__.index("usage:"):].rstrip())
    build = args[0]
    runs = int(args[1]) if len(args) > 1 else 9
    rot_check = os.path.join(build, "app", "rot-check")
    make_demo = os.path.join(build, "tools", "make-demo")
    zipdir = os.path.join(build, "tools", "zipdir")
    floor = os.path.join(build, "bench", "floor")
    with tempfile.TemporaryDirectory() as root:
        folder = os.path.join(root, "HoMM5")
        subprocess.run([make_demo, "--official-entries", "300000", "--extra-mods", "500", folder],
                       check=True)
        lines = subprocess.run([rot_check, folder], capture_output=True).stdout.count(b"\n")
        print(f"installation: {len(os.listdir(os.path.join(folder, 'UserMODs')))} files in "
              f"UserMODs; {lines} log lines")
        compare("whole check", [rot_check, folder], [floor, folder], runs)
        print_memory_target("whole check", peak([rot_check, folder]), largest_directory(folder))

        mixed = os.path.join(root, "interleaved")
        subprocess.run([make_demo, "--official-entries", "300000", "--interleave-official", "420",
                        "--extra-mods", "500", mixed], check=True)
        compare("whole check, interleaved", [rot_check, mixed], [floor, mixed], runs)
        print_memory_target("whole check, interleaved", peak([rot_check, mixed]),
                            largest_directory(mixed))
        shutil.rmtree(mixed)

        # data.pak holds four tenths of the official entries: 300,000 of them.
        big = os.path.join(root, "big")
        subprocess.run([make_demo, "--official-entries", "750000", "--extra-mods", "0",
                        "--layout", "clean", big], check=True)
        archive = os.path.join(big, "data", "data.pak")
        listed = subprocess.run([floor, "--list", archive], capture_output=True).stdout
        entries = listed.count(b"\n") - 1
        print(f"listing: {os.path.basename(archive)}, {entries} entries")
        compare("zipdir", [zipdir, archive], [floor, "--list", archive], runs)

        hostile = os.path.join(root, "hostile")
        subprocess.run([make_demo, "--layout", "clean", hostile], check=True)
        set_bytes = write_hostile_set(os.path.join(hostile, "data"))
        print_memory_target("whole check beside a hostile spanned set",
                            peak([rot_check, hostile]),
                            max(set_bytes, largest_directory(hostile)))

        # A mod site's catalogue: 10,000 small archives named on standard input, judged against
        # a names file.
        batch = os.path.join(root, "batch")
        subprocess.run([make_demo, "--layout", "clean", "--extra-mods", "10000", batch],
                       check=True, stdout=subprocess.DEVNULL)
        names = os.path.join(root, "names.txt")
        with open(names, "wb") as out:
            subprocess.run([rot_check, "--reserved-names", batch], stdout=out, check=True)
        catalogue = os.path.join(root, "catalogue.txt")
        mods = os.path.join(batch, "UserMODs")
        with open(catalogue, "w") as out:
            out.writelines(os.path.join(mods, name) + "\n" for name in sorted(os.listdir(mods)))
        print(f"batch: {len(os.listdir(mods))} archives from standard input")
        compare("mods batch", [rot_check, "--mods", "--names-from", names, "-", ("<", catalogue)],
                [floor, "--mods", names, ("<", catalogue)], runs)
        print_memory_target("mods batch",
                            peak([rot_check, "--mods", "--names-from", names, "-",
                                  ("<", catalogue)]), largest_directory(mods))

        if cold:
            compare_cold("whole check", [rot_check, folder], [floor, folder])
            compare_cold("zipdir", [zipdir, archive], [floor, "--list", archive])


if __name__ == "__main__":
    main()
