# The screen, drawing device and percentiles the frame-time benchmarks share.
add_library(tw_bench_view STATIC ${CMAKE_CURRENT_LIST_DIR}/BenchView.cpp)
target_include_directories(tw_bench_view PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tw_bench_view PUBLIC engine engine_sdl)
