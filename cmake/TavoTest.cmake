# SPDX-License-Identifier: GPL-3.0-or-later
#
# Registers one Qt Test executable with CTest. Every test runs on Qt's
# offscreen platform so that no display is needed, with its own XDG folders
# under the build tree so that no test ever touches the real home folders.
function(add_tavo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # The toolkit's headers precompiled once (src/CMakeLists.txt); the test
  # library's own macros are not used by them.
  tavo_pch_pour(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;${ARG_ENVIRONMENT}"
    TIMEOUT 120)
endfunction()
