# What `cmake --install` puts in a prefix: the game in bin/, its assets in
# share/tarnwhistle (found from bin/ at run time, so the prefix may move), the desktop
# entry and the AppStream metainfo; the server beside the game when it is built.
include(GNUInstallDirs)
set(TW_APP_ID com.zelbo.tarnwhistle)
install(TARGETS tarnwhistle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TW_BUILD_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwhistle)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${TW_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${TW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TW_BUILD_SERVER)
  install(TARGETS tarnwhistle-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
