# The layers of the code, lowest first. A source may include headers of its
# own layer and of the layers below it, never of one above: a wrong-way
# include fails here instead of growing into a cycle. Within a layer, the
# files may not include each other in a circle either: a header and its
# sources (x.hpp, x.cpp, x_posix.cpp) count as one unit, and the units'
# includes must form no cycle.
#   cmake -D SOURCE_DIR=<project root> -P e2e/include_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(layers
  base                      # the result type, shared by everything
  text                      # UTF-8, display and debug forms, integers
  platform                  # the operating system
  runner/core               # test entries, options, events, failures
  runner/report/encode      # JSON, XML, CDATA and seconds texts
  runner/cli                # option table, argument split, settings, help
  runner/terminal/terminfo  # compiled terminal descriptions
  runner/terminal           # the terminal object and its back ends
  runner/failure            # capture, abort report, failure hook
  runner/execution          # selection, the loops, outcomes
  runner/report             # report writers, summary, listing, log file
  runner                    # runner_entry and run_console
  runner/synthetic          # suites built on the runner
  golden                    # the golden library: goldens, tools, review
  tests                     # the golden suite
)
# Tests and benchmarks of a layer may include anything.
set(unlayered_folder_regex "(^|/)test(/|$)")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# The layer of a folder: its own entry, else that of the nearest folder above.
function(layer_of folder out)
  while(TRUE)
    list(FIND layers "${folder}" index)
    if(NOT index EQUAL -1 OR NOT folder MATCHES "/")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "/[^/]*$" "" folder "${folder}")
  endwhile()
endfunction()

# The unit of a file: its path without the extension and the platform suffix.
function(unit_of file out)
  string(REGEX REPLACE "\\.[^./]*$" "" unit "${file}")
  string(REGEX REPLACE "_(posix|windows)$" "" unit "${unit}")
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
set(units "")
foreach(top base text platform runner golden tests)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.hpp")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    if(folder MATCHES "${unlayered_folder_regex}")
      continue()
    endif()
    layer_of("${folder}" own)
    unit_of("${source}" unit)
    list(APPEND units "${unit}")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      if(header_folder STREQUAL "")
        continue()
      endif()
      layer_of("${header_folder}" theirs)
      if(theirs EQUAL -1)
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      unit_of("${header}" their_unit)
      if(NOT their_unit STREQUAL unit)
        list(APPEND "deps_${unit}" "${their_unit}")
      endif()
      if(theirs GREATER own)
        list(GET layers ${own} own_name)
        list(GET layers ${theirs} their_name)
        string(APPEND violations "\n  ${source} (${own_name}) includes ${header} (${their_name})")
      endif()
    endforeach()
  endforeach()
endforeach()

# Each platform folder's detail/ headers are its own: nothing outside the
# platform includes them, tests and tools included.
foreach(top base text runner golden tests tool test_support e2e bench fuzz)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.hpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/.*/detail/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      string(APPEND violations "\n  ${source} includes ${header}, a private header of the platform")
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no includes found under ${SOURCE_DIR}")
endif()
if(violations)
  string(REPLACE ";" " < " order "${layers}")
  message(FATAL_ERROR "includes against the layer order (${order}) or into the platform's detail/:${violations}")
endif()

# Cycles between units: take away, again and again, every unit whose includes
# all lead to units already taken; what is left lies on a cycle or leads to one.
list(REMOVE_DUPLICATES units)
set(left "${units}")
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(still "")
  foreach(unit IN LISTS left)
    set(open FALSE)
    foreach(dep IN LISTS "deps_${unit}")
      if(NOT DEFINED gone_${dep} AND "${dep}" IN_LIST units)
        set(open TRUE)
        break()
      endif()
    endforeach()
    if(open)
      list(APPEND still "${unit}")
    else()
      set("gone_${unit}" TRUE)
      set(progress TRUE)
    endif()
  endforeach()
  set(left "${still}")
endwhile()
if(left)
  # Follow the includes that stay among the units left until one repeats.
  list(GET left 0 unit)
  set(path "")
  while(NOT "${unit}" IN_LIST path)
    list(APPEND path "${unit}")
    foreach(dep IN LISTS "deps_${unit}")
      if(NOT DEFINED gone_${dep} AND "${dep}" IN_LIST units)
        set(unit "${dep}")
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path "${unit}" start)
  list(SUBLIST path ${start} -1 cycle)
  list(APPEND cycle "${unit}")
  string(REPLACE ";" " -> " cycle "${cycle}")
  message(FATAL_ERROR "files that include each other in a circle (a unit is x.hpp with its sources):\n  ${cycle}")
endif()
list(LENGTH units unit_count)
message(STATUS "${checked} includes follow the layer order; ${unit_count} units include each other without cycles")
