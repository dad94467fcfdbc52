# RF_PCH: every library and test binary precompiles the heavy system headers
# (nlohmann's JSON above all), which most of their files include. For the CI
# trees, which mostly build from nothing; the main build goes without. ccache
# caches such builds with CCACHE_SLOPPINESS=pch_defines,time_macros (and, for
# clang, a header without its time stamp).
option(RF_PCH "Precompile the common system headers in each target" OFF)
set(RF_PCH_HEADERS <algorithm> <cmath> <functional> <map> <memory> <optional> <string>
  <string_view> <variant> <vector> <nlohmann/json.hpp>)

function(rf_precompile name)
  if(RF_PCH)
    target_precompile_headers(${name} PRIVATE ${RF_PCH_HEADERS} ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endfunction()

# rf_library(NAME SOURCES... [DEPS targets...])
# One static library per folder. Component registrations are static objects, so
# an executable takes the component libraries whole through rf_components.
function(rf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY RF_LIBRARIES ${name})
  rf_precompile(${name})
endfunction()

# Stops the configure step when the libraries made so far depend on each other in
# a cycle, naming it: dependencies point one way, down the layers.
function(rf_check_acyclic)
  get_property(libs GLOBAL PROPERTY RF_LIBRARIES)
  foreach(lib IN LISTS libs)
    _rf_visit_deps(${lib} "" "${libs}")
  endforeach()
endfunction()

function(_rf_visit_deps lib path libs)
  if(lib IN_LIST path)
    list(APPEND path ${lib})
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "library cycle: ${cycle}")
  endif()
  get_property(checked GLOBAL PROPERTY RF_ACYCLIC_${lib})
  if(checked)
    return()
  endif()
  list(APPEND path ${lib})
  get_target_property(deps ${lib} LINK_LIBRARIES)
  foreach(dep IN LISTS deps)
    if(dep IN_LIST libs)
      _rf_visit_deps(${dep} "${path}" "${libs}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY RF_ACYCLIC_${lib} TRUE)
endfunction()

# rf_components: every library whose components or assets register themselves
# by static objects, linked whole so that no registration is dropped. The app,
# every test and every bench link it, so a type known to one is known to all.
function(rf_define_components)
  add_library(rf_components INTERFACE)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "rf_components: no library '${lib}'")
    endif()
    target_link_libraries(rf_components INTERFACE ${lib})
    # SHELL: keeps CMake from folding the repeated flags into one.
    target_link_options(rf_components INTERFACE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# rf_test(NAME SOURCES... [DEPS libs...]): a GoogleTest binary with every component.
function(rf_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rf_components GTest::gtest_main)
  rf_precompile(${name} <gtest/gtest.h>)
  include(GoogleTest)
  # The binary's name as a label: `ctest -L core_tests` runs its cases alone.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RF_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()
