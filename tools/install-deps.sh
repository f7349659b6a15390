#!/bin/sh
# Installs the Debian packages the builds and tests need, and the Russian locale that Wine takes
# its code pages from. Does nothing when everything is there already.
# With --demo, only what the Linux command line and the demo installation need; with --package,
# what tools/package.sh needs to build the release files.
set -eu

if [ "${1:-}" = "--demo" ]; then
    packages="cmake ninja-build g++ zlib1g-dev nlohmann-json3-dev"
    need_locale=no
elif [ "${1:-}" = "--package" ]; then
    packages="cmake ninja-build g++ g++-mingw-w64-x86-64 zlib1g-dev libz-mingw-w64-dev nlohmann-json3-dev binutils
        scdoc man-db dpkg-dev zip git"
    need_locale=no
else
    packages="cmake ninja-build g++ g++-mingw-w64-x86-64 zlib1g-dev libz-mingw-w64-dev googletest libbenchmark-dev
        wine wine64 xvfb xauth xdotool imagemagick fonts-liberation fonts-dejavu-core locales
        zip unzip p7zip-full python3 nlohmann-json3-dev binutils scdoc man-db dpkg-dev lintian git
        clang libclang-rt-14-dev clang-format time"
    need_locale=maybe
fi

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done
if [ "$need_locale" = maybe ]; then
    need_locale=no
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then need_locale=yes; fi
fi

[ -z "$missing" ] && [ "$need_locale" = no ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root="sudo"
else
    echo "Missing Debian packages:$missing" >&2
    [ "$need_locale" = yes ] && echo "Missing locale: ru_RU.UTF-8 (enable it in /etc/locale.gen, run locale-gen)" >&2
    echo "Install them as root: apt-get install -y$missing" >&2
    exit 1
fi

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
if [ "$need_locale" = yes ]; then
    $as_root sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $as_root tee -a /etc/locale.gen >/dev/null
    $as_root locale-gen
fi
