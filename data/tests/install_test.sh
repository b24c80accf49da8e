#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a temporary folder and looks for every file.
# usage: install_test.sh <build dir> <source dir>
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/usr" >/dev/null
sh "$2/data/tests/installed_files.sh" "$work" /usr
