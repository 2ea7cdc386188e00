# build/bench/startup: from starting build/rovuzu to its ready answer, and its memory then.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp ${CMAKE_CURRENT_LIST_DIR}/programrun.h)
add_dependencies(bench_startup rovuzu)
target_link_libraries(bench_startup PRIVATE Qt6::Core Qt6::DBus benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE ROVUZU_PROGRAM="$<TARGET_FILE:rovuzu>")
set_target_properties(bench_startup PROPERTIES
    OUTPUT_NAME startup
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
