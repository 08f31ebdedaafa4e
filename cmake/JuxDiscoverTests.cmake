# jux_discover_tests(<target>
#                    [EXTRA_ARGS arg...]
#                    [TEST_PREFIX prefix]
#                    [WORKING_DIRECTORY dir]
#                    [PROPERTIES name value...]
#                    [DISCOVERY_TIMEOUT seconds])
#
# Registers every test of a suite built on the jux runner as a CTest test of
# its own, so that `ctest -R`, `ctest -j`, `ctest --output-junit` and CDash
# see each test with its own time and output. After each build of <target>
# the suite's JSON listing is read and turned into one CTest test per entry,
# run as `<target> [EXTRA_ARGS...] --exact <name>`; an entry marked ignored
# is registered disabled. Call it once per target, in the folder that
# defines the target, with testing enabled.

set(_JUX_DISCOVER_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/JuxDiscoverTestsScript.cmake")

# `text` as one bracket argument, with a bracket length that `text` cannot close.
function(_jux_bracket out text)
  set(level "")
  # The closing bracket must not occur inside, nor begin at the text's last "]".
  while("${text}]" MATCHES "]${level}]")
    string(APPEND level "=")
  endwhile()
  set(${out} "[${level}[${text}]${level}]" PARENT_SCOPE)
endfunction()

# A list as bracket arguments separated by blanks, so any value survives.
function(_jux_bracket_list out)
  set(words "")
  foreach(item IN LISTS ARGN)
    _jux_bracket(quoted "${item}")
    string(APPEND words " ${quoted}")
  endforeach()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

function(jux_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;WORKING_DIRECTORY;DISCOVERY_TIMEOUT"
                        "EXTRA_ARGS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "jux_discover_tests: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT DEFINED arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 10)
  endif()
  get_property(executor TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)

  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_jux")
  set(params_file "${base}_params.cmake")
  set(tests_file "${base}_tests.cmake")
  set(include_file "${base}_include.cmake")

  # The discovery's inputs go through a file, not the command line, so lists
  # and odd characters arrive as they were given.
  _jux_bracket_list(executor_words ${executor})
  _jux_bracket_list(extra_words ${arg_EXTRA_ARGS})
  _jux_bracket_list(property_words ${arg_PROPERTIES})
  _jux_bracket(prefix_word "${arg_TEST_PREFIX}")
  _jux_bracket(dir_word "${arg_WORKING_DIRECTORY}")
  _jux_bracket(tests_word "${tests_file}")
  file(GENERATE OUTPUT "${params_file}" CONTENT
"set(JUX_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(JUX_EXECUTOR${executor_words})
set(JUX_EXTRA_ARGS${extra_words})
set(JUX_PROPERTIES${property_words})
set(JUX_TEST_PREFIX ${prefix_word})
set(JUX_WORKING_DIRECTORY ${dir_word})
set(JUX_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
set(JUX_CTEST_FILE ${tests_word})
")

  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}" -D "JUX_PARAMS=${params_file}" -P "${_JUX_DISCOVER_TESTS_SCRIPT}"
    COMMENT "Listing the tests of ${target} for CTest"
    VERBATIM)

  # Until the first build there is no list: one failing placeholder says so.
  file(WRITE "${include_file}"
       "if(EXISTS \"${tests_file}\")\n"
       "  include(\"${tests_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
