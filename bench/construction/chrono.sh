#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Compiler and linker launcher of mesure.sh: runs the command and appends
# its start, its end (seconds since the epoch) and its output (what follows
# -o) to the file named by CONSTRUCTION_JOURNAL.
debut=$EPOCHREALTIME
"$@"
etat=$?
fin=$EPOCHREALTIME
sortie=
precedent=
for a in "$@"; do
    [ "$precedent" = -o ] && sortie=$a
    precedent=$a
done
echo "$debut $fin $PWD/$sortie" >>"${CONSTRUCTION_JOURNAL:-/dev/null}"
exit $etat
