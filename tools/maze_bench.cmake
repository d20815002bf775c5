# maze_bench: carves and finishes a maze headless and reports frames and times (not a test).
add_executable(maze_bench ${CMAKE_CURRENT_LIST_DIR}/maze_bench.cpp)
target_link_libraries(maze_bench PRIVATE tarnwhistle_game)
