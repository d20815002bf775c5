# The desktop's icons: the game's icon painted at the icon theme's sizes at build time,
# installed into the hicolor theme under the name the desktop file gives (tarnwhistle).
set(TW_ICON_SIZES 16 32 48 64 128 256 512)
set(TW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(tw_icon_files)
foreach(size ${TW_ICON_SIZES})
  set(file ${TW_ICON_DIR}/hicolor/${size}x${size}/apps/tarnwhistle.png)
  add_custom_command(OUTPUT ${file}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_ICON_DIR}/hicolor/${size}x${size}/apps
                     COMMAND paint_icon --size ${size} --layer full --out ${file}
                     DEPENDS paint_icon
                     COMMENT "Painting the ${size} x ${size} icon" VERBATIM)
  list(APPEND tw_icon_files ${file})
  install(FILES ${file} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tw_icons ALL DEPENDS ${tw_icon_files})
