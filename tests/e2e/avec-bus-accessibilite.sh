#!/bin/sh
# Runs the command in a private D-Bus session, where the accessibility bus
# (at-spi2-core) starts on demand, so that the test never talks to the
# desktop session of whoever runs it. Without dbus-run-session the test is
# skipped (exit code 77).
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "SKIP: dbus-run-session is missing (Debian package dbus)"
    exit 77
fi
# The bus keeps its sockets in the runtime folder, which must exist.
[ -n "$XDG_RUNTIME_DIR" ] && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- "$@"
