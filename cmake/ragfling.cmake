# rf_library(NAME SOURCES... [DEPS targets...])
# One static library per folder. Component registrations are static objects, so
# anything that links a library with components must take it whole: use
# rf_link_whole() for those.
function(rf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
