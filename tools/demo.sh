#!/bin/sh
# Builds the command line, writes a demo installation into demo/HoMM5 and checks it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh --demo
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/demo --target rot-check make-demo

rm -rf demo/HoMM5
build/demo/tools/make-demo demo/HoMM5
echo "Checking the demo installation in demo/HoMM5:"
echo
status=0
build/demo/app/rot-check demo/HoMM5 || status=$?
echo
echo "rot-check exit status: $status (0: the check passed, 1: it failed, 2: usage error)"
