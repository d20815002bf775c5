# paint_icon: the game's icon as a PNG of any size (cmake/Icons.cmake and android/ use it).
add_executable(paint_icon ${CMAKE_CURRENT_LIST_DIR}/paint_icon.cpp)
target_link_libraries(paint_icon PRIVATE tarnwhistle_game engine_sdl)
