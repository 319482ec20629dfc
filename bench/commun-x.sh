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
