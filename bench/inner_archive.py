#!/usr/bin/env python3
"""Times opening and listing a download whose deflated inner .h5u is about 100 MiB, with a
directory of 100,000 entries (inner_list, bench/inner_list.cpp), and judging the download with
rot-check --mods, against inflating the same entry once with Python's zlib; prints the median
wall and CPU times of RUNS runs of each and their peak resident sizes (GNU time), and rot-check's
peak against its target: the inner directory plus 8 MiB.

usage: inner_archive.py BUILD_DIR [RUNS]
"""
import os
import random
import statistics
import struct
import subprocess
import sys
import tempfile
import zipfile

ENTRIES = 100000
ENTRY_NAME = "SuperMod/SuperMod.h5u"

INFLATE_ONCE = r"""
import struct, sys, zlib
path, offset, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    f.seek(offset)
    header = f.read(30)
    f.seek(offset + 30 + struct.unpack("<H", header[26:28])[0] + struct.unpack("<H", header[28:30])[0])
    inflater, left, total = zlib.decompressobj(-15), size, 0
    while left:
        chunk = f.read(min(left, 1 << 20))
        left -= len(chunk)
        total += len(inflater.decompress(chunk))
    print(total)
"""


def make_download(work):
    words = [bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))
             for _ in range(2000)]
    text = b" ".join(random.choice(words) for _ in range(300000))
    inner = os.path.join(work, "SuperMod.h5u")
    with zipfile.ZipFile(inner, "w", zipfile.ZIP_STORED) as archive:
        for i in range(ENTRIES):
            start = (i * 7919) % (len(text) - 2048)
            archive.writestr(f"SuperMod/Group{i % 100}/entry-{i:06}.xdb", text[start:start + 1040])
    download = os.path.join(work, "SuperMod_v2.zip")
    with zipfile.ZipFile(download, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.write(inner, ENTRY_NAME)
    with zipfile.ZipFile(download) as archive:
        info = archive.getinfo(ENTRY_NAME)
    with zipfile.ZipFile(inner) as archive:
        directory = sum(46 + len(i.filename.encode()) + len(i.extra) + len(i.comment)
                        for i in archive.infolist())
    return download, info, os.path.getsize(inner), directory


def timed(command):
    """Wall seconds, CPU seconds and peak resident KiB of one run under GNU time."""
    out = subprocess.run(["/usr/bin/time", "-v"] + command, capture_output=True, check=True)
    fields = {}
    for line in out.stderr.decode().splitlines():
        key, _, value = line.strip().rpartition(": ")
        fields[key] = value
    clock = fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")
    wall = sum(float(part) * 60 ** i for i, part in enumerate(reversed(clock)))
    cpu = float(fields["User time (seconds)"]) + float(fields["System time (seconds)"])
    return wall, cpu, int(fields["Maximum resident set size (kbytes)"]), out.stdout.decode().strip()


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    random.seed(5)
    with tempfile.TemporaryDirectory() as work:
        download, info, inner_size, directory = make_download(work)
        names = os.path.join(work, "names.txt")
        with open(names, "w") as out:
            out.write("# rot-check reserved names 1\ngamemechanics\ntext\nui\n")
        print(f"inner .h5u: {inner_size / 2**20:.1f} MiB, {ENTRIES} entries; "
              f"deflated to {info.compress_size / 2**20:.1f} MiB")
        ours = [os.path.join(build, "bench", "inner_list"), download, ENTRY_NAME]
        floor = [sys.executable, "-c", INFLATE_ONCE, download, str(info.header_offset),
                 str(info.compress_size)]
        judged = [os.path.join(build, "app", "rot-check"), "--mods", "--names-from", names,
                  download]
        results = {"inner_list (open + list)": [], "rot-check --mods": [],
                   "python zlib, inflate once": []}
        for _ in range(runs):
            results["inner_list (open + list)"].append(timed(ours))
            results["rot-check --mods"].append(timed(judged))
            results["python zlib, inflate once"].append(timed(floor))
        for name, rows in results.items():
            print(f"{name}: wall {statistics.median(r[0] for r in rows):.3f} s, "
                  f"cpu {statistics.median(r[1] for r in rows):.3f} s, "
                  f"peak {max(r[2] for r in rows) / 1024:.1f} MiB  ({rows[0][3][:60]})")
        peak = max(r[2] for r in results["rot-check --mods"]) / 1024
        target = directory / 2**20 + 8
        print(f"rot-check --mods: peak {peak:.1f} MiB; target {target:.1f} MiB (inner directory "
              f"{directory / 2**20:.1f} MiB + 8 MiB): {'met' if peak <= target else 'MISSED'}")


if __name__ == "__main__":
    main()
