# build/bench/startup: from starting build/rovuzu to its ready answer, and its memory then.
rovuzu_program_bench(startup)
