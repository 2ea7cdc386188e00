# build/bench/idle: CPU time and memory of build/rovuzu left alone for a minute.
rovuzu_program_bench(idle)
