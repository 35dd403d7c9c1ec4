# zq_test(NAME [WINDOW] SOURCES a.cpp b.cpp LIBS lib...)
# One GoogleTest executable per test folder; every TEST becomes its own CTest case.
# WINDOW: tests that open windows (label "window", so scripts/screenshots.sh
# finds them); they link FLTK and the window-test driver.
function(zq_test name)
  cmake_parse_arguments(ARG "WINDOW" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZQ_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/testing/fixtures"
    ZQ_PROGRAM_DIR="${ZQ_PROGRAM_DIR}")
  include(GoogleTest)
  if(ARG_WINDOW)
    target_link_libraries(${name} PRIVATE zq_gui_testing zq_fltk)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS window TIMEOUT 120)
  else()
    # A test that hangs fails instead of holding the whole run.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()
