# SPDX-License-Identifier: GPL-3.0-or-later
#
# Removes every file that `cmake --install` listed in the build folder's
# install_manifest.txt, then the project's own folders left empty (never a
# shared one such as share/applications).
#   cmake -DMANIFEST=build/install_manifest.txt -P cmake/TavoUninstall.cmake
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (install first).")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
foreach(f ${files})
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
    if(EXISTS "${f}")
      message(FATAL_ERROR "Cannot remove ${f}")
    endif()
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  get_filename_component(name "${dir}" NAME)
  if(name STREQUAL "tavodpr" OR name STREQUAL "rodazuve-resultats")
    list(APPEND folders "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(dir ${folders})
  file(GLOB left "${dir}/*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
