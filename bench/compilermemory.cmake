# bench_compiler_memory: compiles sources of many empty lines, comment lines
# (about 50 MB) and routines of code lines (20 MB) and prints each compilation's peak
# memory against its goal (the source's size plus 16 MiB; below 64 MB for the
# empty and comment lines).
add_executable(bench_compiler_memory ${CMAKE_CURRENT_LIST_DIR}/compiler_memory_main.cpp)
target_link_libraries(bench_compiler_memory PRIVATE tarvelcore)
