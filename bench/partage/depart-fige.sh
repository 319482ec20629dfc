#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program on a scores folder whose server has stopped answering
# before it starts, or stops while the pupil works: a private sshd on
# 127.0.0.1 serves one folder, mounted with sshfs and the README's options;
# the program runs on a private X server, driven by xdotool, and the
# sftp-server of the mount is stopped with SIGSTOP. Each scene says when
# the first window was on the screen, what the pupil could do, and how the
# program ended (its exit status, the score file to the byte):
#   1 no code, server stopped at start: the code dialog, « Lecture… », the
#     bound's box; the server back, the code typed, the main window;
#   2 code on the command line, server stopped at start: the dialog with
#     the code; Escape at 3 s leaves;
#   3 the same, Alt+A (« Annuler ») at 3 s;
#   4 the main window, server stopped, « Scores », then a click on
#     « Quitter » at 2 s;
#   5 the main window, server stopped, a wrong answer: the box "Erreur,
#     passons à la suite ..." (the class's settings are read for it);
#   6 a whole series, the server stopped before its last answer: the save
#     waits, « Quitter » ends the wait, the pupil leaves without his score;
#     the score file is left whole (the save given up ends with the process);
#   7 no code, « Lister » on a stopped server, then Escape.
# Run by hand, as root (sshd, FUSE mounts):
#   bench/partage/depart-fige.sh BUILD [SHOTS] [SCENES]
# Needs openssh-server, sshfs, xvfb, xdotool and imagemagick. Everything
# but the screenshots (in SHOTS, /tmp/depart-fige by default) is removed.
set -euo pipefail
build=$(realpath "${1:-build}")
shots=${2:-/tmp/depart-fige}
scenes=${3:-1 2 3 4 5 6 7}
port=${PORT:-22925}
programme=${PROGRAMME:-$build/src/tavodpr}
. "$(dirname "$0")/serveur-ssh.sh"
[ -x "$programme" ] || { echo "no $programme: build the project first" >&2; exit 1; }
mkdir -p "$shots"

poste_sur_partage depart "$port"
printf '[TAVODPR]\nCorrection=1\nExplication=1\n' > "$w/serveur/reglages-classe.ini"

cat > "$w/pilote.sh" <<'PILOTE'
set -u
maintenant() { date +%s.%N; }
depuis() { python3 -c "print(f'{$(maintenant) - $1:6.2f} s')"; }
fenetre() { # title, timeout in tenths
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
boites() { grep -c '^BOITE' "$W/boites.txt" 2>/dev/null || true; }
attendre_boite() { # boxes seen before, timeout in tenths
  for _ in $(seq "$2"); do [ "$(boites)" -gt "$1" ] && return 0; sleep 0.1; done
  return 1
}
fin() { # the program's end as the pupil sees it (its windows gone), timeout in tenths
  for _ in $(seq "$2"); do
    if [ -z "$(xdotool search --onlyvisible --pid "$prog" 2>/dev/null)" ]; then
      echo "$(depuis "$1") the program's windows are gone"
      break
    fi
    sleep 0.05
  done
  # Its main thread gone, a thread still in a call on the stopped server
  # keeps the process until the mount answers or gives up.
  for _ in $(seq 400); do
    if ! kill -0 "$prog" 2>/dev/null; then
      wait "$prog"; st=$?
      echo "$(depuis "$1") program ended, status $st"
      return 0
    fi
    [ "$(awk '/^State:/ {print $2}' "/proc/$prog/status" 2>/dev/null)" = Z ] &&
      [ -z "${zombie:-}" ] && zombie=1 && echo "$(depuis "$1") main thread ended"
    [ "${3:-}" = reprendre ] && [ -n "${zombie:-}" ] && kill -CONT "$SFTP"
    sleep 0.05
  done
  echo "program still running"; kill "$prog"
  return 1
}
lancer() { : > "$W/boites.txt"; "$PROGRAMME" "$@" 2>> "$W/boites.txt" & prog=$!; t0=$(maintenant); }
principale() { # the main window, by its title
  fenetre "Dizuvedid" 150
}

for scene in $SCENES; do
case $scene in
1)
  echo "== 1: no code, server stopped at start"
  kill -STOP "$SFTP"
  lancer /-1
  code=$(fenetre "Contrôle d'identification" 200) && echo "$(depuis "$t0") code dialog on the screen"
  sleep 0.3; import -window root "$SHOTS/1-depart-dialogue.png"
  sleep 2; import -window root "$SHOTS/1-depart-lecture.png"
  attendre_boite 0 250 && echo "$(depuis "$t0") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  import -window root "$SHOTS/1-depart-borne.png"
  kill -CONT "$SFTP"
  xdotool key Return   # the box's OK
  sleep 0.5
  xdotool windowfocus --sync "$code" 2>/dev/null
  xdotool type --delay 30 PIERRE; xdotool key Return
  main=$(principale) && echo "$(depuis "$t0") main window: the pupil is identified"
  sleep 1; import -window root "$SHOTS/1-principale.png"
  kill "$prog"; wait "$prog" 2>/dev/null ;;
2|3)
  kill -STOP "$SFTP"
  lancer /-1 PIERRE
  code=$(fenetre "Contrôle d'identification" 200) && echo "$(depuis "$t0") code dialog on the screen"
  sleep 2.5; import -window root "$SHOTS/$scene-depart-code.png"
  xdotool windowfocus --sync "$code" 2>/dev/null
  t1=$(maintenant)
  if [ "$scene" = 2 ]; then echo "== 2: Escape"; xdotool key Escape
  else echo "== 3: Alt+A"; xdotool key alt+a; fi
  sleep 0.3; import -window root "$SHOTS/$scene-apres-sortie.png"
  zombie=; fin "$t1" 100 reprendre
  echo "  boxes: $(boites)"
  kill -CONT "$SFTP"; sleep 0.5 ;;
4)
  echo "== 4: « Scores » on a stopped server, then « Quitter »"
  lancer /-1 PIERRE
  main=$(principale) && echo "$(depuis "$t0") main window"
  sleep 1
  xdotool windowactivate --sync "$main" 2>/dev/null; xdotool windowfocus --sync "$main"
  kill -STOP "$SFTP"
  xdotool key alt+s
  sleep 2; import -window root "$SHOTS/4-scores-lecture.png"
  # « Quitter »: the bottom bar's first button, found on the screen.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  t1=$(maintenant)
  xdotool mousemove --sync $((X + QUITTER_X * WIDTH / 1000)) $((Y + QUITTER_Y * HEIGHT / 1000)) click 1
  attendre_boite 0 50 && echo "$(depuis "$t1") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  sleep 0.3; import -window root "$SHOTS/4-apres-quitter.png"
  xdotool key alt+o   # « Oui »: leave
  zombie=; fin "$t1" 60 reprendre
  echo "  boxes: $(boites)"
  kill -CONT "$SFTP"; sleep 0.5 ;;
5)
  echo "== 5: a wrong answer on a stopped server"
  lancer /-1 PIERRE
  main=$(principale) && echo "$(depuis "$t0") main window"
  sleep 1
  xdotool windowactivate --sync "$main" 2>/dev/null; xdotool windowfocus --sync "$main"
  kill -STOP "$SFTP"
  n=$(boites)
  xdotool type --delay 30 999999; t1=$(maintenant); xdotool key Return
  attendre_boite "$n" 300 && echo "$(depuis "$t1") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  import -window root "$SHOTS/5-erreur.png"
  kill -CONT "$SFTP"
  xdotool key Return; sleep 0.5
  kill "$prog"; wait "$prog" 2>/dev/null ;;
6)
  echo "== 6: the series' save on a stopped server, « Quitter » during its wait, then leaving"
  lancer /-1 PIERRE
  main=$(principale) && echo "$(depuis "$t0") main window"
  sleep 1
  xdotool windowactivate --sync "$main" 2>/dev/null; xdotool windowfocus --sync "$main"
  for q in $(seq 10); do
    [ "$q" = 10 ] && kill -STOP "$SFTP" && echo "  sftp-server stopped before the last answer"
    n=$(boites)
    xdotool type --delay 20 999999; xdotool key Return
    attendre_boite "$n" 100 || { echo "  no box at question $q"; break; }
    [ "$q" = 10 ] && break
    sleep 0.2; xdotool key Return; sleep 0.3
  done
  n=$(boites); xdotool key Return   # the last « Erreur » box: the save starts
  sleep 2; import -window root "$SHOTS/6-enregistrement.png"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  t1=$(maintenant)
  xdotool mousemove --sync $((X + QUITTER_X * WIDTH / 1000)) $((Y + QUITTER_Y * HEIGHT / 1000)) click 1
  attendre_boite "$n" 50 && echo "$(depuis "$t1") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  sleep 0.3; import -window root "$SHOTS/6-apres-quitter.png"
  n=$(boites); xdotool key Return
  attendre_boite "$n" 50 && echo "$(depuis "$t1") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  sleep 0.3; import -window root "$SHOTS/6-quitter-sans-score.png"
  n=$(boites); xdotool key alt+o
  # The summary, once the journal's last answers have had their 3 s.
  attendre_boite "$n" 80 && echo "$(depuis "$t1") box: $(grep '^BOITE' "$W/boites.txt" | tail -1)"
  sleep 0.3; import -window root "$SHOTS/6-resume.png"
  xdotool key Return
  zombie=; fin "$t1" 100 reprendre
  ls -la "$W/serveur" | sed 's/^/  /' ;;
7)
  echo "== 7: the list of codes on a stopped server, then Escape"
  lancer /-1
  code=$(fenetre "Contrôle d'identification" 100) && echo "$(depuis "$t0") code dialog on the screen"
  xdotool windowactivate --sync "$code" 2>/dev/null; xdotool windowfocus --sync "$code"
  kill -STOP "$SFTP"
  xdotool key alt+l
  sleep 2; import -window root "$SHOTS/7-liste-lecture.png"
  t1=$(maintenant); xdotool key Escape
  zombie=; fin "$t1" 100 reprendre
  echo "  boxes: $(boites)" ;;
esac
done
PILOTE

HOME=$w/home XDG_CONFIG_HOME=$w/home/config XDG_DATA_HOME=$w/home/data \
  TAVODPR_TRACE_BOITES=1 QT_QPA_PLATFORM=xcb PROGRAMME=$programme W=$w SFTP=$sftp SHOTS=$shots \
  SCENES="$scenes" QUITTER_X=${QUITTER_X:-78} QUITTER_Y=${QUITTER_Y:-966} \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$w/pilote.sh"
[ "$(sha256sum < "$w/serveur/PIERRE.sco")" = "$sha_avant" ] && echo "score file unchanged, to the byte"
ls "$w/serveur"
