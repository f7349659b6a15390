#!/bin/sh
# Installs what is missing, builds the Linux and the Windows programs and runs every test of
# both: the Windows tests under Wine, inside one virtual X display. The Linux tests run a second
# time built with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target runs for
# 30 seconds.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh

# Every source in the project's format; the compilers below fail on any warning of our own code.
find platform game archive checker probe writer actions app tests fixtures bench fuzz tools \
    \( -name '*.cpp' -o -name '*.h' \) -print | xargs clang-format --dry-run -Werror

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/linux
(cd build/linux && ctest -j2 --output-on-failure)

# Any sanitizer report stops the program that made it, so it fails its test.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROT_SANITIZE=ON
cmake --build build/sanitize
(cd build/sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest -j2 --output-on-failure)

if command -v clang++ >/dev/null 2>&1; then
    fuzz/run-fuzz.sh 30
else
    echo "clang++ not found: the fuzz targets are not built" >&2
fi

# The Windows tests also compare their answers with the Linux build's.
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DROT_LINUX_BUILD_DIR="$root/build/linux"
cmake --build build/windows
# Wine now and then exits at once without starting the program it was given: the test programs
# run through wine-test.sh, and the end-to-end scripts themselves, run such a start again.
(cd build/windows &&
    xvfb-run -a -s "-screen 0 1024x768x24" ctest -j2 --output-on-failure)

# --- Release packages: made as players get them (tools/package.sh), then each installed or
# unpacked and run where a player runs it, against the two tested builds above.
tools/package.sh
python3 tests/packages/packages_test.py build/linux build/windows
# --- end of release packages
