# build/bench/automation: getTimes over the session bus against build/rovuzu, and a month's list.
rovuzu_program_bench(automation rovuzu_mainwindow rovuzu_calendar)
