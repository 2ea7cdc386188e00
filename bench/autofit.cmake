# build/bench/autofit: one whole automatic setup (181 computations of the day's times through the
# main window's scheduler, then the restore) in the program started in-process.
add_executable(bench_autofit ${CMAKE_CURRENT_LIST_DIR}/autofit.cpp)
target_link_libraries(bench_autofit PRIVATE rovuzu_wiring benchmark::benchmark)
set_target_properties(bench_autofit PROPERTIES
    OUTPUT_NAME autofit
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
