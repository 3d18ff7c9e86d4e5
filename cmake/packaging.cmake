# Installation and the Debian package: cmake --build build --target package writes
# build/wenlow_VERSION_ARCH.deb. Programs go to /usr/games, the data the game, the launcher
# and the server read to /usr/share/wenlow, the server's service to /lib/systemd/system.
# The installed game runs through /usr/games/wenlow, which prepares the player's own game
# folder; the service through /usr/lib/wenlow/wenlow-server-start.
set(WENLOW_PACKAGE_VERSION "0.1.0" CACHE STRING "Version of the Debian package")
set(WENLOW_PACKAGE_MAINTAINER "Wenlow developers <wenlow@wenlow.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS game-server RUNTIME DESTINATION games)
foreach(program game VuxiLauncher)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION games)
  endif()
endforeach()
install(PROGRAMS ${packaging}/wenlow DESTINATION games)
install(PROGRAMS ${packaging}/wenlow-server-start DESTINATION lib/wenlow)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/dat DESTINATION share/wenlow)

install(FILES ${packaging}/wenlow.desktop ${packaging}/wenlow-launcher.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dat/launcherIcon.png DESTINATION share/icons/hicolor/32x32/apps
  RENAME wenlow.png)
install(FILES ${PROJECT_SOURCE_DIR}/dat/launcherIcon.png DESTINATION share/icons/hicolor/32x32/apps
  RENAME wenlow-launcher.png)

# The licences: the game's own notice followed by the shipped fonts' licence texts.
file(READ ${packaging}/copyright.in copyright_text)
foreach(licence VAGABNDB-LICENSE.txt tahoma-LICENSE.txt)
  file(READ ${PROJECT_SOURCE_DIR}/dat/${licence} licence_text)
  string(APPEND copyright_text "\n-------- ${licence} --------\n\n${licence_text}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright "${copyright_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${packaging}/copyright.in ${PROJECT_SOURCE_DIR}/dat/VAGABNDB-LICENSE.txt ${PROJECT_SOURCE_DIR}/dat/tahoma-LICENSE.txt)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/wenlow)

# Outside /usr: the unit and the example configuration (a conffile).
install(FILES ${packaging}/wenlow-server.service DESTINATION /lib/systemd/system)
install(FILES ${packaging}/server.conf DESTINATION /etc/wenlow)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wenlow)
set(CPACK_PACKAGE_VERSION ${WENLOW_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${WENLOW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small online pet game: client, dedicated server and launcher")
set(CPACK_PACKAGE_DESCRIPTION
  "Players draw pet designs, raise pets on their farm, walk them through a shared world\nwhose flags start eight minigames, chat and trade. Includes the game (which can also\nhost a server), the dedicated game-server with its systemd service, and the launcher\nthat keeps the game's data files up to date.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# adduser for the service's user (postinst); the rest comes from the programs' libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${packaging}/debian/postinst ${packaging}/debian/prerm ${packaging}/debian/postrm ${packaging}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
