# bench_converter: converts generated HEX files of growing images and prints
# the input rate and the peak memory of each conversion, and objcopy's time on
# the same files when it is installed; then the wendlow program itself, with
# its INI file kept and rewritten, paired with its goals: beside objcopy on a
# 200 KiB image, beside a synced dd copy (and a plain one) of a 47 MB HEX file.
add_executable(bench_converter ${CMAKE_CURRENT_LIST_DIR}/converter_main.cpp)
target_link_libraries(bench_converter PRIVATE wendlowcore)
target_compile_definitions(bench_converter PRIVATE WENDLOW_PROGRAM="$<TARGET_FILE:wendlow>")
add_dependencies(bench_converter wendlow)
