#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the end-to-end test under a private X server of its own (Debian's
# xvfb), so that it never drives the desktop of whoever runs it. Without
# xvfb-run the test is skipped (exit code 77, which CTest reports as skipped).
# TAVO_E2E_ECRAN gives the screen's size and depth (1024x768x24 by default).
#
# -noreset: by default the server resets whenever its last client leaves,
# and a reset closes every connection still being set up. A driver that
# starts the program again just after it quit (the results test does, and
# every xdotool call is a client that comes and goes) then saw the new
# start refused now and then ("could not connect to display"), about once
# in sixty quick restarts on a loaded machine. A desktop's server never
# resets while its session runs.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: no X server can be had: xvfb-run is missing (Debian package xvfb)"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 ${TAVO_E2E_ECRAN:-1024x768x24} -nolisten tcp -noreset" "$@"
