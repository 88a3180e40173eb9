# zorvan_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
#   A static library of one subsystem or engine module.
function(zorvan_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zorvan_test(NAME SOURCES a_test.cpp DEPS lib1 [LABELS gl] [ENV K=V] [SHARDS n] [TIMEOUT s])
#   One GoogleTest executable registered with CTest. Tests run from the build
#   folder, so the copied assets are found at ./assets. SHARDS registers the
#   executable as n CTest entries (NAME_0 .. NAME_n-1), each running every n-th
#   test case, so `ctest -j` spreads a long executable over the cores.
function(zorvan_test name)
  cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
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
  endforeach()
endfunction()
