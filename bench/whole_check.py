#!/usr/bin/env python3
"""Times a whole check on a large generated installation (official archives with 300,000 entries
in all and 500 mod archives) and zipdir on a 300,000-entry archive, each paired with its floor
(bench/floor.cpp) in one run: the two alternate, their order swapping each round. Prints the
median of the paired CPU ratios (user + system time, ours over the floor's), both medians, and
both peak resident sizes.

usage: whole_check.py BUILD_DIR [RUNS] [--cold]
  --cold  also one cold-cache pair (drops the page cache; needs root)
"""
import os
import statistics
import subprocess
import sys
import tempfile


def run(command):
    """CPU seconds, wall seconds and peak resident KiB of one run; its output is thrown away."""
    start = os.times().elapsed
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, os.times().elapsed - start, usage.ru_maxrss


def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as control:
        control.write("3\n")


def compare(title, ours, floor, runs):
    run(ours)  # warms the page cache
    run(floor)
    ratios, our_cpu, floor_cpu = [], [], []
    our_peak = floor_peak = 0
    for index in range(runs):
        pair = [ours, floor] if index % 2 == 0 else [floor, ours]
        results = {id(command): run(command) for command in pair}
        mine, theirs = results[id(ours)], results[id(floor)]
        ratios.append(mine[0] / max(theirs[0], 1e-6))
        our_cpu.append(mine[0])
        floor_cpu.append(theirs[0])
        our_peak = max(our_peak, mine[2])
        floor_peak = max(floor_peak, theirs[2])
    print(f"{title}: median paired CPU ratio {statistics.median(ratios):.2f} over {runs} pairs "
          f"(min {min(ratios):.2f}, max {max(ratios):.2f}); CPU ours {statistics.median(our_cpu) * 1000:.0f} ms, "
          f"floor {statistics.median(floor_cpu) * 1000:.0f} ms; peak resident ours "
          f"{our_peak / 1024:.1f} MiB, floor {floor_peak / 1024:.1f} MiB")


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

        # data.pak holds four tenths of the official entries: 300,000 of them.
        big = os.path.join(root, "big")
        subprocess.run([make_demo, "--official-entries", "750000", "--extra-mods", "0",
                        "--layout", "clean", big], check=True)
        archive = os.path.join(big, "data", "data.pak")
        listed = subprocess.run([floor, "--list", archive], capture_output=True).stdout
        entries = listed.count(b"\n") - 1
        print(f"listing: {os.path.basename(archive)}, {entries} entries")
        compare("zipdir", [zipdir, archive], [floor, "--list", archive], runs)

        if cold:
            compare_cold("whole check", [rot_check, folder], [floor, folder])
            compare_cold("zipdir", [zipdir, archive], [floor, "--list", archive])


if __name__ == "__main__":
    main()
