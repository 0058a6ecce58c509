# Every library collects its sources by glob so that adding a class never needs a build-file edit.

# korvane_library(name dir [DEPS ...]): a static library of every .cpp under dir.
function(korvane_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  korvane_add_library(${name} "${sources}" "${ARG_DEPS}")
endfunction()

function(korvane_add_library name sources deps)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# korvane_module(name DIRS dir... [FILES pattern...] [EXCLUDE file...] USES module...): one node of the module
# graph, a library of the sources under its DIRS and matching its FILES that no earlier module claimed, linked
# with the modules it USES. Declare modules lowest first; scripts/check-includes reads the same declarations
# (FILES name headers and sources that belong to the module although they sit in another module's folder).
set(KORVANE_MODULES "" CACHE INTERNAL "")
set(KORVANE_CLAIMED "" CACHE INTERNAL "")
function(korvane_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;USES" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${ARG_FILES})
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${pattern}")
    list(FILTER found INCLUDE REGEX "\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${KORVANE_CLAIMED} ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${file}" "${PROJECT_SOURCE_DIR}/${file}")
  endforeach()
  korvane_add_library(${name} "${sources}" "${ARG_USES}")
  set(KORVANE_CLAIMED ${KORVANE_CLAIMED} ${sources} CACHE INTERNAL "")
  set(KORVANE_MODULES ${KORVANE_MODULES} ${name} CACHE INTERNAL "")
endfunction()
