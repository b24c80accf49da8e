#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree, unpacks it into a temporary folder and looks for
# every file; the dependencies must have been computed from the binary and name no font, and
# lintian finds nothing to warn of.
# usage: package_test.sh <build dir> <source dir>
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"
sh "$source/data/tests/installed_files.sh" "$work/root" /usr
# Debian's own checks of a package: licence, changelog, manual page, description.
lintian --fail-on error,warning "$deb"
cmp "$source/data/copyright" "$work/root/usr/share/doc/movarel/copyright" ||
    { echo "the package's copyright file is not the project's"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in
    *libqt6widgets6*) ;;
    *) echo "the package does not depend on Qt's widgets library"; exit 1 ;;
esac
# Qt's dialogs speak Spanish only with Qt's translations installed.
case "$depends" in
    *qt6-translations-l10n*) ;;
    *) echo "the package does not depend on Qt's translations"; exit 1 ;;
esac
# The program draws with the faces it carries; no font package decides how it looks.
case "$depends" in
    *fonts-*) echo "the package depends on a font package"; exit 1 ;;
esac
