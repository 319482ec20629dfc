#!/usr/bin/python3
# Dumps what a screen reader sees of one application through AT-SPI: one
# line per object, indented by depth, with its role, name, description and,
# for objects that have them, its value and its text.
# Usage: arbre-atspi.py <application name> [seconds to wait for it]
import sys
import time

import pyatspi


def texte(obj):
    try:
        t = obj.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def valeur(obj):
    try:
        return obj.queryValue().currentValue
    except NotImplementedError:
        return None


def ecrire(obj, profondeur):
    champs = [obj.getRoleName(), repr(obj.name or ""), repr(obj.description or "")]
    v = valeur(obj)
    if v is not None:
        champs.append("valeur=%g" % v)
    t = texte(obj)
    if t is not None and obj.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
                                           pyatspi.ROLE_PASSWORD_TEXT):
        champs.append("texte=%r" % t)
    etats = obj.getState()
    if etats.contains(pyatspi.STATE_FOCUSABLE):
        champs.append("focusable")
    if etats.contains(pyatspi.STATE_FOCUSED):
        champs.append("focused")
    print("  " * profondeur + " ".join(champs))
    for i in range(obj.childCount):
        enfant = obj.getChildAtIndex(i)
        if enfant is not None:
            ecrire(enfant, profondeur + 1)


def main():
    nom = sys.argv[1]
    delai = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    fin = time.time() + delai
    while True:
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.name == nom and app.childCount > 0:
                ecrire(app, 0)
                return 0
        if time.time() > fin:
            print("no application %r on the accessibility bus" % nom, file=sys.stderr)
            return 1
        time.sleep(0.2)


sys.exit(main())
