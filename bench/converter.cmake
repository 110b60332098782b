# bench_converter: converts generated HEX files of growing images and prints
# the input rate and the peak memory of each conversion, and objcopy's time on
# the same files when it is installed; then the wendlow program itself beside
# objcopy, run in turn, on a small and a large image.
add_executable(bench_converter ${CMAKE_CURRENT_LIST_DIR}/converter_main.cpp)
target_link_libraries(bench_converter PRIVATE wendlowcore)
target_compile_definitions(bench_converter PRIVATE WENDLOW_PROGRAM="$<TARGET_FILE:wendlow>")
add_dependencies(bench_converter wendlow)
