# build/bench/quran: each of the six search modes over the shipped Quran text, a common word and a
# rare one, each hit's verse cut included; and Enter in the search window to its painted list.
add_executable(bench_quran ${CMAKE_CURRENT_LIST_DIR}/quran.cpp)
target_link_libraries(bench_quran PRIVATE rovuzu_app rovuzu_quran rovuzu_quran_windows Qt6::Sql Qt6::Widgets benchmark::benchmark)
target_compile_definitions(bench_quran PRIVATE ROVUZU_DATA_DIR="${ROVUZU_DATA_DIR}")
set_target_properties(bench_quran PROPERTIES
    OUTPUT_NAME quran
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
