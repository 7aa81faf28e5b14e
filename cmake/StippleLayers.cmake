# The layers of the build: one static library per folder, each naming its
# own sources and headers, linked downwards only (see docs/layers.md).
#
# No target gets the source root as an include directory. Each layer gets an
# include root of its own in the build tree, holding links to its own headers
# only, at their paths in the tree ("dsp/NoiseDither.h"); a target linked to
# a layer sees that layer's root and those of the layers below it. So an
# include from a layer below of a header above it, say "core/DitherEffect.h"
# from dsp/, is not found and the build fails.

# stipple_layer(<target> SOURCES <files> HEADERS <files> [USES <targets>])
# Paths are relative to the calling folder.
function(stipple_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;HEADERS;USES")
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  # Made afresh at every configure, so a header taken off the list is gone.
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS arg_HEADERS)
    set(from ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${from})
      message(FATAL_ERROR "${target}: no header ${from}")
    endif()
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${from})
    get_filename_component(folder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${from} ${root}/${path} SYMBOLIC)
  endforeach()
  add_library(${target} STATIC ${arg_SOURCES} ${arg_HEADERS})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_USES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
