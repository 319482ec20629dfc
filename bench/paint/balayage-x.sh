#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The mouse swept across the number line of the real program, in place mode,
# on an X server of its own at each screen size (the zoom chosen from the
# screen, as a pupil gets it): the screen after the sweep, repainted band by
# band, is compared pixel for pixel with the screen after a whole repaint
# (the window unmapped and mapped again), and both are kept to be looked at.
# Prints compare's count of differing pixels for each size (0: the same).
# With CALLGRIND=1 the program runs under callgrind, which counts only the
# sweep, and the instructions per move the line was given are printed too
# (the X server's work is not counted); GARDER=FILE keeps callgrind's count.
#
# Usage: balayage-x.sh PROGRAM [OUTPUT] [SIZES...]
#   PROGRAM: a tavodpr program
#   OUTPUT: folder of the screenshots (default /tmp/balayage-x)
#   SIZES: default 640x480 1024x768 1920x1080 3840x2160

set -euo pipefail
# shellcheck source=../commun-x.sh
source "$(dirname "$0")/../commun-x.sh"
programme=$1
sortie=${2:-/tmp/balayage-x}
shift $(($# < 2 ? $# : 2))
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(640x480 1024x768 1920x1080 3840x2160)
outils_presents Xvfb xdotool import compare convert python3
mkdir -p "$sortie"

bac=$(mktemp -d /tmp/balayage-x.XXXXXX)
serveur=
pid=
nettoyer() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$serveur" ] || kill "$serveur" 2>/dev/null || true
    rm -rf "$bac"
}
trap nettoyer EXIT

preparer_maison "$bac"

# Where the line's axis lies on a screenshot, as "x0 x1 y": the row with the
# longest run of the axis's maroon, and along it the run widened across the
# marks drawn over the axis (white crosses, A's blue one).
axe() {
    convert "$1" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = parts[4]
best = (0, 0, 0, 0)
for y in range(h):
    row = pixels[3 * w * y:3 * w * (y + 1)]
    x = 0
    while x < w:
        if row[3 * x:3 * x + 3] == b"\x80\x00\x00":
            d = x
            while x < w and row[3 * x:3 * x + 3] == b"\x80\x00\x00":
                x += 1
            if x - d > best[0]:
                best = (x - d, d, x, y)
        else:
            x += 1
axe = (b"\x80\x00\x00", b"\xff\xff\xff", b"\x00\x00\xff")
_, x0, x1, y = best
row = pixels[3 * w * y:3 * w * (y + 1)]
while x0 > 0 and row[3 * (x0 - 1):3 * x0] in axe:
    x0 -= 1
while x1 < w and row[3 * x1:3 * x1 + 3] in axe:
    x1 += 1
print(x0, x1, y)
'
}

for taille in "${tailles[@]}"; do
    demarrer_serveur "$taille"
    lanceur=()
    profil="$bac/callgrind.out"
    if [ "${CALLGRIND:-0}" = 1 ]; then
        lanceur=(valgrind --tool=callgrind --instr-atstart=no "--callgrind-out-file=$profil")
    fi
    # Place mode, the first case, with the pupil's code: the window at once.
    env HOME="$bac" XDG_CONFIG_HOME="$bac/config" XDG_DATA_HOME="$bac/data" \
        XDG_RUNTIME_DIR="$bac/run" XDG_CACHE_HOME="$bac/cache" QT_QPA_PLATFORM=xcb \
        TAVODPR_GRAINE=27 \
        "${lanceur[@]}" "$programme" /1 BENCH >/dev/null 2>&1 &
    pid=$!
    sleep "${ATTENTE:-4}"
    [ "${CALLGRIND:-0}" != 1 ] || sleep 20
    import -window root "$sortie/$taille-debut.png"
    read -r x0 x1 y < <(axe "$sortie/$taille-debut.png")
    if [ "$x1" -le "$x0" ]; then
        echo "$taille: no line found on the screen"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        arreter_serveur
        continue
    fi
    # Across the line and back, a device pixel at a time on the way there,
    # three at a time on the way back, a little above the axis (A stays
    # on the axis whatever the mouse's row).
    ligne=$((y - 4))
    gestes=()
    for ((x = x0 + 2; x < x1 - 2; x++)); do
        gestes+=(mousemove "$x" "$ligne" sleep 0.002)
    done
    for ((x = x1 - 3; x > x0 + 2; x -= 3)); do
        gestes+=(mousemove "$x" "$ligne" sleep 0.002)
    done
    # Back to the middle, where the sweep ends.
    milieu=$(((x0 + x1) / 2 + 7))
    gestes+=(mousemove "$milieu" "$ligne")
    mouvements=$(((${#gestes[@]} - 3) / 5 + 1))
    xdotool mousemove "$x0" "$ligne"
    sleep 1
    [ "${CALLGRIND:-0}" != 1 ] || callgrind_control -i on "$pid" >/dev/null 2>&1
    xdotool "${gestes[@]}"
    sleep 2
    if [ "${CALLGRIND:-0}" = 1 ]; then
        # The sweep's count alone, written out before anything else runs.
        callgrind_control -i off "$pid" >/dev/null 2>&1
        callgrind_control -d "$pid" >/dev/null 2>&1
    fi
    import -window root "$sortie/$taille-balaye.png"
    # A whole repaint: the window unmapped and mapped again, then given back
    # the keyboard focus it had (with no window manager nobody else does),
    # which only draws the line's focus frame again.
    fenetre=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1 || true)
    [ -n "$fenetre" ] || fenetre=$(xdotool getmouse --shell | sed -n 's/^WINDOW=//p')
    xdotool windowunmap --sync "$fenetre"
    sleep 1
    xdotool windowmap --sync "$fenetre"
    sleep 1
    xdotool windowfocus --sync "$fenetre"
    sleep 2
    import -window root "$sortie/$taille-entier.png"
    difference=$(compare -metric AE "$sortie/$taille-balaye.png" "$sortie/$taille-entier.png" \
        "$sortie/$taille-difference.png" 2>&1 || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    mesure=
    if [ "${CALLGRIND:-0}" = 1 ]; then
        # The window system merges the moves that come faster than the
        # program takes them: counted per move the line was given.
        vidage=$(ls "$profil".* 2>/dev/null | head -1)
        instructions=$(sed -n 's/^totals: //p' "$vidage" | head -1)
        recus=$(callgrind_annotate --tree=calling "$vidage" 2>/dev/null | python3 -c '
import re, sys
lignes = sys.stdin.read().split("\n")
# The line turns each move it is given into a design pixel, once.
total = 0
for i, l in enumerate(lignes):
    if "*  " in l and "TTavoPlan::mouseMoveEvent(QMouseEvent*) [" in l:
        for suivante in lignes[i + 1:]:
            if not suivante.strip():
                break
            if "TTavoPlan::PixelDeSouris" in suivante:
                m = re.search(r"\((\d[\d,]*)x\)", suivante)
                total += int(m.group(1).replace(",", "")) if m else 0
print(total)
')
        mesure=", ${instructions:-?} instructions for ${recus:-?} moves received"
        [ "${recus:-0}" -gt 0 ] && mesure="$mesure ($((${instructions:-0} / recus)) a move)"
        [ -z "${GARDER:-}" ] || cp "$vidage" "$GARDER"
        rm -f "$profil"*
    fi
    echo "$taille: line from $x0 to $x1 on row $y, $mouvements moves; $difference differing pixels after the sweep$mesure"
    find "$bac/scores" -name '*.sco' ! -name BENCH.sco -delete
    arreter_serveur
done
