# build/bench/dictionary: a word looked up in each direction over the shipped word tables.
add_executable(bench_dictionary ${CMAKE_CURRENT_LIST_DIR}/dictionary.cpp)
target_link_libraries(bench_dictionary PRIVATE rovuzu_library benchmark::benchmark)
target_compile_definitions(bench_dictionary PRIVATE ROVUZU_DATA_DIR="${ROVUZU_DATA_DIR}")
set_target_properties(bench_dictionary PROPERTIES
    OUTPUT_NAME dictionary
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
