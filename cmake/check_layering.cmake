# cmake -DSOURCE_DIR=<tree> -P check_layering.cmake
# Fails when a source file includes a header from a folder its layer may not
# use. Each rule: a folder, then the folders its files may include from.
cmake_minimum_required(VERSION 3.25)
set(rules
  "core:core"
  "archive:core,archive"
  "programs:core,programs"
  "collectors:core,archive,programs,collectors"
  "selection:core,archive,programs,selection"
  "delivery:core,archive,delivery"
  "ui:core,ui"
  "stub:core,archive,programs,ui,stub")

set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowed)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        list(APPEND failures "${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
