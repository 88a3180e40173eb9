# Precompiled headers: the standard library and, for the tests, GoogleTest are parsed once
# per build instead of in every unit (glm stays out: the engine's math types configure it
# with a macro that other units do not set). Every
# library and test reuses one header build, so each needs the same compile flags (a unit
# whose flags differ falls back to reading the headers, with a -Winvalid-pch warning).
# The headers are named as includes, not paths, so two checkouts make the same header
# build and a compiler cache shared between them still hits.
if(NOT DEFINED ZORVAN_PCH_DEFAULT)
  set(ZORVAN_PCH_DEFAULT OFF)
  if(ZORVAN_SANITIZE AND NOT EMSCRIPTEN)
    set(ZORVAN_PCH_DEFAULT ON)
  endif()
endif()
option(ZORVAN_PCH "Precompiled headers (on by default in the sanitized build)" ${ZORVAN_PCH_DEFAULT})
set(ZORVAN_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <functional> <map> <memory> <optional>
  <string> <string_view> <unordered_map> <utility> <variant> <vector>
  [["engine/math/types.h"]])
if(ZORVAN_PCH)
  add_library(zorvan_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
  target_precompile_headers(zorvan_pch PRIVATE ${ZORVAN_PCH_HEADERS})
endif()

# zorvan_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
#   A static library of one subsystem or engine module.
function(zorvan_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(TARGET zorvan_pch)
    target_precompile_headers(${name} REUSE_FROM zorvan_pch)
  endif()
endfunction()

# zorvan_test(NAME SOURCES a_test.cpp DEPS lib1 [LABELS gl] [ENV K=V] [SHARDS n] [TIMEOUT s] [COST s])
#   One GoogleTest executable registered with CTest. Tests run from the build
#   folder, so the copied assets are found at ./assets. SHARDS registers the
#   executable as n CTest entries (NAME_0 .. NAME_n-1), each running every n-th
#   test case, so `ctest -j` spreads a long executable over the cores. COST is about how
#   many seconds each entry takes: ctest starts the dearest first, so on a few cores the
#   long runs do not begin last and hold up the end (ctest's own timings from an earlier
#   run in the same build folder take over once there are some).
function(zorvan_test name)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT;COST" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  if(ZORVAN_PCH)
    if(NOT TARGET zorvan_test_pch)
      add_library(zorvan_test_pch STATIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_anchor.cpp)
      target_link_libraries(zorvan_test_pch PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(zorvan_test_pch PRIVATE ${ZORVAN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM zorvan_test_pch)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_COST)
      set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
    endif()
    if(ARG_ENV)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
    endif()
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name}_${shard} PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};${ARG_ENV}")
    if(ARG_COST)
      set_tests_properties(${name}_${shard} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
endfunction()
