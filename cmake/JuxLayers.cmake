# The layers of the code, lowest first: a folder may use its own layer and
# the layers below it, never one above. Read by the layer check
# (e2e/include_layers_test.cmake), which holds every #include to it, and by
# the build (cmake/JuxParts.cmake), which refuses a part that links a part
# above its own.
set(JUX_LAYERS
  base                      # the result type, shared by everything
  text                      # UTF-8, display and debug forms, integers
  platform                  # the owned handle, the Windows API, compiler facts
  platform/errors           # I/O errors and the system's codes
  platform/files            # files, folders, paths, reads and writes
  platform/process          # starting tools and ending what they started
  platform/thread           # worker threads, their names and stacks
  platform/crash            # the crash report and stack traces
  platform/this_process     # environment, arguments, interruptions, exit
  platform/console          # terminals, colours, keys, standard streams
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

# The layers above this one build on the runner through its public face
# alone (runner/public_face.bzl).
set(JUX_RUNNER_LAYER runner)

# Tests and benchmarks of a layer may include anything.
set(JUX_UNLAYERED_FOLDER_REGEX "(^|/)test(/|$)")

# The layer of a folder, as an index into JUX_LAYERS: its own entry, else
# that of the nearest folder above; -1 outside every layer.
function(jux_layer_of folder out)
  while(TRUE)
    list(FIND JUX_LAYERS "${folder}" index)
    if(NOT index EQUAL -1 OR NOT folder MATCHES "/")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "/[^/]*$" "" folder "${folder}")
  endwhile()
endfunction()

# The runner's public face as listed in <root>/runner/public_face.bzl, one
# quoted path a line; empty when the file is missing.
function(jux_runner_face root out)
  set(face "")
  if(EXISTS "${root}/runner/public_face.bzl")
    file(STRINGS "${root}/runner/public_face.bzl" lines REGEX "^[ \t]*\"runner/[^\"]+\",?[ \t]*$")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      list(APPEND face "${header}")
    endforeach()
  endif()
  set(${out} "${face}" PARENT_SCOPE)
endfunction()
