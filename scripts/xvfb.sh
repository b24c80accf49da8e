# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/virtual-desktop and bench/run: starts Xvfb on a display number no other
# server holds, so that several may run at once.
#   start_xvfb <work folder> <width>x<height>x<depth>
# sets DISPLAY (exported) and xvfb, the server's process id, once it accepts connections.
start_xvfb() {
    # Xvfb writes the number of the display it took once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    waited=0
    until [ -s "$1/display" ]; do
        kill -0 "$xvfb" 2>/dev/null || { cat "$1/xvfb.log" >&2; return 1; }
        [ "$waited" -lt 200 ] || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.05
        waited=$((waited + 1))
    done
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}
