# Builds every layer probe listed in PROBES (see LayerProbes.cmake) in the
# build tree BUILD_DIR: a "found" probe must compile, a "refused" one must
# fail because its header is not found. Any other outcome fails the test.
#
# The compiler always looks beside the including file first, so a quoted
# include by a relative path ("../core/DitherEffect.h", "win/GuiEditorBase.h")
# would get past the include roots. So every quoted include in the layers'
# folders (LAYER_FOLDERS, under SOURCE_DIR) must also name its header from
# the top of the tree, by a folder that is a layer.
set(failures 0)
string(REPLACE "," ";" folders "${LAYER_FOLDERS}")
string(REPLACE ";" "|" tops "${folders}")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "#include \"")
    foreach(include IN LISTS includes)
      if(NOT include MATCHES "[\"](${tops})/[^./][^\"]*[\"]")
        message(STATUS "FAIL: ${source}: ${include} does not name its header from the top of the tree")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

file(STRINGS ${PROBES} probes)
foreach(line IN LISTS probes)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 target)
  list(GET fields 1 expect)
  list(GET fields 2 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCH "fatal error: ${header}: No such file or directory" missing "${output}")
  if(expect STREQUAL "found" AND result EQUAL 0)
    message(STATUS "ok: ${target}: ${header} is found")
  elseif(expect STREQUAL "refused" AND NOT result EQUAL 0 AND missing)
    message(STATUS "ok: ${target}: ${missing}")
  else()
    message(STATUS "FAIL: ${target}: ${header} should be ${expect}; the build said:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check(s) failed")
endif()
