# Gathers the game's assets in ${TW_BUILD_ASSETS}: the hand-written files of assets/ are
# copied beside the generated ones, so the build tree and an install read one folder
# laid out alike (src/engine/core/AssetRoot.h finds it from the binary).
# The text-table sources (assets/loc_src) are packed by tools/xtxt.cmake instead.
file(GLOB_RECURSE tw_source_assets CONFIGURE_DEPENDS RELATIVE ${TW_SOURCE_ASSETS} ${TW_SOURCE_ASSETS}/*)
list(FILTER tw_source_assets EXCLUDE REGEX "^loc_src/|README\\.md$")
set(tw_copied_assets)
foreach(file ${tw_source_assets})
  add_custom_command(OUTPUT ${TW_BUILD_ASSETS}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_SOURCE_ASSETS}/${file} ${TW_BUILD_ASSETS}/${file}
    DEPENDS ${TW_SOURCE_ASSETS}/${file}
    VERBATIM)
  list(APPEND tw_copied_assets ${TW_BUILD_ASSETS}/${file})
endforeach()
add_custom_target(tw_source_assets ALL DEPENDS ${tw_copied_assets})
