# The test programs: every test runs with TZ=UTC set for its whole process,
# so no test changes the environment while a thread may read it.
set(QV_TEST_ENVIRONMENT "TZ=UTC")

# Every GoogleTest program parses gtest.h: one precompiled header, made by a
# target that compiles nothing else, serves them all. Qt's libraries ask
# their users for -fPIC and a header serves only units of the same setting,
# so every test unit has it.
function(qv_share_gtest_header target)
  if(NOT TARGET qv_gtest_header)
    add_library(qv_gtest_header OBJECT ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)
    target_link_libraries(qv_gtest_header PRIVATE GTest::gtest)
    target_compile_options(qv_gtest_header PRIVATE -fPIC)
    set_target_properties(qv_gtest_header PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    target_precompile_headers(qv_gtest_header PRIVATE <gtest/gtest.h>)
  endif()
  target_compile_options(${target} PRIVATE -fPIC)
  target_precompile_headers(${target} REUSE_FROM qv_gtest_header)
endfunction()

# GUI-free GoogleTest executables: qv_gtest(name SOURCES ... LIBS ... [LABELS ...] [FILTER ...])
# FILTER limits the tests discovered (a gtest filter).
function(qv_gtest name)
  cmake_parse_arguments(ARG "" "FILTER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  qv_share_gtest_header(${name})
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${QV_TEST_ENVIRONMENT}")
endfunction()

# A program of Qt Test's (a test or a picture tool) in a test folder, with
# the tests' shared helpers (ModalWindow.h) and the folder's precompiled
# header: qv_qt_test_program(name SOURCES ... LIBS ...)
function(qv_qt_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  qv_share_qt_test_header(${name} ${ARG_LIBS})
endfunction()

# Qt Test executables run on the offscreen platform: qv_qtest(name SOURCES ... LIBS ... [LABELS ...])
function(qv_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  qv_qt_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${QV_TEST_ENVIRONMENT}"
    LABELS "${ARG_LABELS}")
endfunction()
