# Registers a GoogleTest executable with CTest as a few processes instead of one per test: shard
# i of n runs every n-th test of those the filter selects (GoogleTest's own sharding), so tests
# share a process, its Qt application and its fixtures, and CTest still runs the shards side by
# side and counts them.
#
#   varnu_add_test_shards(<target> NAME <name> SHARDS <n> FILTER <gtest filter>
#                         LABELS <label>... [COST <seconds>] [PLATFORM <Qt platform>]
#                         [LAUNCHER <command>...])
#
# PLATFORM is offscreen unless given; LAUNCHER runs the executable (an X server for tests that
# need one).
function(varnu_add_test_shards target)
  cmake_parse_arguments(arg "" "NAME;SHARDS;FILTER;COST;PLATFORM" "LABELS;LAUNCHER" ${ARGN})
  if(NOT arg_SHARDS OR arg_SHARDS LESS 1)
    set(arg_SHARDS 1)
  endif()
  if(NOT arg_COST)
    set(arg_COST 10)
  endif()
  if(NOT arg_PLATFORM)
    set(arg_PLATFORM offscreen)
  endif()
  math(EXPR shard_cost "${arg_COST} / ${arg_SHARDS} + 1")
  # A shard runs many tests: its limit is the whole executable's, not one test's.
  math(EXPR shard_timeout "${arg_COST} * 4 / ${arg_SHARDS} + 600")
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test_name "${arg_NAME}.shard${number}of${arg_SHARDS}")
    add_test(NAME ${test_name} COMMAND ${arg_LAUNCHER} $<TARGET_FILE:${target}>
             --gtest_filter=${arg_FILTER})
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${arg_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=${arg_PLATFORM};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}"
      COST ${shard_cost}
      TIMEOUT ${shard_timeout})
  endforeach()
endfunction()
