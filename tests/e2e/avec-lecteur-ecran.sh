#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the command with a real screen reader listening, as a blind pupil's
# desktop has it: a window manager (openbox), speech-dispatcher with its
# dummy output module, and Orca. speech-dispatcher's log (level 5) keeps
# every text it is given to speak, which the test reads back. Runs inside
# the private X server and D-Bus session of the two wrappers around it.
# Without Orca the test is skipped (exit code 77).
# TAVO_LECTEUR_JOURNAUX: the folder for the logs (emptied first).
if ! command -v orca >/dev/null 2>&1; then
    echo "SKIP: no screen reader: orca is missing (Debian package orca)"
    exit 77
fi
dossier=${TAVO_LECTEUR_JOURNAUX:?TAVO_LECTEUR_JOURNAUX names the folder of the logs}
rm -rf "$dossier"
mkdir -p "$dossier/orca"
[ -n "$XDG_RUNTIME_DIR" ] && mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# No sound card here: the dummy module writes to ALSA's null device.
cat > "$dossier/speechd.conf" <<FIN
LogLevel 5
LogDir "$dossier"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
FIN

pids=""
arreter() {
    [ -n "$pids" ] && kill $pids 2>/dev/null
    wait 2>/dev/null
}
trap arreter EXIT

openbox --sm-disable >"$dossier/openbox.log" 2>&1 &
pids="$pids $!"
socket="$dossier/speechd.sock"
speech-dispatcher --run-single --timeout 0 --config-dir "$dossier" --log-dir "$dossier" \
    --communication-method unix_socket --socket-path "$socket" >"$dossier/speechd.out" 2>&1 &
pids="$pids $!"
export SPEECHD_ADDRESS="unix_socket:$socket"
i=0
while [ ! -S "$socket" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -S "$socket" ]; then
    echo "speech-dispatcher did not start:"; cat "$dossier/speechd.out"
    exit 1
fi
# Orca refuses to start beside another Orca of the same user anywhere on the
# machine (it asks pgrep), and must never stop someone else's: ours is run
# through the interpreter, so that it is not named "orca" for others, and
# with a pgrep of its own that sees no other, since this session has none.
mkdir -p "$dossier/bin"
printf '#!/bin/sh\nexit 1\n' >"$dossier/bin/pgrep"
chmod +x "$dossier/bin/pgrep"
PATH="$dossier/bin:$PATH" LC_ALL=C.UTF-8 LANGUAGE=C /usr/bin/python3 "$(command -v orca)" --user-prefs "$dossier/orca" \
    --debug-file "$dossier/orca.debug" >"$dossier/orca.out" 2>&1 &
pids="$pids $!"
"$@"
rc=$?
exit $rc
