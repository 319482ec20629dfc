#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The critical path of a build made by CMake's Makefile generator, from the
# journal that chrono.sh writes: make starts a target once every target it
# depends on is built (CMakeFiles/Makefile2), its objects once its own
# precompiled header is built, and links it once they are all compiled; so
# the longest chain of compiles and links is, over the targets, its own
# longest object (after its precompiled header) plus its link, plus the
# longest chain of the targets it waits for. Each step counts as its
# processor time (user and system), which the machine's load changes much
# less than the step's duration. moc, uic, rcc and the archiver are not in
# the journal and count as nothing.
# Usage: chemin.py BUILD_DIR JOURNAL TARGET
import collections
import os
import re
import sys

build, journal, cible = sys.argv[1], sys.argv[2], sys.argv[3]
build = os.path.realpath(build)

deps = collections.defaultdict(set)
with open(os.path.join(build, 'CMakeFiles', 'Makefile2')) as f:
    for ligne in f:
        m = re.match(r'^(\S+)\.dir/all: (\S+)\.dir/all$', ligne.strip())
        if m:
            deps[os.path.basename(m.group(1))].add(os.path.basename(m.group(2)))

objets = collections.defaultdict(list)  # target -> [(duration, output)]
entetes = collections.defaultdict(float)
liens = {}
total = 0.0
with open(journal) as f:
    for ligne in f:
        debut, fin, utilisateur, systeme, sortie = ligne.split(maxsplit=4)
        sortie = sortie.strip()
        duree = float(utilisateur) + float(systeme)
        total += duree
        m = re.search(r'/CMakeFiles/([^/]+)\.dir/', sortie)
        if m:
            if sortie.endswith('.gch'):
                entetes[m.group(1)] += duree
            else:
                objets[m.group(1)].append((duree, os.path.basename(sortie)))
        else:
            nom = os.path.basename(sortie)
            nom = nom[:-3] if nom.endswith('.so') else nom
            liens[nom] = duree

memo = {}


def chemin(t):
    if t in memo:
        return memo[t]
    propre = entetes.get(t, 0.0)
    etapes = []
    if t in entetes:
        etapes.append('%s precompiled header %.1f' % (t, entetes[t]))
    if objets.get(t):
        d, o = max(objets[t])
        propre += d
        etapes.append('%s %.1f' % (o, d))
    if t in liens:
        propre += liens[t]
        etapes.append('link %s %.1f' % (t, liens[t]))
    avant = (0.0, [])
    for d in deps.get(t, ()):
        c = chemin(d)
        if c[0] > avant[0]:
            avant = c
    memo[t] = (avant[0] + propre, avant[1] + etapes)
    return memo[t]


duree, etapes = chemin(cible)
print('compiles and links: %.0f s of processor in all; critical path %.1f s: %s'
      % (total, duree, ' -> '.join(etapes)))
