#!/usr/bin/env python3
"""Times `rot-check --set-aside` and `rot-check --restore` on a generated installation in which
500 mod archives offend (make-demo makes one extra mod in ten offend, so it is given ten times as
many), and counts the calls that flush to the disk (fsync, fdatasync) each makes, with strace.
Each run is a whole command: the check that plans the moves, the moves and the check after them. Prints, per command, the median and largest wall time and the flush count.
With --journal MIB, also times `rot-check --restore` of a set whose journal was replaced by MIB
MiB of hand-made records naming missing files, with its peak memory (GNU time) against the
journal's size plus 8 MiB.

usage: set_aside.py BUILD_DIR [RUNS] [--mods N] [--journal MIB]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def flushes(command):
    """The flush calls command makes, or None without strace."""
    if not shutil.which("strace"):
        return None
    done = subprocess.run(["strace", "-f", "-c", "-e", "trace=fsync,fdatasync,sync_file_range"]
                          + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    total = re.search(r"^\s*100\.00\s+\S+\s+\S+\s+(\d+)", done.stderr, re.M)
    return int(total.group(1)) if total else 0


def timed(command):
    start = time.perf_counter()
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, status


def hand_made_journal(rot_check, root, mib):
    """Wall time, peak memory in KiB and exit status of a restore reading a journal of mib MiB."""
    subprocess.run([rot_check, "--set-aside", root], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    store = os.path.join(root, "RoT-set-aside")
    journal = os.path.join(store, sorted(os.listdir(store))[-2 if "lock" in os.listdir(store)
                                                            else -1], "journal.txt")
    with open(journal, "w") as f:
        f.write("rot-check set-aside journal 2\n")
        line, written, i = "", 0, 0
        while written < mib << 20:
            line = f"move\tUserMODs/gone{i}.h5u\n"
            f.write(line)
            written += len(line)
            i += 1
    size = os.path.getsize(journal)
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", rot_check, "--restore", root],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    peak = int(done.stderr.strip().splitlines()[-1])
    lines = done.stderr.count("\n")
    return size, seconds, peak, done.returncode, lines


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args or "--help" in sys.argv or not os.path.isdir(args[0]):
        print(__doc__.strip())
        return 2
    build = args[0]
    runs = int(args[1]) if len(args) > 1 else 5
    mods = int(sys.argv[sys.argv.index("--mods") + 1]) if "--mods" in sys.argv else 500
    rot_check = os.path.join(build, "app", "rot-check")
    make_demo = os.path.join(build, "tools", "make-demo")
    with tempfile.TemporaryDirectory(dir=os.environ.get("ROT_BENCH_DIR")) as base:
        root = os.path.join(base, "HoMM5")
        subprocess.run([make_demo, "--layout", "small", "--extra-mods", str(mods * 10), root],
                       check=True, stdout=subprocess.DEVNULL)
        times = {"--set-aside": [], "--restore": []}
        for _ in range(runs):
            for action in times:
                seconds, status = timed([rot_check, action, root])
                if status not in (0, 1):
                    print(f"rot-check {action} failed with {status}", file=sys.stderr)
                    return 1
                times[action].append(seconds)
        before = sum(1 for _ in os.scandir(os.path.join(root, "UserMODs")))
        counts = {"--set-aside": flushes([rot_check, "--set-aside", root])}
        after = sum(1 for _ in os.scandir(os.path.join(root, "UserMODs")))
        counts["--restore"] = flushes([rot_check, "--restore", root])
        moved = sum(1 for _ in os.scandir(os.path.join(root, "UserMODs")))
        for action, seconds in times.items():
            count = counts[action]
            print(f"{action:13} {before - after} archives: "
                  f"wall median {statistics.median(seconds):.3f} s, "
                  f"max {max(seconds):.3f} s over {runs} runs; flushes "
                  f"{'not counted (no strace)' if count is None else count}")
        print(f"UserMODs holds {moved} entries after the last restore, {before} before")
        if "--journal" in sys.argv:
            mib = int(sys.argv[sys.argv.index("--journal") + 1])
            size, seconds, peak, status, lines = hand_made_journal(rot_check, root, mib)
            target = (size >> 10) + 8192
            print(f"--restore, hand-made journal of {size / 2**20:.1f} MiB: wall {seconds:.3f} s, "
                  f"peak {peak / 1024:.1f} MiB (target {target / 1024:.1f} MiB: "
                  f"{'within' if peak <= target else 'OVER'}), exit {status}, "
                  f"{lines} lines on stderr")
    return 0


if __name__ == "__main__":
    sys.exit(main())
