#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program on a scores folder whose server stops answering while
# the pupil identifies and while he presses « Scores »: a private sshd on
# 127.0.0.1 (a port of its own, keys made for the run) serves one folder,
# mounted with sshfs and the README's options; the program runs on a
# private X server, driven by xdotool. The sftp-server is stopped
# (SIGSTOP) before the pupil's code is typed, and before « Scores » is
# pressed; screenshots show the window while it waits (the note
# "Lecture…" painted by its timers) and the box at the bound; once the
# server runs again, OK (or Alt+S) again does what it always does.
# Run by hand, as root (sshd, FUSE mounts): bench/partage/lecture-figee.sh BUILD [SHOTS]
# Needs openssh-server, sshfs, xvfb, xdotool and imagemagick. Everything
# but the screenshots (in SHOTS, /tmp/lecture-figee by default) is removed.
set -euo pipefail
build=$(realpath "${1:-build}")
shots=${2:-/tmp/lecture-figee}
port=${PORT:-22924}
programme=$build/src/tavodpr
. "$(dirname "$0")/serveur-ssh.sh"
[ -x "$programme" ] || { echo "no $programme: build the project first" >&2; exit 1; }
mkdir -p "$shots"

poste_sur_partage lecture "$port"

cat > "$w/pilote.sh" <<'PILOTE'
set -u
t0=$(date +%s.%N)
t() { python3 -c "print(f'{$(date +%s.%N) - $t0:6.2f} s')"; }
boites() { grep -c '^BOITE' "$W/boites.txt"; }
derniere() { grep '^BOITE' "$W/boites.txt" | tail -1; }
attendre_boite() { # boxes seen before, timeout in tenths
  for _ in $(seq "$2"); do [ "$(boites)" -gt "$1" ] && return 0; sleep 0.1; done
  return 1
}
fenetre() { # title, timeout in tenths
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
"$PROGRAMME" /-1 2> "$W/boites.txt" &
prog=$!
code=$(fenetre "Contrôle d'identification" 100) || { echo "no code dialog"; exit 1; }
echo "$(t) code dialog $code"
xdotool windowactivate --sync "$code" 2>/dev/null; xdotool windowfocus --sync "$code"
kill -STOP "$SFTP"
echo "$(t) sftp-server stopped; Alt+L (the list of codes)"
xdotool key alt+l
sleep 2; import -window root "$SHOTS/0-liste-2s.png"
attendre_boite 0 250 && echo "$(t) box: $(derniere)"
kill -CONT "$SFTP"
xdotool key Return   # the box's OK: the list comes, empty
liste=$(fenetre "Codes pour RodaZuve" 30) && echo "$(t) list dialog" && xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$code" 2>/dev/null; xdotool windowfocus --sync "$code"
xdotool key --clearmodifiers --repeat 8 BackSpace
xdotool key --clearmodifiers alt+l
liste=$(fenetre "Codes pour RodaZuve" 50) && echo "$(t) list dialog again" && sleep 0.5 &&
  import -window root "$SHOTS/0-liste-apres.png" && xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$code" 2>/dev/null; xdotool windowfocus --sync "$code"
xdotool key --clearmodifiers --repeat 8 BackSpace
xdotool type --delay 30 PIERRE
kill -STOP "$SFTP"
echo "$(t) sftp-server stopped; Enter"
xdotool key Return
sleep 0.5; import -window root "$SHOTS/1-code-0,5s.png"
sleep 1.5; import -window root "$SHOTS/2-code-2s.png"
echo "$(t) shots at 0.5 s and 2 s"
n=$(boites); attendre_boite "$n" 250 && echo "$(t) box: $(derniere)"
import -window root "$SHOTS/3-code-borne.png"
kill -CONT "$SFTP"
echo "$(t) sftp-server running again"
xdotool key Return   # the box's OK
sleep 0.5
xdotool windowfocus --sync "$code" 2>/dev/null; xdotool key Return   # the dialog's OK again
main=$(fenetre "Dizuvedid" 150) && echo "$(t) main window: the pupil is identified"
sleep 1
xdotool windowactivate --sync "$main" 2>/dev/null; xdotool windowfocus --sync "$main"
kill -STOP "$SFTP"
echo "$(t) sftp-server stopped; Alt+S (Scores)"
n=$(boites)
xdotool key alt+s
sleep 2; import -window root "$SHOTS/4-scores-2s.png"
attendre_boite "$n" 250; echo "$(t) box: $(derniere)"
import -window root "$SHOTS/5-scores-borne.png"
kill -CONT "$SFTP"
echo "$(t) sftp-server running again"
xdotool key Return
sleep 0.5
n=$(boites)
xdotool windowfocus --sync "$main"; xdotool key alt+s
attendre_boite "$n" 50; echo "$(t) box: $(derniere)"
import -window root "$SHOTS/6-scores-apres.png"
xdotool key Return
kill "$prog"
PILOTE

HOME=$w/home XDG_CONFIG_HOME=$w/home/config XDG_DATA_HOME=$w/home/data \
  TAVODPR_TRACE_BOITES=1 QT_QPA_PLATFORM=xcb PROGRAMME=$programme W=$w SFTP=$sftp SHOTS=$shots \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$w/pilote.sh"
echo "boxes the program showed:"
grep '^BOITE' "$w/boites.txt" | sed 's/^/  /' || true
[ "$(sha256sum < "$w/serveur/PIERRE.sco")" = "$sha_avant" ] && echo "score file unchanged, to the byte"
