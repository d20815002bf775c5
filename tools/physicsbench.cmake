# The physics micro-benchmark: a 60 x 60 maze of per-cell walls, 25 bodies and 100 box
# casts per step; prints milliseconds per step. Run by hand, never timed by a test.
add_executable(physicsbench ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
target_include_directories(physicsbench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(physicsbench PRIVATE engine_physics engine_render engine_core)
