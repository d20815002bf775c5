# start_floor: a bare SDL start with one font, the floor of the game's start-up figure
# (run by `tarnwhistle --bench`, which looks for it in tools/ beside itself).
add_executable(start_floor ${CMAKE_CURRENT_LIST_DIR}/start_floor.cpp)
target_link_libraries(start_floor PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
