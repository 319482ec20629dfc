#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Compiler and linker launcher of mesure.sh: runs the command and appends to
# the file named by CONSTRUCTION_JOURNAL its start and end (seconds since
# the epoch), its processor time (user and system, GNU time) and its output
# (what follows -o).
temps=$(mktemp)
debut=$EPOCHREALTIME
/usr/bin/time -q -f '%U %S' -o "$temps" "$@"
etat=$?
fin=$EPOCHREALTIME
sortie=
precedent=
for a in "$@"; do
    [ "$precedent" = -o ] && sortie=$a
    precedent=$a
done
echo "$debut $fin $(tail -n1 "$temps") $PWD/$sortie" >>"${CONSTRUCTION_JOURNAL:-/dev/null}"
rm -f "$temps"
exit $etat
