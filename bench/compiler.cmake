# bench_compiler: compiles generated 20,000-line programs (many short routines
# and one long routine) and prints source lines per second and peak memory.
add_executable(bench_compiler ${CMAKE_CURRENT_LIST_DIR}/compiler_main.cpp)
target_link_libraries(bench_compiler PRIVATE tarvelcore)
