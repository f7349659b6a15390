#!/bin/sh
# Installs what is missing, builds the Linux and the Windows programs and runs every test of
# both: the Windows tests under Wine, inside one virtual X display.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/linux
(cd build/linux && ctest -j2 --output-on-failure)

# The Windows tests also compare their answers with the Linux build's.
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DROT_LINUX_BUILD_DIR="$root/build/linux"
cmake --build build/windows
(cd build/windows && xvfb-run -a -s "-screen 0 1024x768x24" ctest -j2 --output-on-failure)

# --- Release packages: made as players get them (tools/package.sh), then each installed or
# unpacked and run where a player runs it, against the two tested builds above.
tools/package.sh
python3 tests/packages/packages_test.py build/linux build/windows
# --- end of release packages
