# build/bench/idle: CPU time and memory of build/rovuzu left alone for a minute.
add_executable(bench_idle ${CMAKE_CURRENT_LIST_DIR}/idle.cpp ${CMAKE_CURRENT_LIST_DIR}/programrun.h)
add_dependencies(bench_idle rovuzu)
target_link_libraries(bench_idle PRIVATE Qt6::Core Qt6::DBus benchmark::benchmark)
target_compile_definitions(bench_idle PRIVATE ROVUZU_PROGRAM="$<TARGET_FILE:rovuzu>")
set_target_properties(bench_idle PROPERTIES
    OUTPUT_NAME idle
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
