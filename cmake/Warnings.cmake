# Warning flags and sanitizers, applied to every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)
if(QUORVALENTA_WERROR)
  add_compile_options(-Werror)
endif()

if(QUORVALENTA_SANITIZE)
  add_compile_options(-fsanitize=${QUORVALENTA_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${QUORVALENTA_SANITIZE})
endif()

# Helper for GUI-free GoogleTest executables: qv_gtest(name SOURCES ... LIBS ...)
function(qv_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# Helper for Qt Test executables run on the offscreen platform: qv_qtest(name SOURCES ... LIBS ...)
function(qv_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  # the tests' shared helpers (ModalWindow.h)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${ARG_LABELS}")
endfunction()
