# zombie_bench: times the zombies' per-frame work on a large maze headless (not a test).
add_executable(zombie_bench ${CMAKE_CURRENT_LIST_DIR}/zombie_bench.cpp)
target_link_libraries(zombie_bench PRIVATE tarnwhistle_game)
