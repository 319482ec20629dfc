# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the share measurements: a private sshd on 127.0.0.1 serving
# folders of this machine, with keys made for the run under $1/ssh, and
# sshfs mounts of it with the README's options.
#   serveur_ssh DIR PORT     starts sshd; sets sshd_pid
#   monter_sshfs DIR PORT FOLDER MOUNT
#                            mounts FOLDER at MOUNT; sets sftp_pid, the
#                            sftp-server that serves this mount
#   ecrire_fiche_pierre FILE writes the 53-byte header of DUPONT Pierre, CM2
#   poste_sur_partage NAME PORT
#                            a station whose scores folder is on the share:
#                            sets w (a temporary folder, removed at exit with
#                            the mount, the server and $prog), sftp, and
#                            sha_avant (of the pupil PIERRE's file, made)
serveur_ssh() {
  local w=$1 port=$2
  mkdir -p "$w/ssh"
  ssh-keygen -q -t ed25519 -N '' -f "$w/ssh/hote"
  ssh-keygen -q -t ed25519 -N '' -f "$w/ssh/client"
  cp "$w/ssh/client.pub" "$w/ssh/autorises"
  cat > "$w/ssh/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $w/ssh/hote
AuthorizedKeysFile $w/ssh/autorises
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
PidFile $w/ssh/sshd.pid
Subsystem sftp /usr/lib/openssh/sftp-server
CONF
  mkdir -p /run/sshd
  /usr/sbin/sshd -f "$w/ssh/sshd_config" -E "$w/ssh/sshd.log"
  for _ in $(seq 50); do [ -s "$w/ssh/sshd.pid" ] && break; sleep 0.1; done
  sshd_pid=$(cat "$w/ssh/sshd.pid")
}

sftp_pids() { { pgrep -f "^/usr/lib/openssh/sftp-server" || true; } | sort -n; }

monter_sshfs() {
  local w=$1 port=$2 dossier=$3 point=$4 avant
  avant=$(sftp_pids)
  sshfs -o cache=no,IdentityFile="$w/ssh/client",Port="$port",StrictHostKeyChecking=no \
    -o UserKnownHostsFile=/dev/null,ServerAliveInterval=5,ServerAliveCountMax=2,LogLevel=ERROR \
    "root@127.0.0.1:$dossier" "$point"
  sftp_pid=$(comm -13 <(echo "$avant") <(sftp_pids) | tail -1)
}

ecrire_fiche_pierre() {
  python3 - "$1" <<'PY'
import sys
def s(t, n): return bytes([len(t)]) + t.ljust(n, b'\0')
open(sys.argv[1], 'wb').write(s(b'DUPONT', 20) + s(b'Pierre', 20) + s(b'CM2', 10))
PY
}

poste_sur_partage() {
  w=$(mktemp -d "/tmp/tavo-$1.XXXXXX")
  mkdir -p "$w/serveur" "$w/poste" "$w/ssh" "$w/home/config" "$w/home/data"
  sshd_pid=
  trap finir_poste EXIT
  serveur_ssh "$w" "$2"
  monter_sshfs "$w" "$2" "$w/serveur" "$w/poste"
  sftp=$sftp_pid
  echo "sshd $sshd_pid on 127.0.0.1:$2; sftp-server $sftp"
  ecrire_fiche_pierre "$w/serveur/PIERRE.sco"
  printf '[Installation]\r\nScores=%s\r\n' "$w/poste" > "$w/home/config/rodazuve.ini"
  sha_avant=$(sha256sum < "$w/serveur/PIERRE.sco")
}

finir_poste() {
  set +e
  [ -n "${sftp:-}" ] && kill -CONT "$sftp" 2>/dev/null
  [ -n "${prog:-}" ] && kill "$prog" 2>/dev/null
  mountpoint -q "$w/poste" && fusermount -u -z "$w/poste"
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  sleep 0.5
  rm -rf "$w"
}
