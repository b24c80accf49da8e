#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a folder holding an installed or unpacked Movarel has every file of the program.
# usage: installed_files.sh <root> <prefix inside root>
set -eu
root=$1
prefix=$2
status=0
for f in bin/movarel \
         share/applications/org.movarel.Movarel.desktop \
         share/metainfo/org.movarel.Movarel.metainfo.xml \
         share/doc/movarel/copyright \
         share/doc/movarel/changelog.gz \
         share/man/man1/movarel.1.gz; do
    if [ ! -f "$root$prefix/$f" ]; then echo "missing: $prefix/$f"; status=1; fi
done
for size in 16 24 32 48 64 128 256; do
    f="share/icons/hicolor/${size}x${size}/apps/org.movarel.Movarel.png"
    if [ ! -s "$root$prefix/$f" ]; then echo "missing: $prefix/$f"; status=1; fi
done
[ -x "$root$prefix/bin/movarel" ] || { echo "not executable: bin/movarel"; status=1; }
exit $status
