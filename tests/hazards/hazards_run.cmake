# A hazard family's tests that run ragfling itself: its sandbox scenario and the
# level checker on damaged copies of its levels.
function(rf_hazard_run_test name)
  rf_test(${name} SOURCES ${ARGN} ${PROJECT_SOURCE_DIR}/tests/app/trace_expect.cpp)
  add_dependencies(${name} ragfling)
  target_compile_definitions(${name} PRIVATE RF_RAGFLING="$<TARGET_FILE:ragfling>"
    RF_SCENARIOS_DIR="${PROJECT_SOURCE_DIR}/tests/scenarios"
    RF_GAME_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
endfunction()
