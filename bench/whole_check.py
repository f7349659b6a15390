#!/usr/bin/env python3
"""Times a whole check on a large generated installation: official archives with 300,000
entries in all and 500 mod archives. Prints the median wall time of several runs and the peak
resident size of the checking process.

usage: whole_check.py BUILD_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rot_check = os.path.join(build, "app", "rot-check")
    make_demo = os.path.join(build, "tools", "make-demo")
    with tempfile.TemporaryDirectory() as root:
        folder = os.path.join(root, "HoMM5")
        subprocess.run([make_demo, "--official-entries", "300000", "--extra-mods", "500", folder],
                       check=True)
        subprocess.run([rot_check, folder], stdout=subprocess.DEVNULL)  # warm the page cache
        times = []
        peak_kib = 0
        for _ in range(runs):
            start = time.perf_counter()
            child = subprocess.Popen([rot_check, folder], stdout=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            times.append(time.perf_counter() - start)
            peak_kib = max(peak_kib, usage.ru_maxrss)
        exit_status = os.waitstatus_to_exitcode(status)
        lines = subprocess.run([rot_check, folder], capture_output=True).stdout.count(b"\n")
    print(f"whole check: median {statistics.median(times) * 1000:.0f} ms "
          f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f}) over {runs} runs; "
          f"exit status {exit_status}; {lines} log lines")
    print(f"peak resident size of a check: {peak_kib / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
