#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program a second time, from a copy of the sources in another folder into another
# build folder, and requires the same bytes as the build the test runs in:
#   reproducible_build_test.sh desktop <build dir> <source dir> [cmake options...]
#       the executable, and the Debian package made from each with one SOURCE_DATE_EPOCH, every
#       time stamp in it that one
#   reproducible_build_test.sh web <build dir> <source dir> [cmake options...]
#       the site (movarel.wasm, movarel.js, index.html, the worker...) and movarel.html
# The second build leaves out the tests and the benchmarks, which no compared file contains.
set -eu
kind=$1
build=$2
source=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

# The sources as they are now, committed or not, without build folders or anything git ignores.
mkdir "$work/movarel"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files --cached --others --exclude-standard |
        while IFS= read -r file; do [ -e "$file" ] && printf '%s\n' "$file"; done |
        tar -cf - -T -) | tar -C "$work/movarel" -xf -
else
    tar -C "$source" --exclude='./build*' -cf - . | tar -C "$work/movarel" -xf -
fi
again="$work/build"
options="-DMOVAREL_BUILD_TESTS=OFF -DMOVAREL_BUILD_BENCHMARKS=OFF"

same() {
    cmp "$1" "$2" || { echo "not reproducible: $1 and $2 differ"; exit 1; }
}

no_build_path() {
    for path in "$build" "$source" "$work"; do
        if grep -l -a -r -F "$path" "$@"; then
            echo "a build path ($path) is written in the files above"
            exit 1
        fi
    done
}

case "$kind" in
desktop)
    # shellcheck disable=SC2086
    cmake -S "$work/movarel" -B "$again" $options "$@" >"$work/configure.log" ||
        { cat "$work/configure.log"; exit 1; }
    cmake --build "$again" -j "$jobs" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
    same "$build/shell/movarel" "$again/shell/movarel"
    no_build_path "$build/shell/movarel"
    epoch=1700000000
    for tree in "$build" "$again"; do
        out="$work/deb-$(basename "$tree")"
        (cd "$work" && SOURCE_DATE_EPOCH=$epoch \
            cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$out" >/dev/null)
    done
    first=$(ls "$work/deb-$(basename "$build")"/*.deb)
    second=$(ls "$work/deb-build"/*.deb)
    same "$first" "$second"
    # Every member of the package and every file in its two archives carries the epoch.
    stamp=$(LC_ALL=C date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
    members=$(LC_ALL=C TZ=UTC ar tv "$first" | awk '{ print $4, $5, $6, $7 }' | sort -u)
    [ "$members" = "$(LC_ALL=C date -u -d "@$epoch" '+%b %e %H:%M %Y')" ] ||
        { echo "the package's members are dated $members"; exit 1; }
    for part in --ctrl-tarfile --fsys-tarfile; do
        dates=$(dpkg-deb "$part" "$first" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' |
            sort -u)
        [ "$dates" = "$stamp" ] || { echo "dpkg-deb $part: files dated $dates"; exit 1; }
    done
    ;;
web)
    # shellcheck disable=SC2086
    emcmake cmake -S "$work/movarel" -B "$again" $options "$@" >"$work/configure.log" ||
        { cat "$work/configure.log"; exit 1; }
    cmake --build "$again" -j "$jobs" --target site >"$work/build.log" ||
        { cat "$work/build.log"; exit 1; }
    diff -r "$build/site" "$again/site" || { echo "not reproducible: the site differs"; exit 1; }
    same "$build/movarel.html" "$again/movarel.html"
    no_build_path "$build/site" "$build/movarel.html"
    ;;
*)
    echo "usage: reproducible_build_test.sh desktop|web <build dir> <source dir> [options...]"
    exit 2
    ;;
esac
echo "$kind: two builds in different folders give the same bytes"
