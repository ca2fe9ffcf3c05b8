# The kinds of target that the project is made of. Each takes
#   SOURCES   patterns of files, relative to the calling folder; a folder's name stands for every
#             .cpp file in and below it
#   LINKS     the targets that it stands on

function(hoskel_find_sources result)
  set(sources)
  foreach(pattern IN LISTS ARGN)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${pattern}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${pattern})
    endif()
    list(APPEND sources ${found})
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# A target that only precompiles the given headers, for others to reuse.
function(hoskel_add_precompiled_headers name)
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${HOSKEL_STANDARD_HEADERS} ${ARGN})
endfunction()

# Parsing these is half the work of compiling a typical file. scripts/lint compiles without them, so
# they hide no missing include.
set(HOSKEL_STANDARD_HEADERS <algorithm> <array> <atomic> <charconv> <chrono> <cmath>
    <condition_variable> <functional> <map> <memory> <mutex> <optional> <span> <string> <thread>
    <unordered_map> <variant> <vector>)
hoskel_add_precompiled_headers(hoskel_standard_headers)

# A layer, linked into each module that uses it. With OBJECTS it is linked whole.
function(hoskel_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OBJECTS" "" "SOURCES;LINKS")
  hoskel_find_sources(sources ${arg_SOURCES})
  if(arg_OBJECTS)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  target_precompile_headers(${name} REUSE_FROM hoskel_standard_headers)
endfunction()

# A shared library that exports EXPORTS and nothing else. On Windows "Name@2" is exported,
# and so imported, by that ordinal alone.
function(hoskel_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;EXPORTS")
  hoskel_find_sources(sources ${arg_SOURCES})
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  target_precompile_headers(${name} REUSE_FROM hoskel_standard_headers)

  if(WIN32)
    list(TRANSFORM arg_EXPORTS REPLACE "@(.*)" " @\\1 NONAME")
    list(JOIN arg_EXPORTS "\n" exports)
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    file(CONFIGURE OUTPUT ${list} CONTENT "EXPORTS\n${exports}\n")
    target_sources(${name} PRIVATE ${list})
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    list(TRANSFORM arg_EXPORTS REPLACE "@.*" "")
    list(JOIN arg_EXPORTS ";\n" exports)
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    file(CONFIGURE OUTPUT ${list} CONTENT "{\nglobal:\n${exports};\nlocal: *;\n};\n")
    target_link_options(${name} PRIVATE LINKER:--version-script=${list})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${list})
    if(NOT HOSKEL_SANITIZERS)
      target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
  endif()
endfunction()

function(hoskel_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  hoskel_find_sources(sources ${arg_SOURCES})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
endfunction()

# A test program. CTest runs each of its tests as a process of its own, under the label `name`.
# NEEDS names the modules and programs that the tests load or start.
function(hoskel_add_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;NEEDS")
  hoskel_add_program(${name} SOURCES ${arg_SOURCES} LINKS ${arg_LINKS} hoskel_test_support)
  target_precompile_headers(${name} REUSE_FROM hoskel_test_headers)
  if(arg_NEEDS)
    add_dependencies(${name} ${arg_NEEDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${name} TIMEOUT 180)
endfunction()
