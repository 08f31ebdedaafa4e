# Run after each build of a jux suite (see JuxDiscoverTests.cmake): reads
# the suite's JSON listing and writes the CTest file that registers each
# test. Input: JUX_PARAMS, the file of parameters written at configure time.

cmake_minimum_required(VERSION 3.19)  # string(JSON)
include("${CMAKE_CURRENT_LIST_DIR}/JuxDiscoverTests.cmake")
include("${JUX_PARAMS}")

# The listing must show every test, whatever the build's environment says.
set(ENV{JUX_TEST_UNSTABLE} 1)
foreach(setting TEST_TOTAL_SHARDS TEST_SHARD_INDEX TEST_SHARD_STATUS_FILE XML_OUTPUT_FILE)
  unset(ENV{${setting}})
endforeach()
execute_process(
  COMMAND ${JUX_EXECUTOR} "${JUX_EXECUTABLE}" -Z unstable-options --list --format json
  WORKING_DIRECTORY "${JUX_WORKING_DIRECTORY}"
  TIMEOUT ${JUX_TIMEOUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${JUX_EXECUTABLE} failed (${status}):\n${errors}${listing}")
endif()

# One list element per line. Semicolons and square brackets would split or
# join CMake list elements; the listing escapes every control character, so
# three of them stand in for those while the lines are split.
string(ASCII 1 semicolon)
string(ASCII 2 open)
string(ASCII 3 close)
string(REPLACE ";" "${semicolon}" listing "${listing}")
string(REPLACE "[" "${open}" listing "${listing}")
string(REPLACE "]" "${close}" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# The executable on its own: a path is one word whatever brackets it holds.
_jux_bracket_list(executor_words ${JUX_EXECUTOR})
_jux_bracket(executable_word "${JUX_EXECUTABLE}")
_jux_bracket_list(extra_words ${JUX_EXTRA_ARGS})
set(command_words "${executor_words} ${executable_word}${extra_words} --exact")
_jux_bracket(dir_word "${JUX_WORKING_DIRECTORY}")
_jux_bracket_list(property_words ${JUX_PROPERTIES})
# Written beside the list, then put in place whole, so that a ctest started
# meanwhile reads the old list or the new. One append per test: appending to
# a CMake string copies it, which is quadratic in the suite's size.
set(scratch "${JUX_CTEST_FILE}.tmp")
file(WRITE "${scratch}" "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "${semicolon}" ";" line "${line}")
  string(REPLACE "${open}" "[" line "${line}")
  string(REPLACE "${close}" "]" line "${line}")
  string(JSON event ERROR_VARIABLE problem GET "${line}" event)
  if(problem)
    message(FATAL_ERROR "Unexpected line in the listing of ${JUX_EXECUTABLE}: ${line}\n${problem}")
  endif()
  if(NOT event STREQUAL "discovered")
    continue()
  endif()
  string(JSON name GET "${line}" name)
  string(JSON ignored GET "${line}" ignore)

  _jux_bracket(test_word "${JUX_TEST_PREFIX}${name}")
  # A name that looks like an option comes after "--", as a filter.
  set(name_words "")
  if(name MATCHES "^-")
    set(name_words " --")
  endif()
  _jux_bracket(name_word "${name}")
  set(disabled "")
  if(ignored)
    set(disabled " DISABLED TRUE")
  endif()
  file(APPEND "${scratch}"
       "add_test(${test_word}${command_words}${name_words} ${name_word})\n"
       "set_tests_properties(${test_word} PROPERTIES WORKING_DIRECTORY ${dir_word}${property_words}${disabled})\n")
endforeach()
file(RENAME "${scratch}" "${JUX_CTEST_FILE}")
