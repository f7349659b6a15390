#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build/fuzz and runs each for SECONDS (30 by default), or only the targets named.
# Each target keeps its corpus in build/fuzz/corpus/<target>, seeded from code on the first run,
# and leaves a finding's input in build/fuzz/findings/<target>/. Exits non-zero on a finding.
#
# usage: fuzz/run-fuzz.sh [SECONDS [TARGET...]]     e.g. fuzz/run-fuzz.sh 900 for 15 minutes each
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
[ $# -gt 0 ] && shift
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DROT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz_targets

targets=${*:-$(cat "$build/fuzz/targets.txt")}
for target in $targets; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== $target: $seconds s"
    # A slow input (10 s) or a greedy one (512 MB) is a finding like a crash.
    "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
        -max_len=16384 -artifact_prefix="$findings/" -print_final_stats=1 2>"$build/$target.log" ||
        { tail -n 60 "$build/$target.log"; echo "== $target: FINDING (see $findings)"; exit 1; }
    grep -E 'DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$build/$target.log" || true
done
