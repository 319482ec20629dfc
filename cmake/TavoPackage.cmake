# SPDX-License-Identifier: GPL-3.0-or-later
#
# One Debian package per program installed by tavo_install_program, built by
# CPack's DEB generator (`make deb`). Only those components are packaged, so
# that a file installed without a component never makes a package of its own.
# The runtime dependencies come from the binaries (dpkg-shlibdeps), plus the
# fonts the forms ask for by name, Qt's French translations and its SVG image
# plugin, which no library depends on.

get_property(tavo_programs GLOBAL PROPERTY TAVO_PROGRAMS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TAVO_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${TAVO_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${tavo_programs})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Qt's SVG image plugin (libqt6svg6) draws the pictures at the screen's zoom;
# a plugin, no library of the programs, so the binaries do not name it.
set(tavo_depends "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n, libqt6svg6")

# The description's first line is the synopsis; CPack indents the rest and
# writes an empty line as " .".
set(CPACK_DEBIAN_TAVODPR_PACKAGE_NAME tavodpr)
set(CPACK_DEBIAN_TAVODPR_PACKAGE_DEPENDS "${tavo_depends}")
set(CPACK_DEBIAN_TAVODPR_DESCRIPTION "number-line exercise for school pupils, in French
An exercise for school pupils: read the abscissa of a point marked on a
graduated number line, or place a point of given abscissa by clicking on the
line, in ten questions. Each pupil's score goes into a score file shared with
the other programs of the RodaZuve family, in a folder that a whole class can
share.

Un exercice pour les élèves : lire l'abscisse d'un point marqué sur une
droite numérique graduée, ou placer un point d'abscisse donnée en cliquant
sur la droite, en dix questions. Le score de chaque élève va dans un fichier
de scores partagé avec les autres programmes de la famille RodaZuve, dans un
dossier que toute une classe peut partager.")

set(CPACK_DEBIAN_RODAZUVE-RESULTATS_PACKAGE_NAME rodazuve-resultats)
set(CPACK_DEBIAN_RODAZUVE-RESULTATS_PACKAGE_DEPENDS "${tavo_depends}")
set(CPACK_DEBIAN_RODAZUVE-RESULTATS_DESCRIPTION "teacher's view of the RodaZuve pupils' scores, in French
For teachers: reads the pupils' score files that the RodaZuve family of
exercises writes into the shared scores folder, and shows each pupil's
attempts and last score per exercise, with filters by class, programme and
theme, a summary and a chart; exports CSV and PDF. It never writes a score
file.

Pour l'enseignant : lit les fichiers de scores que les exercices de la
famille RodaZuve écrivent dans le dossier des scores partagé, et montre pour
chaque élève ses essais et son dernier score par exercice, avec des filtres
par classe, programme et thème, un résumé et un graphique ; exporte en CSV
et en PDF. Il n'écrit jamais dans un fichier de scores.")

# What the packages hold, and nothing else (not the tests): `make deb` builds
# this target, and CPack's install step (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY)
# builds nothing more.
add_custom_target(tavo_programmes)
foreach(program ${tavo_programs})
  add_dependencies(tavo_programmes ${program} ${program}_desktop)
endforeach()

include(CPack)
