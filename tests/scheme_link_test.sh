#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's link as a user's desktop opens it: the desktop file registers the program for
# movarel: links, and xdg-open (what a browser, a PDF viewer or a file manager calls) starts it
# with the link, which opens that set-up. The desktop file is the installed one, its command the
# probe that says what it opened.
# usage: scheme_link_test.sh <desktop file> <probe>
set -eu
desktop=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/applications" "$work/config"
grep -q '^MimeType=.*x-scheme-handler/movarel;' "$desktop" ||
    { echo "the desktop file does not register movarel: links"; exit 1; }
grep -q '^Exec=movarel %u$' "$desktop" ||
    { echo "the desktop file does not hand the link to the program"; exit 1; }
sed "s|^Exec=movarel %u\$|Exec=$probe -platform offscreen %u|" "$desktop" \
    > "$work/data/applications/org.movarel.Movarel.desktop"
update-desktop-database "$work/data/applications"
# Only this folder's applications, under no desktop environment: xdg-open's own lookup.
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" XDG_CONFIG_HOME="$work/config" \
    XDG_CONFIG_DIRS="$work/config"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER || true
# xdg-open looks up a link's handler only for a graphical session; the probe draws offscreen.
export DISPLAY="${DISPLAY:-:0}" QT_QPA_PLATFORM=offscreen
check() {
    link=$1
    expected=$2
    out=$(xdg-open "$link" 2>&1) || { echo "xdg-open $link failed: $out"; exit 1; }
    echo "$link: $out"
    case "$out" in
        *"$expected"*) ;;
        *) echo "expected: $expected"; exit 1 ;;
    esac
}
check 'movarel:plano-inclinado?angulo=30&friccion=0.2' 'shown Form2 HScroll1=30 HScroll2=200'
# A browser hands the link over as it was written in the page, escapes and all.
check 'movarel:maquina-de-atwood?masa1=40&masa2=%31%30' 'shown Form6 HScroll1=41 HScroll2=11'
check 'movarel:plano-inclinado?angulo=95' \
    "movarel: «angulo=95» se ignora: angulo va de 0 a 90 grados."
