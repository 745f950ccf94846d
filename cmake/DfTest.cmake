# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# df_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LOCALE <locale>] [QT])
# Registers one test binary with CTest. Every test runs on Qt's offscreen
# platform under the given system locale (default: German, decimal comma), so
# that no test depends on the machine it runs on.
function(df_add_test)
  cmake_parse_arguments(T "QT" "NAME;LOCALE;TARGET" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LOCALE)
    set(T_LOCALE de_DE.UTF-8)
  endif()
  if(NOT T_TARGET)
    set(T_TARGET ${T_NAME})
  endif()
  if(NOT TARGET ${T_TARGET})
    add_executable(${T_TARGET} ${T_SOURCES})
    if(T_QT)
      target_link_libraries(${T_TARGET} PRIVATE ${T_LIBS} Qt6::Test)
    else()
      target_link_libraries(${T_TARGET} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    target_include_directories(${T_TARGET} PRIVATE ${PROJECT_SOURCE_DIR})
    if(EMSCRIPTEN)
      # Under node: the real file system and the environment CTest sets.
      target_link_options(${T_TARGET} PRIVATE -sNODERAWFS=1
                          --pre-js ${PROJECT_SOURCE_DIR}/tests/support/node_environment.js)
    endif()
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_TARGET})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${T_LOCALE};LANG=${T_LOCALE};DF_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
