# The render demo (the test scene under an automation script) and the render benchmark.
set(TW_RENDER_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR}/render)
add_library(tw_render_demo_scene STATIC ${TW_RENDER_TOOL_DIR}/DemoArt.cpp ${TW_RENDER_TOOL_DIR}/DemoScene.cpp)
target_link_libraries(tw_render_demo_scene PUBLIC engine)
add_executable(tw_render_demo ${TW_RENDER_TOOL_DIR}/RenderDemo.cpp)
target_link_libraries(tw_render_demo PRIVATE tw_render_demo_scene engine_sdl)
add_executable(tw_render_bench ${TW_RENDER_TOOL_DIR}/RenderBench.cpp)
target_link_libraries(tw_render_bench PRIVATE tw_render_demo_scene tw_bench_view)
