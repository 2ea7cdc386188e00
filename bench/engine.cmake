# build/bench/engine: speed of the day's times and of the Hijri conversions.
add_executable(bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine.cpp)
target_link_libraries(bench_engine PRIVATE rovuzu_engine rovuzu_calendar_arithmetic benchmark::benchmark)
set_target_properties(bench_engine PROPERTIES
    OUTPUT_NAME engine
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
