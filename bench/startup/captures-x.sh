#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the pupil sees at start-up, from two builds of the program, compared
# pixel for pixel: on an X server of its own at each screen size (the zoom
# chosen from the screen, as a pupil gets it), the start with a pupil's
# code, the code dialog, the options once the code is typed in it, and the
# main window once they are accepted.
# Prints compare's count of differing pixels for each (0: the same; the
# code dialog's text cursor blinks, so a few pixels there may differ) and
# keeps the screenshots in the output folder to be looked at. The questions
# are drawn from a fixed seed, the same for both.
#
# Usage: captures-x.sh BEFORE AFTER [OUTPUT] [SIZES...]
#   BEFORE, AFTER: two tavodpr programs
#   OUTPUT: folder of the screenshots (default /tmp/captures-x)
#   SIZES: default 640x480 1024x768 1920x1080 3840x2160

set -euo pipefail
# shellcheck source=../commun-x.sh
source "$(dirname "$0")/../commun-x.sh"
avant=$1
apres=$2
sortie=${3:-/tmp/captures-x}
shift $(($# < 3 ? $# : 3))
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(640x480 1024x768 1920x1080 3840x2160)
outils_presents Xvfb xdotool import compare python3
mkdir -p "$sortie"

bac=$(mktemp -d /tmp/captures-x.XXXXXX)
serveur=
nettoyer() {
    [ -z "$serveur" ] || kill "$serveur" 2>/dev/null || true
    rm -rf "$bac"
}
trap nettoyer EXIT

preparer_maison "$bac"

# The program started alone on the display, its screen taken once it has
# settled, then ended. $1: program, $2: screenshot, $3: what to do first
# ("code": type the pupil's code in the dialog; "ok": then accept the
# options), the rest: its arguments.
capture() {
    local programme=$1 image=$2 geste=$3
    shift 3
    env HOME="$bac" XDG_CONFIG_HOME="$bac/config" XDG_DATA_HOME="$bac/data" \
        XDG_RUNTIME_DIR="$bac/run" XDG_CACHE_HOME="$bac/cache" QT_QPA_PLATFORM=xcb \
        TAVODPR_GRAINE=27 \
        "$programme" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    if [ "$geste" = code ] || [ "$geste" = ok ]; then
        xdotool type --delay 50 BENCH
        xdotool key Return
        sleep 3
    fi
    if [ "$geste" = ok ]; then
        xdotool key Return
        sleep 3
    fi
    import -window root "$image"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The scores of the series the window started are not kept.
    find "$bac/scores" -name '*.sco' ! -name BENCH.sco -delete
    sleep 0.5
}

for taille in "${tailles[@]}"; do
    demarrer_serveur "$taille"
    for vue in code dialogue options fenetre; do
        for cote in avant apres; do
            programme=$avant
            [ "$cote" = avant ] || programme=$apres
            image="$sortie/$taille-$vue-$cote.png"
            case $vue in
            code) capture "$programme" "$image" rien /1 BENCH ;;
            dialogue) capture "$programme" "$image" rien ;;
            options) capture "$programme" "$image" code ;;
            fenetre) capture "$programme" "$image" ok ;;
            esac
        done
        difference=$(compare -metric AE "$sortie/$taille-$vue-avant.png" \
            "$sortie/$taille-$vue-apres.png" "$sortie/$taille-$vue-difference.png" 2>&1 || true)
        echo "$taille $vue: $difference differing pixels"
    done
    arreter_serveur
done
