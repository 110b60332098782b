# bench_sender: sends a 1 MiB S-record text through a pseudo-terminal whose
# other side reads it all, and prints lines per second and the time each
# line costs beyond writing it.
add_executable(bench_sender ${CMAKE_CURRENT_LIST_DIR}/sender_main.cpp)
target_link_libraries(bench_sender PRIVATE talbrookcore util)
