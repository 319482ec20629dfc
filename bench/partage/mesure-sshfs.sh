#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Two "stations" on one sshfs share, on this machine: a private sshd on
# 127.0.0.1 (a port of its own, keys made for the run) serves one folder,
# mounted twice with sshfs (cache=no, ServerAliveInterval=5,
# ServerAliveCountMax=2) as station A and station B. Then:
#   1. SAVES saves from each station at once for the same pupil; the count
#      on the server against the saves that said "saved": attempts lost;
#   2. the sftp-server of station A stopped (SIGSTOP) for STALL seconds
#      during its saves: how long a save and the window's events waited;
#   3. the sftp-server of station B killed during its saves: the lost
#      connection reported, and nothing counted twice.
# Run by hand, as root (sshd, FUSE mounts): bench/partage/mesure-sshfs.sh BUILD
# Needs openssh-server and sshfs. Everything is removed at the end.
set -euo pipefail
build=${1:-build}
saves=${SAVES:-2000}
stall=${STALL:-25}
port=${PORT:-22923}
sauveur=$build/bench/partage/partage_sauveur
. "$(dirname "$0")/serveur-ssh.sh"
[ -x "$sauveur" ] || { echo "no $sauveur: build the project first" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

w=$(mktemp -d /tmp/tavo-partage.XXXXXX)
mkdir -p "$w/serveur" "$w/posteA" "$w/posteB" "$w/ssh"
sshd_pid=
finir() {
  set +e
  for m in posteA posteB; do
    mountpoint -q "$w/$m" && fusermount -u -z "$w/$m"
  done
  [ -n "${pid_a:-}" ] && kill -CONT "$pid_a" 2>/dev/null
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  sleep 0.5
  rm -rf "$w"
}
trap finir EXIT

serveur_ssh "$w" "$port"
monter_sshfs "$w" "$port" "$w/serveur" "$w/posteA"
pid_a=$sftp_pid
monter_sshfs "$w" "$port" "$w/serveur" "$w/posteB"
pid_b=$sftp_pid
echo "sshd $sshd_pid on 127.0.0.1:$port; sftp-server of A $pid_a, of B $pid_b"

# The pupil's file, written on the server: a 53-byte header.
ecrire_fiche_pierre "$w/serveur/PIERRE.sco"
essais() {
  python3 - "$w/serveur/PIERRE.sco" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
n = 0
for at in range(53, len(b) - 21, 22):
    if b[at + 1:at + 1 + b[at]] == b'Lire1':
        n = int.from_bytes(b[at + 18:at + 20], 'little', signed=True)
print(n, len(b))
PY
}
ok_de() { sed -n 's/.* ok \([0-9]*\) .*/\1/p' "$1"; }

echo "== 1. $saves saves from each station at once, same pupil, same exercise"
debut=$(date +%s.%N)
"$sauveur" "$w/posteA" PIERRE "$saves" > "$w/a1.txt" 2>/dev/null &
a=$!
"$sauveur" "$w/posteB" PIERRE "$saves" > "$w/b1.txt" 2>/dev/null &
b=$!
wait "$a" "$b"
fin=$(date +%s.%N)
cat "$w/a1.txt" "$w/b1.txt"
read -r compte taille < <(essais)
ok=$(( $(ok_de "$w/a1.txt") + $(ok_de "$w/b1.txt") ))
echo "saved $ok, counted on the server $compte, lost $(( ok - compte )), file $taille bytes," \
  "$(python3 -c "print(f'{$fin - $debut:.1f}')") s"
ls -a "$w/serveur"

echo "== 2. station A's sftp-server stopped for ${stall} s during its saves"
# A save given up and the next one are one attempt: the next finds the
# first's write and counts nothing more.
avant_a=$(essais | cut -d' ' -f1)
"$sauveur" "$w/posteA" PIERRE 40 > "$w/a2.txt" &
a=$!
sleep 0.3
kill -STOP "$pid_a"
sleep "$stall"
kill -CONT "$pid_a"
wait "$a"
cat "$w/a2.txt"
compte=$(essais | cut -d' ' -f1)
echo "counted before $avant_a, after $compte: +$(( compte - avant_a )) for $(ok_de "$w/a2.txt") saved"

echo "== 3. station B's sftp-server killed during its saves"
avant_b=$(essais | cut -d' ' -f1)
"$sauveur" "$w/posteB" PIERRE 400 > "$w/b3.txt" &
b=$!
sleep 0.5
kill -KILL "$pid_b"
wait "$b"
cat "$w/b3.txt"
read -r compte taille < <(essais)
echo "counted before $avant_b, after $compte: +$(( compte - avant_b )) for $(ok_de "$w/b3.txt") saved"
ls -a "$w/serveur"
