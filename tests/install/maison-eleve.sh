#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes a home for one start of the exercise by a registered pupil: its XDG
# folders (config, data, cache, run) and a scores folder named by the
# settings file, holding the pupil DUPONT (Jean, CM2), so that the program
# opens on its main window.
# Usage: maison-eleve.sh <folder of the home>
set -euo pipefail
home=$1
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/run" "$home/scores"
chmod 700 "$home/run"
printf '[Installation]\nScores=%s\n' "$home/scores" >"$home/config/rodazuve.ini"
{
  printf '\006DUPONT\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
  printf '\004Jean\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
  printf '\003CM2\000\000\000\000\000\000\000'
} >"$home/scores/DUPONT.sco"
