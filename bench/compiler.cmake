# bench_compiler: compiles generated programs (20,000 straight lines in many
# short routines and in one long routine, control statements, IF/ELSE runs,
# alike tails, 1000-arm CASE statements) and prints source lines per second
# and peak memory.
add_executable(bench_compiler ${CMAKE_CURRENT_LIST_DIR}/compiler_main.cpp)
target_link_libraries(bench_compiler PRIVATE tarvelcore)
# The simulator whose assembler and linker check the whole programs' output
# (the environment variable H8RUN overrides it when the bench runs).
target_compile_definitions(bench_compiler PRIVATE
    TARVEL_H8RUN_DEFAULT="${PROJECT_SOURCE_DIR}/tools/h8run/h8run")
# The compiler program itself, run as a user runs it for the speed goal of
# one file of many routines (its start-up counted).
add_dependencies(bench_compiler tarvel)
target_compile_definitions(bench_compiler PRIVATE TARVEL_PROGRAM="$<TARGET_FILE:tarvel>")
