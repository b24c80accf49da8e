#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every place a school, a distribution or a software centre looks for the licence
# names the same one: the LICENSE file, the AppStream metadata, Debian's copyright file, the web
# page and its manifest, and the SPDX line at the top of every source file.
# usage: licence_test.sh <source dir> <SPDX identifier>
set -eu
source=$1
licence=$2
status=0
fail() { echo "$*"; status=1; }

grep -qx "SPDX-License-Identifier: $licence" "$source/LICENSE" ||
    fail "LICENSE does not name $licence"

metainfo="$source/data/org.movarel.Movarel.metainfo.xml"
grep -q "<project_license>$licence</project_license>" "$metainfo" ||
    fail "the AppStream project_license is not $licence"
grep -Eq "<metadata_license>(CC0-1.0|FSFAP)</metadata_license>" "$metainfo" ||
    fail "the AppStream metadata_license is not a permissive one"

copyright="$source/data/copyright"
head -n 1 "$copyright" |
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "data/copyright is not in the machine-readable format"
# The stanza for every file names the licence, and the licence has its own paragraph.
awk -v want="License: $licence" '
    /^Files: \*$/ { inall = 1; next }
    /^$/ { inall = 0 }
    inall && /^License:/ { found = ($0 == want) }
    END { exit found ? 0 : 1 }' "$copyright" ||
    fail "data/copyright does not give $licence for all files"
[ "$(grep -cx "License: $licence" "$copyright")" -ge 2 ] ||
    fail "data/copyright has no paragraph for $licence"

# The web page: a licence link in its head and the licence named in its manifest.
grep -q '<link rel="license" href="https://www.gnu.org/licenses/gpl-3.0.html">' \
    "$source/web/index.html" || fail "the web page's head has no licence link"
grep -q "$licence" "$source/web/manifest.json" || fail "the web app manifest does not name $licence"

# Every source file: the tracked files of a checkout, or the files of an unpacked source tree.
# Pictures, fonts and JSON (which has no comments) carry no line; LICENSE and data/copyright are
# the declarations themselves; Debian's changelog has a fixed format without comments.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git -C "$source" ls-files)
else
    files=$(cd "$source" && find . -type f ! -path './build*' ! -path './.git/*' | sed 's|^\./||')
fi
for f in $files; do
    case "$f" in
        LICENSE | data/copyright | data/changelog | *.png | *.ico | *.woff2 | *.ttf | *.json) continue ;;
    esac
    [ -f "$source/$f" ] || continue
    head -n 3 "$source/$f" | grep -q "SPDX-License-Identifier: " ||
        fail "no SPDX-License-Identifier line at the top of $f"
done
exit $status
