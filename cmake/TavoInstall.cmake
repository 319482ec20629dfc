# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs one program of the project as a desktop program: the binary, its
# desktop entry, its AppStream metainfo, its icon (SVG, and PNG at every size
# the desktops look for, rendered from the same SVG by tavo_svg2png at build
# time), its manual page (compressed, as Debian installs them), and the
# copyright and changelog under share/doc/<program>/, its help document and
# its lintian overrides (packaging/<program>/lintian-overrides) when
# TAVO_LINTIAN_OVERRIDES is on. Every file goes into an
# install component named after the program, one Debian package each.
#
#   tavo_install_program(<target> ID <reverse-DNS id> ICON <svg>
#                        DESKTOP <desktop.in> METAINFO <metainfo.xml.in>
#                        MANPAGE <page.N> [HELP <file> HELP_NAME <name>])
#
# In the .in files, @TAVO_ID@, @TAVO_HOMEPAGE@, @TAVO_DEVELOPER@ and
# @PROJECT_VERSION@ are replaced.

set(TAVO_HOMEPAGE "https://rodazuve.fr/tavodpr/" CACHE STRING
  "Home page of the project, in the metainfo and the packages (ends with /)")
set(TAVO_DEVELOPER "Équipe TAVODPR" CACHE STRING "Developer's name in the metainfo")
set(TAVO_MAINTAINER "Équipe TAVODPR <tavodpr@rodazuve.fr>" CACHE STRING
  "Maintainer of the Debian packages")
set(TAVO_ICON_SIZES 16 24 32 48 64 128 256)

function(tavo_install_program target)
  cmake_parse_arguments(ARG "" "ID;ICON;DESKTOP;METAINFO;MANPAGE;HELP;HELP_NAME" "" ${ARGN})
  set(component ${target})
  set(out ${PROJECT_BINARY_DIR}/desktop/${target})
  file(MAKE_DIRECTORY ${out})

  # The program gives the desktop its entry's name (TAVO_DESKTOP_ID), so that
  # its windows are matched with the entry, for the icon and on Wayland; to
  # its own source, compiled apart when made by tavo_add_program.
  if(TARGET ${target}_source)
    target_compile_definitions(${target}_source PRIVATE TAVO_DESKTOP_ID="${ARG_ID}")
  else()
    target_compile_definitions(${target} PRIVATE TAVO_DESKTOP_ID="${ARG_ID}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})

  set(TAVO_ID ${ARG_ID})
  configure_file(${ARG_DESKTOP} ${out}/${ARG_ID}.desktop @ONLY)
  configure_file(${ARG_METAINFO} ${out}/${ARG_ID}.metainfo.xml @ONLY)
  install(FILES ${out}/${ARG_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${component})
  install(FILES ${out}/${ARG_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${component})

  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${ARG_ICON} DESTINATION ${icons}/scalable/apps
    RENAME ${ARG_ID}.svg COMPONENT ${component})
  set(built)
  foreach(size ${TAVO_ICON_SIZES})
    set(png ${out}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:tavo_svg2png> ${ARG_ICON} ${png} ${size}
      DEPENDS tavo_svg2png ${ARG_ICON}
      COMMENT "Rendering the ${size} pixel icon of ${target}" VERBATIM)
    install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps
      RENAME ${ARG_ID}.png COMPONENT ${component})
    list(APPEND built ${png})
  endforeach()

  # gzip -n leaves out the name and time, so that two builds give the same
  # bytes.
  get_filename_component(page ${ARG_MANPAGE} NAME)
  string(REGEX MATCH "[1-9]$" section ${page})
  set(gz ${out}/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${ARG_MANPAGE} ${gz}
    DEPENDS ${ARG_MANPAGE} COMMENT "Compressing the manual page ${page}" VERBATIM)
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  list(APPEND built ${gz})

  set(changelog ${out}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
  list(APPEND built ${changelog})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${target} COMPONENT ${component})

  set(overrides ${PROJECT_SOURCE_DIR}/packaging/${target}/lintian-overrides)
  # Only a Debian package carries them (scripts/make-deb.sh): under any
  # other prefix nothing would read them.
  if(EXISTS ${overrides} AND TAVO_LINTIAN_OVERRIDES)
    install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
      RENAME ${target} COMPONENT ${component})
  endif()

  if(ARG_HELP)
    install(FILES ${ARG_HELP} DESTINATION ${CMAKE_INSTALL_DATADIR}/${target}
      RENAME ${ARG_HELP_NAME} COMPONENT ${component})
  endif()

  add_custom_target(${target}_desktop ALL DEPENDS ${built})
  set_property(GLOBAL APPEND PROPERTY TAVO_PROGRAMS ${target})
endfunction()
