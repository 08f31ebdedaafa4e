# The parts of the layered code: base, text, each folder of the platform and
# of the runner, each a library that names the parts it uses. A part's
# sources see only the headers of its own folder (detail/ included) and the
# public headers of the parts it links, so that an #include of any other
# part fails to compile, and a part that links one above its own layer
# (cmake/JuxLayers.cmake) fails the configure step: a wrong-way dependency
# breaks the build as it breaks the layer check.
include(JuxLayers)

# A folder in the build tree that holds links to `headers` (paths from the
# project root) under those same paths and nothing else: the include folder
# through which `target` reaches them, with `scope` (PUBLIC for what linking
# it gives, PRIVATE for its own sources). __FILE__ in these headers reads as
# their path from the project root, not into the build tree (with "/" on
# Windows too: no source location of this project is taken in a header).
function(jux_header_tree target scope name headers)
  set(root "${CMAKE_BINARY_DIR}/headers/${name}")
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  foreach(stale IN LISTS present)
    if(NOT stale IN_LIST headers)
      file(REMOVE "${root}/${stale}")
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${header}")
      message(FATAL_ERROR "${name}: no header ${header}")
    endif()
    get_filename_component(folder "${header}" DIRECTORY)
    if(NOT IS_SYMLINK "${root}/${header}")
      file(MAKE_DIRECTORY "${root}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${root}/${header}" RESULT failed SYMBOLIC)
      if(failed)
        # No symbolic links here (Windows without the right to make them): a
        # copy, which an edit of the header renews (it reruns the configure
        # step).
        configure_file("${PROJECT_SOURCE_DIR}/${header}" "${root}/${header}" COPYONLY)
      endif()
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
  target_compile_options(${target} ${scope} "-fmacro-prefix-map=${root}/=")
endfunction()

# The headers of the part `target` that holds `folder`: those at the top of
# the folder for the part and whoever links it, those of its detail/ for
# the part alone.
function(jux_part_headers target folder)
  get_target_property(type ${target} TYPE)
  set(public PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(public INTERFACE)
  endif()
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.hpp")
  jux_header_tree(${target} ${public} ${target} "${headers}")
  file(GLOB private CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/detail/*.hpp")
  if(private)
    jux_header_tree(${target} PRIVATE ${target}_detail "${private}")
  endif()
  set_property(TARGET ${target} PROPERTY JUX_PART_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY JUX_PARTS ${target})
endfunction()

# An object library of `folder`'s files; its CMakeLists.txt links the parts
# it uses.
function(jux_part target folder)
  add_library(${target} OBJECT ${ARGN})
  target_link_libraries(${target} PRIVATE jux_warnings)
  jux_part_headers(${target} "${folder}")
endfunction()

# Every part links only parts of its own layer or below. Once, after the
# last part.
function(jux_check_part_links)
  get_property(parts GLOBAL PROPERTY JUX_PARTS)
  set(wrong "")
  foreach(part IN LISTS parts)
    get_target_property(folder ${part} JUX_PART_FOLDER)
    jux_layer_of("${folder}" own)
    set(linked "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${part} ${property})
      foreach(library IN LISTS libraries)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
        list(APPEND linked "${library}")
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    foreach(library IN LISTS linked)
      if(NOT TARGET "${library}")
        continue()
      endif()
      get_target_property(their_folder ${library} JUX_PART_FOLDER)
      if(their_folder)
        jux_layer_of("${their_folder}" theirs)
        if(theirs GREATER own)
          string(APPEND wrong "\n  ${part} (${folder}) links ${library} (${their_folder})")
        endif()
      endif()
    endforeach()
  endforeach()
  if(wrong)
    string(REPLACE ";" " < " order "${JUX_LAYERS}")
    message(FATAL_ERROR "parts that link a part above their own layer (${order}):${wrong}")
  endif()
endfunction()
