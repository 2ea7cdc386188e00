# build/bench/pdu: SMS-SUBMIT building and SMS-DELIVER decoding of one message.
add_executable(bench_pdu ${CMAKE_CURRENT_LIST_DIR}/pdu.cpp)
target_link_libraries(bench_pdu PRIVATE rovuzu_messaging benchmark::benchmark)
set_target_properties(bench_pdu PROPERTIES
    OUTPUT_NAME pdu
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
