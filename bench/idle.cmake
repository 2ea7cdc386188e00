# build/bench/idle: CPU time and memory of build/rovuzu left alone for a minute, its window shown
# or in the tray (the X cases on the tests' real display), beside the floor of a bare window with
# a timer of the ticker's rate.
add_executable(idle_floor ${CMAKE_CURRENT_SOURCE_DIR}/idlefloor.cpp)
target_link_libraries(idle_floor PRIVATE Qt6::Widgets)
set_target_properties(idle_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
rovuzu_program_bench(idle rovuzu_test_support)
add_dependencies(bench_idle idle_floor)
target_compile_definitions(bench_idle PRIVATE ROVUZU_IDLE_FLOOR="$<TARGET_FILE:idle_floor>")
