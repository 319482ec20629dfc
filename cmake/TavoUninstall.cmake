# SPDX-License-Identifier: GPL-3.0-or-later
#
# Removes every file that the installation listed (MANIFEST), then the
# folders that it made (FOLDERS, written by scripts/install.sh) that are
# empty now, the deepest first; a folder that existed before the
# installation is never in that list. Without FOLDERS (an installation made
# by an older version), only the project's own folders left empty go.
#   cmake -DMANIFEST=build/installed-files.txt [-DFOLDERS=build/installed-folders.txt]
#         -P cmake/TavoUninstall.cmake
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
if(FOLDERS AND EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" made)
  list(APPEND folders ${made})
endif()
list(REMOVE_DUPLICATES folders)
# Deepest first: a folder is empty only once the folders inside it are gone.
list(SORT folders)
list(REVERSE folders)
foreach(dir ${folders})
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}" AND NOT left)
    message(STATUS "Removing folder ${dir}")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
