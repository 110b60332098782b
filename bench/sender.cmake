# bench_sender: sends S-record texts through pseudo-terminals: to a reader
# that takes everything (the time a line costs beyond its write, paired runs),
# to a reader at 38400 baud (the send loop's CPU time a line, the lines per
# second, the time the line stood idle; how soon an abort and a time-out end
# a send) and to a slow reader of long lines.
add_executable(bench_sender ${CMAKE_CURRENT_LIST_DIR}/sender_main.cpp)
target_link_libraries(bench_sender PRIVATE talbrookcore util)
