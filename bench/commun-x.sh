# SPDX-License-Identifier: GPL-3.0-or-later
#
# Shared by the scripts that drive the real program on an X server of their
# own (sourced, not run).

# A home of its own in the folder $1: the settings naming a scores folder
# that holds the pupil BENCH, registered without scores.
preparer_maison() {
    local bac=$1
    mkdir -p "$bac/config" "$bac/data" "$bac/run" "$bac/cache" "$bac/scores"
    chmod 700 "$bac/run"
    printf '[Installation]\nScores=%s\n' "$bac/scores" >"$bac/config/rodazuve.ini"
    python3 - "$bac/scores/BENCH.sco" <<'FIN'
import sys
entete = bytearray(53)
for debut, texte in ((0, b"MESURE"), (21, b"Demarrage"), (42, b"BENCH")):
    entete[debut] = len(texte)
    entete[debut + 1:debut + 1 + len(texte)] = texte
open(sys.argv[1], "wb").write(entete)
FIN
}

# A display number nobody uses.
ecran_libre() {
    local ecran=90
    while [ -e "/tmp/.X$ecran-lock" ] || [ -e "/tmp/.X11-unix/X$ecran" ]; do
        ecran=$((ecran + 1))
    done
    echo "$ecran"
}

# Ends the script with a word when one of the tools named is missing.
outils_presents() {
    local outil
    for outil in "$@"; do
        command -v "$outil" >/dev/null || { echo "missing: $outil" >&2; exit 1; }
    done
}

# An X server of the size $1 (WIDTHxHEIGHT) on a free display, which becomes
# the display of what follows; its process in $serveur. The words after the
# size are more options for the server.
demarrer_serveur() {
    local taille=$1 ecran
    shift
    ecran=$(ecran_libre)
    Xvfb ":$ecran" -screen 0 "${taille}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
    serveur=$!
    export DISPLAY=":$ecran"
    sleep 1
}

# The server of demarrer_serveur ended, if there is one.
arreter_serveur() {
    if [ -n "${serveur:-}" ]; then
        kill "$serveur" 2>/dev/null || true
        wait "$serveur" 2>/dev/null || true
    fi
    serveur=
}
