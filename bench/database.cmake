# build/bench/database: opening every database at start-up, a country's city list, one city.
add_executable(bench_database ${CMAKE_CURRENT_LIST_DIR}/database.cpp)
target_link_libraries(bench_database PRIVATE rovuzu_core Qt6::Sql benchmark::benchmark)
target_compile_definitions(bench_database PRIVATE ROVUZU_DATA_DIR="${ROVUZU_DATA_DIR}")
set_target_properties(bench_database PROPERTIES
    OUTPUT_NAME database
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
