# build/bench/automation: getTimes over the session bus against build/rovuzu, and a month's list.
add_executable(bench_automation ${CMAKE_CURRENT_LIST_DIR}/automation.cpp ${CMAKE_CURRENT_LIST_DIR}/programrun.h)
add_dependencies(bench_automation rovuzu)
target_link_libraries(bench_automation PRIVATE rovuzu_calendar Qt6::DBus benchmark::benchmark)
target_compile_definitions(bench_automation PRIVATE
    ROVUZU_PROGRAM="$<TARGET_FILE:rovuzu>"
    ROVUZU_DATA_DIR="${ROVUZU_DATA_DIR}")
set_target_properties(bench_automation PROPERTIES
    OUTPUT_NAME automation
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
