# Runs the build-time half of cmake/JuxDiscoverTests.cmake against a fake
# suite whose listing holds names that CMake quoting gets wrong easily, and
# checks the CTest file it writes, command by command.
#
#   cmake -D SOURCE_DIR=<checkout> -D WORK_DIR=<scratch folder> -P jux_discover_tests_test.cmake

cmake_minimum_required(VERSION 3.19)
include("${SOURCE_DIR}/cmake/JuxDiscoverTests.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# The listing as the runner writes it (one JSON object a line), and a fake
# suite that prints it after noting its arguments and environment.
file(WRITE "${WORK_DIR}/listing.json"
[==[{ "type": "suite", "event": "discovery" }
{ "type": "test", "event": "discovered", "name": "plain", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 1, "start_col": 1, "end_line": 1, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "semi;colon", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 2, "start_col": 1, "end_line": 2, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "open[bracket", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 3, "start_col": 1, "end_line": 3, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "close]=]and]]", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 4, "start_col": 1, "end_line": 4, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "odd \"q\" $HOME ${X} \\ \u00e9", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 5, "start_col": 1, "end_line": 5, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "-looks-like-an-option", "ignore": false, "ignore_message": "", "source_path": "s.cpp", "start_line": 6, "start_col": 1, "end_line": 6, "end_col": 6 }
{ "type": "test", "event": "discovered", "name": "slow_one", "ignore": true, "ignore_message": "too slow", "source_path": "s.cpp", "start_line": 7, "start_col": 1, "end_line": 7, "end_col": 6 }
{ "type": "suite", "event": "completed", "tests": 7, "benchmarks": 0, "total": 7, "ignored": 1 }
]==])
set(suite "${WORK_DIR}/fake [suite")
file(WRITE "${suite}"
  "#!/bin/sh\n"
  "printf '%s|' \"$@\" > '${WORK_DIR}/args'\n"
  "printf '%s|%s|%s' \"$JUX_TEST_UNSTABLE\" \"\${TEST_TOTAL_SHARDS-unset}\" \"\${XML_OUTPUT_FILE-unset}\""
  " > '${WORK_DIR}/env'\n"
  "cat '${WORK_DIR}/listing.json'\n")
file(CHMOD "${suite}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

_jux_bracket_list(extra_words --test-threads 1 "two words" "--skip=a b")
_jux_bracket_list(property_words LABELS golden TIMEOUT 30)
set(ctest_file "${WORK_DIR}/suite_tests.cmake")
file(WRITE "${WORK_DIR}/params.cmake"
  "set(JUX_EXECUTABLE [==[${suite}]==])\n"
  "set(JUX_EXECUTOR)\n"
  "set(JUX_EXTRA_ARGS${extra_words})\n"
  "set(JUX_PROPERTIES${property_words})\n"
  "set(JUX_TEST_PREFIX [==[p.]==])\n"
  "set(JUX_WORKING_DIRECTORY [==[${WORK_DIR}]==])\n"
  "set(JUX_TIMEOUT 10)\n"
  "set(JUX_CTEST_FILE [==[${ctest_file}]==])\n")

# Discovery in an environment that holds a shard and a JUnit file: the
# listing must see neither.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=1 XML_OUTPUT_FILE=x.xml
          "${CMAKE_COMMAND}" -D "JUX_PARAMS=${WORK_DIR}/params.cmake" -P "${SOURCE_DIR}/cmake/JuxDiscoverTestsScript.cmake"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "discovery failed (${status}): ${errors}")
endif()

set(failures "")
function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    set(failures "${failures}${what}:\n  got      <${actual}>\n  expected <${expected}>\n" PARENT_SCOPE)
  endif()
endfunction()

file(READ "${WORK_DIR}/args" args)
expect("listing arguments" "${args}" "-Z|unstable-options|--list|--format|json|")
file(READ "${WORK_DIR}/env" env)
expect("listing environment" "${env}" "1|unset|unset")

# CTest's two commands, recorded one argument at a time; arguments are
# joined with "|" so that a semicolon inside one shows as itself.
set(recorder [=[
function(@command@)
  set(words "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE ${last})
    string(APPEND words "${ARGV${i}}|")
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY jux_recorded "@command@ ${words}\n")
endfunction()
]=])
foreach(command add_test set_tests_properties)
  string(CONFIGURE "${recorder}" code @ONLY)
  cmake_language(EVAL CODE "${code}")
endforeach()
include("${ctest_file}")
get_property(recorded GLOBAL PROPERTY jux_recorded)

set(run "${suite}|--test-threads|1|two words|--skip=a b|--exact|")
set(props "PROPERTIES|WORKING_DIRECTORY|${WORK_DIR}|LABELS|golden|TIMEOUT|30|")
set(odd [[odd "q" $HOME ${X} \ é]])
set(expected "")
foreach(name plain "semi;colon" "open[bracket" "close]=]and]]" "${odd}")
  string(APPEND expected "add_test p.${name}|${run}${name}|\nset_tests_properties p.${name}|${props}\n")
endforeach()
string(APPEND expected "add_test p.-looks-like-an-option|${run}--|-looks-like-an-option|\n"
                       "set_tests_properties p.-looks-like-an-option|${props}\n")
string(APPEND expected "add_test p.slow_one|${run}slow_one|\nset_tests_properties p.slow_one|${props}DISABLED|TRUE|\n")
expect("CTest file" "${recorded}" "${expected}")

# A suite that cannot list stops the build with its output.
file(WRITE "${suite}" "#!/bin/sh\necho 'error: broken' >&2\nexit 101\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -D "JUX_PARAMS=${WORK_DIR}/params.cmake" -P "${SOURCE_DIR}/cmake/JuxDiscoverTestsScript.cmake"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "error: broken")
  string(APPEND failures "a failing listing: status ${status}, output <${errors}>\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
