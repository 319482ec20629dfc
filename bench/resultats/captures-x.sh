#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the teacher sees, from two builds of the results program, compared
# pixel for pixel: on an X server of its own at each screen size, on a
# class's folder (30 pupils) and a school's (2,000), the window as it opens
# (the table, the summary and the chart), the chart of the next exercise
# chosen in its box, and the history of the pupil of the first row.
# Prints compare's count of differing pixels for each (0: the same; the
# history's date axis follows the clock, and a text cursor may blink) and
# keeps the screenshots in the output folder to be looked at.
#
# Usage: captures-x.sh BEFORE AFTER [OUTPUT] [SIZES...]
#   BEFORE, AFTER: two rodazuve-resultats programs
#   OUTPUT: folder of the screenshots (default /tmp/captures-resultats)
#   SIZES: default 1024x768 1920x1080

set -euo pipefail
# shellcheck source=../commun-x.sh
source "$(dirname "$0")/../commun-x.sh"
avant=$1
apres=$2
sortie=${3:-/tmp/captures-resultats}
shift $(($# < 3 ? $# : 3))
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(1024x768 1920x1080)
outils_presents Xvfb xdotool import compare python3
mkdir -p "$sortie"

bac=$(mktemp -d /tmp/captures-resultats.XXXXXX)
serveur=
nettoyer() {
    [ -z "$serveur" ] || kill "$serveur" 2>/dev/null || true
    rm -rf "$bac"
}
trap nettoyer EXIT

# The folders: pupils with accented names (code page 850, as the family's
# files hold them) and lines of both programmes, as bench_startup makes them.
python3 - "$bac" <<'EOF'
import os, sys
def put(b, at, t):
    b[at] = len(t)
    b[at + 1:at + 1 + len(t)] = t
for eleves in (30, 2000):
    dossier = os.path.join(sys.argv[1], "scores%d" % eleves)
    os.makedirs(dossier)
    for e in range(eleves):
        f = bytearray(53)
        put(f, 0, b"L\x82vesque" + str(e * 7919 % 100003).encode())
        put(f, 21, b"Ad\x8ale" + str(e % 97).encode())
        put(f, 42, b"6" + bytes([ord("A") + e % 5]))
        for l in range(20):
            ligne = bytearray(22)
            put(ligne, 0, (b"Lire" if l % 2 else b"Placer") + str(1 + l // 2 % 8).encode())
            put(ligne, 9, b"TAVODPR" if l < 16 else b"AUTRE")
            ligne[18] = 1 + (e + l) % 9
            ligne[20] = (e * 31 + l * 17) % 11 * 10
            f += ligne
        open(os.path.join(dossier, "E%d.sco" % e), "wb").write(f)
    os.utime(dossier, (0, 0))
EOF

# The program started alone on the display in a fresh home, its screen
# taken once it has settled, then ended. $1: program, $2: screenshot, $3:
# the view ("tableau", "graphique", "historique"), $4: the folder.
capture() {
    local programme=$1 image=$2 vue=$3 dossier=$4
    local maison="$bac/maison"
    rm -rf "$maison"
    mkdir -p "$maison/config" "$maison/data" "$maison/run" "$maison/cache"
    chmod 700 "$maison/run"
    env HOME="$maison" XDG_CONFIG_HOME="$maison/config" XDG_DATA_HOME="$maison/data" \
        XDG_RUNTIME_DIR="$maison/run" XDG_CACHE_HOME="$maison/cache" QT_QPA_PLATFORM=xcb \
        "$programme" --dossier "$dossier" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    local fenetre
    fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" \
        --name "Résultats des élèves" | head -1 || true)
    if [ -z "$fenetre" ]; then
        echo "$programme: no window within 20 s" >&2
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    case $vue in
    graphique)
        # The chart's box by its label's key, then the next exercise.
        xdotool key --window "$fenetre" alt+g
        sleep 0.5
        xdotool key --window "$fenetre" Down
        sleep 2
        ;;
    historique)
        # The first row's pupil, by a double click on its name.
        xdotool mousemove --window "$fenetre" 120 112 click --repeat 2 --delay 80 1
        sleep 3
        ;;
    esac
    import -window root "$image"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 0.5
}

for taille in "${tailles[@]}"; do
    demarrer_serveur "$taille" -noreset
    for eleves in 30 2000; do
        for vue in tableau graphique historique; do
            for cote in avant apres; do
                programme=$avant
                [ "$cote" = avant ] || programme=$apres
                capture "$programme" "$sortie/$taille-$eleves-$vue-$cote.png" "$vue" \
                    "$bac/scores$eleves" || continue 2
            done
            nom="$sortie/$taille-$eleves-$vue"
            difference=$(compare -metric AE "$nom-avant.png" "$nom-apres.png" \
                "$nom-difference.png" 2>&1 || true)
            echo "$taille $eleves files $vue: $difference differing pixels"
        done
    done
    arreter_serveur
done
