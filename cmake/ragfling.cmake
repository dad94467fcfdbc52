# rf_library(NAME SOURCES... [DEPS targets...])
# One static library per folder. Component registrations are static objects, so
# anything that links a library with components must take it whole: use
# rf_link_whole() for those.
function(rf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY RF_LIBRARIES ${name})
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

# Links libraries whole, so their self-registering components are kept.
function(rf_link_whole target)
  # Link options come before every library on the line, so the whole archives
  # are taken first and the normal occurrences later add nothing twice.
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    # SHELL: keeps CMake from folding the repeated flags into one.
    target_link_options(${target} PRIVATE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# rf_test(NAME SOURCES... [DEPS libs...] [WHOLE libs...])
function(rf_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;WHOLE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main)
  rf_link_whole(${name} ${ARG_WHOLE})
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RF_SOURCE_DIR=${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()
