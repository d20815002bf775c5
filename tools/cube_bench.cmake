# cube_bench: the cube maze's generation time by size and its frame time (not a test).
add_executable(cube_bench ${CMAKE_CURRENT_LIST_DIR}/cube_bench.cpp)
target_link_libraries(cube_bench PRIVATE tarnwhistle_game tw_bench_view)
