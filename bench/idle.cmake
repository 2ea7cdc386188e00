# build/bench/idle: CPU time and memory of build/rovuzu left alone for a minute, its window shown
# or in the tray (the X cases on the tests' real display).
rovuzu_program_bench(idle rovuzu_test_support)
