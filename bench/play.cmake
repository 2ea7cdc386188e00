# build/bench/play: from the Play call to the first sound handed to the device, and the CPU
# used while a 30-second MP3 plays. Plays through SDL's dummy driver unless
# SDL_AUDIODRIVER says otherwise.
set(ROVUZU_BENCH_SOUND "${CMAKE_BINARY_DIR}/bench/play-30s.mp3")
add_custom_command(
  OUTPUT "${ROVUZU_BENCH_SOUND}"
  COMMAND sox -q -n -r 44100 -b 16 -c 2 "${CMAKE_BINARY_DIR}/bench/play-30s.wav" synth 30 sine 300-900 vol 0.3
  COMMAND lame --silent -b 128 "${CMAKE_BINARY_DIR}/bench/play-30s.wav" "${ROVUZU_BENCH_SOUND}"
  COMMAND "${CMAKE_COMMAND}" -E remove "${CMAKE_BINARY_DIR}/bench/play-30s.wav"
  COMMENT "Making the 30-second sound of the play benchmark"
  VERBATIM)
add_custom_target(bench_play_sound DEPENDS "${ROVUZU_BENCH_SOUND}")
add_executable(bench_play ${CMAKE_CURRENT_LIST_DIR}/play.cpp)
add_dependencies(bench_play bench_play_sound)
target_link_libraries(bench_play PRIVATE rovuzu_scheduler benchmark::benchmark)
target_compile_definitions(bench_play PRIVATE ROVUZU_BENCH_SOUND="${ROVUZU_BENCH_SOUND}")
set_target_properties(bench_play PROPERTIES
    OUTPUT_NAME play
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
