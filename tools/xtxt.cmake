# The text-table packer, and tw_assets, which packs every assets/loc_src/loc_<code>.tsv
# into ${TW_BUILD_ASSETS}/loc/loc_<code>.xtxt.

# The packer builds the game's own compression and scramble sources, not a copy of them.
add_executable(xtxtpack
  ${CMAKE_CURRENT_LIST_DIR}/xtxtpack.cpp
  ${CMAKE_SOURCE_DIR}/src/text/GTXTScramble.cpp
  ${CMAKE_SOURCE_DIR}/src/text/GCompressUtil.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/core/Log.cpp)
target_include_directories(xtxtpack PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(xtxtpack PRIVATE ZLIB::ZLIB)

file(GLOB TW_LOC_SOURCES CONFIGURE_DEPENDS ${TW_SOURCE_ASSETS}/loc_src/loc_*.tsv)
set(TW_LOC_TABLES)
foreach(source ${TW_LOC_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(table ${TW_BUILD_ASSETS}/loc/${name}.xtxt)
  add_custom_command(OUTPUT ${table}
    COMMAND xtxtpack ${source} ${table}
    DEPENDS xtxtpack ${source}
    COMMENT "Packing text table ${name}"
    VERBATIM)
  list(APPEND TW_LOC_TABLES ${table})
endforeach()
add_custom_target(tw_assets ALL DEPENDS ${TW_LOC_TABLES})

# The text tests run the packer; they are defined after tools/, so wire them up once the
# whole tree is configured.
function(tw_xtxt_wire_tests)
  if(TARGET tests_text)
    target_compile_definitions(tests_text PRIVATE TW_XTXTPACK="$<TARGET_FILE:xtxtpack>")
    add_dependencies(tests_text xtxtpack)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tw_xtxt_wire_tests)
