#!/bin/sh
# Builds the release files into dist/, each from a build tree made afresh:
#   RoT-Checker-<version>-windows-x64.zip   one folder: the window, rot-check.exe, README.txt,
#                                           LICENSE.txt
#   rot-check_<version>_amd64.deb          /usr/bin/rot-check, its manual page and documentation,
#                                           the window in /usr/lib/rot-check (opened under Wine
#                                           when a failed --play has no notifier)
#   rot-check-<version>-linux-x86_64.tar.gz one folder: the same program and window, for any distribution
#                                           with the glibc docs/README.txt names, its manual
#                                           page, README.txt, LICENSE.txt
#   SHA256SUMS
# The version, description, homepage and maintainer are those of CMakeLists.txt.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The oldest glibc the Linux program runs with, as the players' README states it. The build
# fails when the program asks for more, so the statement stays true.
oldest_glibc=$(sed -n 's/.*glibc \([0-9][0-9.]*\) or later.*/\1/p' docs/README.txt | head -n 1)
[ -n "$oldest_glibc" ] || { echo "package.sh: docs/README.txt names no oldest glibc" >&2; exit 1; }

tools/install-deps.sh --package

work=build/package
dist=dist
rm -rf "$work" "$dist"
mkdir -p "$work" "$dist"

# Timestamps in the packages and the manual page come from the last commit, so that the same
# sources give the same files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
stamp="@$SOURCE_DATE_EPOCH"

# --- The Linux program: Debian's hardening flags; the C++ library linked in, so that it needs
# only glibc and libgcc_s, which every distribution has. Unused sections are dropped, so that
# no part of the C++ library asks for a newer glibc than the start-up code does (2.34, fixed by
# the glibc it is built against); a static libgcc would ask for 2.35.
(
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    CXXFLAGS="$CXXFLAGS -ffunction-sections -fdata-sections"
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -static-libstdc++ -Wl,--gc-sections"
    export CXXFLAGS LDFLAGS
    cmake -S . -B "$work/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
)
cmake --build "$work/linux" -j2 --target rot-check
cached() {
    value=$(sed -n "s/^$1:[A-Z]*=//p" "$work/linux/CMakeCache.txt")
    [ -n "$value" ] || { echo "package.sh: no $1 in the build tree" >&2; exit 1; }
    printf '%s\n' "$value"
}
version=$(cached CMAKE_PROJECT_VERSION)
summary=$(cached CMAKE_PROJECT_DESCRIPTION)
homepage=$(cached CMAKE_PROJECT_HOMEPAGE_URL)
maintainer=$(cached ROT_MAINTAINER)

linux_bin="$work/rot-check"
strip --remove-section=.comment --remove-section=.note --strip-unneeded \
    -o "$linux_bin" "$work/linux/app/rot-check"
needed_glibc=$(objdump -T "$linux_bin" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' |
    sort -V | tail -n 1)
if [ "$(printf '%s\n%s\n' "$needed_glibc" "$oldest_glibc" | sort -V | tail -n 1)" != "$oldest_glibc" ]; then
    echo "package.sh: rot-check needs glibc $needed_glibc, newer than the stated $oldest_glibc" >&2
    exit 1
fi

# --- The Windows programs.
cmake -S . -B "$work/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$work/windows" -j2 --target RoT.Checker rot-check

# --- The manual page, from its scdoc source; the version goes into its footer.
man_page="$work/rot-check.1"
scdoc <docs/rot-check.1.scd |
    sed "s/^\.TH \"rot-check\" \"1\" \"\([^\"]*\)\"\$/.TH \"rot-check\" \"1\" \"\1\" \"rot-check $version\"/" \
        >"$man_page"
grep -q "^\.TH .*\"rot-check $version\"" "$man_page" ||
    { echo "package.sh: the manual page's title line was not found" >&2; exit 1; }
man_warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
if [ -n "$man_warnings" ]; then
    echo "package.sh: man -l warns about rot-check.1:" >&2
    echo "$man_warnings" >&2
    exit 1
fi

# Files as a player gets them: text for Windows with CRLF (and a BOM, so that Notepad reads
# UTF-8); fixed times and modes everywhere.
to_windows_text() { printf '\357\273\277'; sed 's/$/\r/' "$1"; }
set_times() { find "$1" -exec touch -h -d "$stamp" {} +; }

# --- The Windows zip: one folder, as the tarball has, so that no unzip scatters the files.
zip_base="RoT-Checker-$version-windows-x64"
zip_dir="$work/zip/$zip_base"
mkdir -p "$zip_dir"
for exe in RoT.Checker.exe rot-check.exe; do
    x86_64-w64-mingw32-strip -o "$zip_dir/$exe" "$work/windows/app/$exe"
done
to_windows_text docs/README.txt >"$zip_dir/README.txt"
to_windows_text LICENSE >"$zip_dir/LICENSE.txt"
chmod 0644 "$zip_dir"/*
set_times "$work/zip"
zip_name="$zip_base.zip"
(cd "$work/zip" && TZ=UTC zip -q -X -9 "$root/$dist/$zip_name" "$zip_base/" \
    "$zip_base/RoT.Checker.exe" "$zip_base/rot-check.exe" "$zip_base/README.txt" \
    "$zip_base/LICENSE.txt")

# --- The tarball: one folder holding the program, its manual page, README and licence; the
# licence under the zip's name, the one README.txt gives.
tar_base="rot-check-$version-linux-x86_64"
tar_dir="$work/tar/$tar_base"
mkdir -p "$tar_dir"
install -m 0755 "$linux_bin" "$tar_dir/rot-check"
# The window, which rot-check --play opens under Wine when no notifier shows a failure.
x86_64-w64-mingw32-strip -o "$tar_dir/RoT.Checker.exe" "$work/windows/app/RoT.Checker.exe"
chmod 0644 "$tar_dir/RoT.Checker.exe"
install -m 0644 "$man_page" "$tar_dir/rot-check.1"
install -m 0644 docs/README.txt "$tar_dir/README.txt"
install -m 0644 LICENSE "$tar_dir/LICENSE.txt"
set_times "$work/tar"
tar -C "$work/tar" --sort=name --owner=0 --group=0 --numeric-owner --mtime="$stamp" \
    -cf - "$tar_base" | gzip -9n >"$dist/$tar_base.tar.gz"

# --- The Debian package, laid out by hand: one binary needs no debhelper.
deb_root="$work/deb"
doc_dir="$deb_root/usr/share/doc/rot-check"
install -d -m 0755 "$deb_root/DEBIAN" "$deb_root/usr/bin" "$deb_root/usr/share/man/man1" "$doc_dir" \
    "$deb_root/usr/lib/rot-check"
install -m 0755 "$linux_bin" "$deb_root/usr/bin/rot-check"
# Not a Linux program, so not in /usr/bin: rot-check finds it in ../lib/rot-check.
install -m 0644 "$tar_dir/RoT.Checker.exe" "$deb_root/usr/lib/rot-check/RoT.Checker.exe"
gzip -9n <"$man_page" >"$deb_root/usr/share/man/man1/rot-check.1.gz"
install -m 0644 docs/README.txt "$doc_dir/README.txt"
chmod 0644 "$deb_root/usr/share/man/man1/rot-check.1.gz"

date_rfc2822=$(LC_ALL=C date -u -R -d "$stamp")
{
    echo "rot-check ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- $maintainer  $date_rfc2822"
} | gzip -9n >"$doc_dir/changelog.gz"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: RoT Checker"
    echo
    echo "Files: *"
    sed -n 's/^Copyright (c) /Copyright: /p' LICENSE
    echo "License: Expat"
    # The licence's text after its copyright line, as the format's continuation lines.
    sed '1,/^Copyright/d' LICENSE | sed '1{/^$/d}' | sed 's/^$/./; s/^/ /'
} >"$doc_dir/copyright"
chmod 0644 "$doc_dir/changelog.gz" "$doc_dir/copyright"

# Depends from the libraries the binary really links, as dpkg-shlibdeps reads them.
mkdir -p "$work/shlibdeps/debian"
printf 'Source: rot-check\n\nPackage: rot-check\nArchitecture: amd64\n' \
    >"$work/shlibdeps/debian/control"
depends=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$root/$deb_root/usr/bin/rot-check" |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no dependency" >&2; exit 1; }

installed_size=$(du -sk --exclude=DEBIAN "$deb_root" | cut -f 1)
sed -e "s|@VERSION@|$version|" -e "s|@DEPENDS@|$depends|" -e "s|@INSTALLED_SIZE@|$installed_size|" \
    -e "s|@MAINTAINER@|$maintainer|" -e "s|@HOMEPAGE@|$homepage|" -e "s|@SUMMARY@|$summary|" \
    packaging/deb/control.in >"$deb_root/DEBIAN/control"
if grep -n '@[A-Z_]*@' "$deb_root/DEBIAN/control" >&2; then
    echo "package.sh: the control file keeps a placeholder" >&2
    exit 1
fi
(cd "$deb_root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
chmod 0644 "$deb_root/DEBIAN/control" "$deb_root/DEBIAN/md5sums"
set_times "$deb_root"
dpkg-deb --root-owner-group -Zxz --build "$deb_root" "$dist/rot-check_${version}_amd64.deb" >/dev/null

# --- Checksums.
(cd "$dist" && sha256sum "$zip_name" "rot-check_${version}_amd64.deb" "$tar_base.tar.gz" >SHA256SUMS)

echo "Release $version in $dist/ (the Linux program needs glibc $needed_glibc or later):"
(cd "$dist" && ls -l)
