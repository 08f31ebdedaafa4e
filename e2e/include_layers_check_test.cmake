# The layer check itself, on small trees written here: it passes a clean
# tree and names the wrong-way include or the circle of files in a bad one.
#   cmake -D SOURCE_DIR=<project root> -D WORK_DIR=<scratch folder> -P e2e/include_layers_check_test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "SOURCE_DIR and WORK_DIR must be set")
endif()

set(failures "")

# Writes a tree of files, each given as "path:included:included...", runs the
# check on it and compares: `expected` is "ok" or a text its error must hold.
# A .bzl file lists its entries one quoted path a line, as the runner's
# public face does.
function(check_tree name expected)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(spec IN LISTS ARGN)
    string(REPLACE ":" ";" parts "${spec}")
    list(POP_FRONT parts path)
    set(text "")
    foreach(header IN LISTS parts)
      if(path MATCHES "\\.bzl$")
        string(APPEND text "    \"${header}\",\n")
      else()
        string(APPEND text "#include \"${header}\"\n")
      endif()
    endforeach()
    file(WRITE "${root}/${path}" "${text}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -D "SOURCE_DIR=${root}" -P "${SOURCE_DIR}/e2e/include_layers_test.cmake"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long messages; compare with the line breaks and indents gone.
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(expected STREQUAL "ok")
    if(NOT code EQUAL 0)
      set(failures "${failures}\n${name}: expected to pass, got: ${err}" PARENT_SCOPE)
    endif()
  elseif(code EQUAL 0)
    set(failures "${failures}\n${name}: expected to fail with \"${expected}\", passed" PARENT_SCOPE)
  else()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${name}: expected \"${expected}\" in: ${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

check_tree(clean ok
  "base/result.hpp"
  "runner/report/writer.hpp:base/result.hpp"
  "runner/report/writer.cpp:runner/report/writer.hpp:runner/cli/options.hpp"
  "runner/cli/options.hpp")
check_tree(wrong_way "runner/cli/options.cpp (runner/cli) includes runner/report/writer.hpp (runner/report)"
  "runner/report/writer.hpp"
  "runner/cli/options.hpp"
  "runner/cli/options.cpp:runner/cli/options.hpp:runner/report/writer.hpp")
# The runner names nothing of the golden library above it.
check_tree(runner_includes_golden "runner/run_console.cpp (runner) includes golden/workflow_settings.hpp (golden)"
  "golden/workflow_settings.hpp"
  "runner/run_console.cpp:golden/workflow_settings.hpp")
# A private header of the platform, included from the runner and from a
# test; within the platform it may be included.
check_tree(runner_includes_detail "runner/core/clock.cpp includes platform/process/detail/pipes.hpp, a private header"
  "platform/process/detail/pipes.hpp"
  "platform/process/process_posix.cpp:platform/process/detail/pipes.hpp"
  "runner/core/clock.cpp:platform/process/detail/pipes.hpp")
check_tree(test_includes_detail "runner/test/clock_test.cpp includes platform/process/detail/pipes.hpp"
  "platform/process/detail/pipes.hpp"
  "runner/core/clock.hpp:base/result.hpp"
  "runner/test/clock_test.cpp:platform/process/detail/pipes.hpp")
# The platform's parts are layers too: the files part stays below the one
# that holds this process's environment.
check_tree(platform_part_wrong_way "platform/files/temp_dir.cpp (platform/files) includes platform/this_process/env.hpp (platform/this_process)"
  "platform/this_process/env.hpp"
  "platform/this_process/env_windows.cpp:platform/this_process/env.hpp:platform/files/os_string.hpp"
  "platform/files/os_string.hpp"
  "platform/files/temp_dir.cpp:platform/this_process/env.hpp")
# A part above another one may include its public headers, not its detail/;
# the platform's tests may.
check_tree(detail_of_another_part "platform/crash/crash_report.cpp includes platform/process/detail/groups.hpp, a private header of platform/process"
  "platform/process/detail/groups.hpp"
  "platform/process/started.hpp"
  "platform/crash/crash_report.cpp:platform/process/started.hpp:platform/process/detail/groups.hpp")
check_tree(platform_test_includes_detail ok
  "platform/process/detail/groups.hpp"
  "platform/process/groups.cpp:platform/process/detail/groups.hpp"
  "platform/test/groups_test.cpp:platform/process/detail/groups.hpp")
# A type that a public header holds is public itself.
check_tree(public_header_includes_detail "platform/process/command.hpp, a public header, includes platform/process/detail/byte_buffer.hpp, a private one"
  "platform/process/detail/byte_buffer.hpp"
  "platform/process/command.hpp:platform/process/detail/byte_buffer.hpp")
# Above the runner, only the runner's public face; the face holds what its
# headers include of the runner.
check_tree(suite_within_face ok
  "runner/public_face.bzl:runner/runner.hpp:runner/core/test_entry.hpp"
  "runner/core/test_entry.hpp"
  "runner/runner.hpp:runner/core/test_entry.hpp"
  "golden/review.cpp:runner/core/test_entry.hpp"
  "tests/suite.cpp:runner/runner.hpp"
  "golden/test/review_test.cpp:runner/execution/selection.hpp"
  "runner/execution/selection.hpp")
check_tree(golden_past_face "golden/review.cpp includes runner/execution/selection.hpp, which is not in the runner's public face"
  "runner/public_face.bzl:runner/runner.hpp"
  "runner/runner.hpp"
  "runner/execution/selection.hpp"
  "golden/review.cpp:runner/runner.hpp:runner/execution/selection.hpp")
check_tree(suite_past_face "tests/suite.cpp includes runner/cli/help.hpp, which is not in the runner's public face"
  "runner/public_face.bzl:runner/runner.hpp"
  "runner/runner.hpp"
  "runner/cli/help.hpp"
  "tests/suite.cpp:runner/runner.hpp:runner/cli/help.hpp")
check_tree(face_not_closed "runner/runner.hpp, in the runner's public face, includes runner/core/options.hpp, which is not"
  "runner/public_face.bzl:runner/runner.hpp"
  "runner/core/options.hpp"
  "runner/runner.hpp:runner/core/options.hpp")
# A factory that makes the writers and a writer that includes the factory.
check_tree(circle "runner/report/factory -> runner/report/writer -> runner/report/factory"
  "runner/report/factory.hpp"
  "runner/report/factory.cpp:runner/report/factory.hpp:runner/report/writer.hpp"
  "runner/report/writer.hpp"
  "runner/report/writer.cpp:runner/report/writer.hpp:runner/report/factory.hpp")
# A header and its platform sources are one unit.
check_tree(circle_through_platform_sources "platform/clock -> platform/timer -> platform/clock"
  "platform/clock.hpp"
  "platform/clock_posix.cpp:platform/clock.hpp:platform/timer.hpp"
  "platform/timer.hpp"
  "platform/timer_windows.cpp:platform/timer.hpp:platform/clock.hpp")

if(failures)
  message(FATAL_ERROR "the layer check misjudged:${failures}")
endif()
message(STATUS "the layer check passes a clean tree and names what is wrong in bad ones")
