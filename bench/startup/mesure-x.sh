#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The start-up measured from outside, on a real X server, as a pupil's
# screen gets it: a check of bench_startup by other means.
#
# Method
# - One Xvfb per screen, started here: by default 640 x 480, 1024 x 768 and
#   1920 x 1080, where the program's own choice (Zoom=auto) scales its design
#   by 1, 1.6 and 2.25, and the settings ask for that zoom. The floor
#   (startup_floor, a full-screen window with one line of text) is scaled by
#   Qt to the same factor (QT_SCALE_FACTOR), so that both draw the same
#   device pixels. MESURE_X_ECRANS gives other screens as SIZE:ZOOM words;
#   "1920x1080:1 1920x1080:1.6 1920x1080:2.25" are bench_startup's.
#   The servers run with -noreset, as a pupil's desktop does (its session
#   keeps clients connected, so the server never resets between two
#   programs): a server that resets when the last client leaves makes each
#   start pay some 10 ms more, floor and program alike, which flatters the
#   ratio. MESURE_X_SERVEUR gives other server options (" " for none).
# - Three starts per round: the floor, the program with a pupil's code
#   (/1 BENCH: the main window first) and without arguments (the code dialog
#   first). The order turns from one round to the next (floor first, then
#   second, then third), so that no start always follows the same one; a
#   pause separates two starts (by default 1000 ms: an X server pays some
#   20 ms more for a client that connects right after another one left).
# - The time of a start runs from the shell's clock just before exec
#   (bash's EPOCHREALTIME) to the end of the first paint, as the probe
#   preloaded into both programs marks it: the first paint of the named
#   window done, the frame flushed and the X server past it (a round trip),
#   in real-time nanoseconds; the probe then ends the process. Nothing else
#   of bench_startup is used: neither its launcher, nor its server, nor its
#   statistics.
# - Peak memory: the maximum resident size that GNU time (/usr/bin/time -v)
#   reports for the process.
# - Each round gives paired ratios (program / floor of the same round); the
#   script prints per screen the medians of the times and of the peaks, the
#   ratio of the medians and the median of the paired ratios.
# - Every start runs in a fresh home whose scores folder holds the pupil
#   BENCH and whose cache holds what an earlier start left there (the
#   pictures at the zoom): a pupil's second start. A warm-up round is run and
#   not counted.
#
# Usage: bench/startup/mesure-x.sh [BUILD_DIR] [ROUNDS] [PAUSE_MS]
#   BUILD_DIR: the CMake build folder (default: build); ROUNDS: default 20.
#   MESURE_X_PROGRAMME: another build of the program, to measure instead.
#   MESURE_X_AVANT: another build of the program measured in the same
#   rounds, its starts turning with the others' (five per round): a before
#   and after compared in the same minutes, on the same server, against the
#   same floor, which two runs of this script at a varying load are not.
# Needs xvfb (Xvfb, xvfb-run), GNU time and python3 (for the pupil's file).

set -euo pipefail

build=${1:-build}
rounds=${2:-20}
pause_ms=${3:-1000}
program=${MESURE_X_PROGRAMME:-$build/src/tavodpr}
floor=$build/bench/startup/startup_floor
probe=$build/bench/startup/libstartup_probe.so
avant=${MESURE_X_AVANT:-}
for f in "$program" "$floor" "$probe" /usr/bin/time ${avant:+"$avant"}; do
    [ -e "$f" ] || { echo "mesure-x: $f is missing (build the benchmarks first)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "mesure-x: xvfb-run is missing" >&2; exit 1; }
program=$(readlink -f "$program")
[ -n "$avant" ] && avant=$(readlink -f "$avant")
kinds="floor code dialog${avant:+ code-avant dialog-avant}"
floor=$(readlink -f "$floor")
probe=$(readlink -f "$probe")

work=$(mktemp -d /tmp/mesure-x.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A home with settings (the zoom $2), a scores folder holding the pupil
# BENCH, and a cache.
make_home() {
    local home=$1
    mkdir -p "$home/config" "$home/data" "$home/run" "$home/scores" "$home/cache"
    chmod 700 "$home/run"
    printf '[Installation]\nScores=%s\n[TAVODPR]\nZoom=%s\n' "$home/scores" "$2" \
        >"$home/config/rodazuve.ini"
    python3 - "$home/scores/BENCH.sco" <<'EOF'
import sys
header = bytearray(53)
def put(at, text):
    header[at] = len(text)
    header[at + 1:at + 1 + len(text)] = text.encode()
put(0, "MESURE"); put(21, "Demarrage"); put(42, "BENCH")
open(sys.argv[1], "wb").write(header)
EOF
}

# One start inside the X server: prints "milliseconds peak_kilobytes".
# $1: home, $2: the probe's window, $3: scale factor for the floor or "",
# then the command.
cat >"$work/start.sh" <<'EOF'
#!/bin/bash
set -u
home=$1 window=$2 scale=$3
shift 3
out=$(mktemp "$home/out.XXXXXX")
mem=$(mktemp "$home/mem.XXXXXX")
env_scale=()
[ -n "$scale" ] && env_scale=(QT_SCALE_FACTOR="$scale")
start=$EPOCHREALTIME
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
    LD_PRELOAD="$PROBE" STARTUP_PROBE_WINDOW="$window" "${env_scale[@]}" \
    /usr/bin/time -v -o "$mem" "$@" >"$out" 2>/dev/null || true
painted=$(awk '$1 == "first-paint" { print $3 }' "$out")
peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$mem")
rm -f "$out" "$mem"
if [ -z "$painted" ]; then
    echo "fail 0"
    exit 0
fi
# EPOCHREALTIME is seconds with microseconds after the decimal mark.
start_ns=$(( ${start/./} * 1000 ))
echo "$(( (painted - start_ns) / 1000 )) $peak"
EOF
chmod +x "$work/start.sh"

# The rounds of one screen, inside its own X server.
cat >"$work/screen.sh" <<'EOF'
#!/bin/bash
set -u
zoom=$1 rounds=$2 pause_ms=$3 homes=$4
read -r -a kinds <<<"$KINDS"
n=${#kinds[@]}
for ((r = -1; r < rounds; r++)); do
    for ((k = 0; k < n; k++)); do
        # The order turns with the round: floor first, second, third...
        i=$(( (k + (r < 0 ? 0 : r)) % n ))
        kind=${kinds[$i]}
        sleep "$(awk -v p="$pause_ms" 'BEGIN { print p / 1000 }')"
        case $kind in
            floor) line=$("$START" "$homes/floor" Floor "$zoom" "$FLOOR") ;;
            code) line=$("$START" "$homes/code" Form1 "" "$PROGRAM" /1 BENCH) ;;
            dialog) line=$("$START" "$homes/dialog" TCodeEleveForm "" "$PROGRAM") ;;
            code-avant) line=$("$START" "$homes/code-avant" Form1 "" "$AVANT" /1 BENCH) ;;
            dialog-avant) line=$("$START" "$homes/dialog-avant" TCodeEleveForm "" "$AVANT") ;;
        esac
        [ "$r" -ge 0 ] && echo "$r $kind $line"
    done
done
EOF
chmod +x "$work/screen.sh"

echo "outside measure on X: $rounds rounds, a pause of $pause_ms ms, $(uptime | sed 's/.*load/load/')"
printf '%-10s %-5s  %-30s %-30s %s\n' screen zoom "with a code / floor" "code dialog / floor" "peak memory (code, dialog)"
for screen in ${MESURE_X_ECRANS:-640x480:1 1024x768:1.6 1920x1080:2.25}; do
    size=${screen%%:*}
    zoom=${screen##*:}
    homes=$work/$size-$zoom
    for kind in $kinds; do make_home "$homes/$kind" "$zoom"; done
    # xvfb-run -a may pick a display number that another server takes at the
    # same moment: one more try then.
    for try in 1 2; do
        if PROBE=$probe START=$work/start.sh FLOOR=$floor PROGRAM=$program AVANT=$avant KINDS=$kinds \
            xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp ${MESURE_X_SERVEUR:--noreset}" \
            "$work/screen.sh" "$zoom" "$rounds" "$pause_ms" "$homes" >"$homes/runs.txt"; then
            break
        fi
        echo "mesure-x: the X server at $size failed (try $try)" >&2
        [ "$try" = 2 ] && exit 1
    done
    if grep -q " fail " "$homes/runs.txt"; then
        echo "mesure-x: a start at $size reported no first paint" >&2
        exit 1
    fi
    awk -v size="$size" -v zoom="$zoom" -v avant="${avant:+1}" '
        function median(a, n,    i, j, t) {
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { ms[$2, $1] = $3 / 1000; kb[$2, $1] = $4; if ($1 + 1 > n) n = $1 + 1 }
        function line(label, code, dialog) {
            printf "%-10s %-5s  %5.1f / %5.1f ms = %.2f (%.2f)  %5.1f / %5.1f ms = %.2f (%.2f)  %.1f / %.1f MiB = %.2f, %.2f%s\n",
                size, zoom,
                medMs[code], medMs["floor"], medMs[code] / medMs["floor"], paired[code],
                medMs[dialog], medMs["floor"], medMs[dialog] / medMs["floor"], paired[dialog],
                medKb[code] / 1024, medKb["floor"] / 1024, medKb[code] / medKb["floor"],
                medKb[dialog] / medKb["floor"], label
        }
        END {
            nk = split(avant ? "floor code dialog code-avant dialog-avant" : "floor code dialog", kinds, " ")
            for (k = 1; k <= nk; k++) {
                for (r = 0; r < n; r++) { t[r + 1] = ms[kinds[k], r]; m[r + 1] = kb[kinds[k], r] }
                medMs[kinds[k]] = median(t, n); medKb[kinds[k]] = median(m, n)
            }
            for (k = 2; k <= nk; k++) {
                for (r = 0; r < n; r++) p[r + 1] = ms[kinds[k], r] / ms["floor", r]
                paired[kinds[k]] = median(p, n)
            }
            line("", "code", "dialog")
            if (avant) {
                line("  (MESURE_X_AVANT)", "code-avant", "dialog-avant")
                for (k = 2; k <= 3; k++) {
                    for (r = 0; r < n; r++) p[r + 1] = ms[kinds[k], r] / ms[kinds[k] "-avant", r]
                    after[kinds[k]] = median(p, n)
                }
                printf "%-10s %-5s  this build against MESURE_X_AVANT, median of the paired ratios: with a code %.3f, code dialog %.3f\n",
                    size, zoom, after["code"], after["dialog"]
            }
        }' "$homes/runs.txt"
done
echo "(times: medians, their ratio, in brackets the median of the paired ratios of each round;"
echo " memory: median peak resident sizes, program against floor; aims: 1.10 each)"
