# maze_shots: draws a 20 x 20 maze of each dungeon type into PNG files, for looking at the art.
add_executable(maze_shots ${CMAKE_CURRENT_LIST_DIR}/maze_shots.cpp)
target_link_libraries(maze_shots PRIVATE tarnwhistle_game engine_sdl)
