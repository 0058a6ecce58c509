# Every library collects its sources by glob so that adding a class never needs a build-file edit.

# korvane_library(name dir [DEPS ...]): a static library of every .cpp under dir.
function(korvane_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A subsystem is one library over its entity/ gateway/ interactor/ delivery/ folders. Subsystems call each
# other through interfaces; the cycles that leaves are closed when app/ and the tests link them as a group.
function(korvane_subsystem name)
  korvane_library(${name} ${name} DEPS engine)
endfunction()

# The link group of every subsystem, for executables.
set(KORVANE_SUBSYSTEMS frame server contest home leaderboards telemetry CACHE INTERNAL "")
function(korvane_link_all target)
  set(libs)
  foreach(s ${KORVANE_SUBSYSTEMS} scenes)
    get_target_property(kind ${s} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND libs ${s})
    else()
      target_link_libraries(${target} PRIVATE ${s})
    endif()
  endforeach()
  if(libs)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
  endif()
  target_link_libraries(${target} PRIVATE engine)
endfunction()
