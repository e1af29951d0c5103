# Desktop integration, documents, and the Debian package (CPack's DEB generator, run by
# scripts/package.sh). Installed under any prefix; the package uses /usr.
include(GNUInstallDirs)

set(VELORINE_APP_ID com.velorine.weddingstory)
set(VELORINE_DEB_RELEASE 1 CACHE STRING "the Debian revision of the package")
set(VELORINE_MAINTAINER "The Velorine developers <maintainers@velorine.games>"
    CACHE STRING "the package's maintainer, as Debian writes it")

# A game's binary lives in /usr/games, which is not on root's path: a link in bin/ finds it
# from any shell.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin)
                file(CREATE_LINK ../games/velorine
                     \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/velorine SYMBOLIC)")
endif()

# The launcher entry, the icons at the sizes of the hicolor theme, the AppStream metadata.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velorine.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 192 256 512)
  install(FILES ${VELORINE_ICON_DIR}/velorine-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velorine.png)
endforeach()
# The window's own icon, beside the pack.
install(FILES ${VELORINE_ICON_DIR}/velorine-64.png DESTINATION ${VELORINE_INSTALL_DATADIR}/icons)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${VELORINE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VELORINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VELORINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documents, as Debian keeps them: the licence as its copyright file, the change logs
# (upstream's and the package's) and the README compressed.
execute_process(COMMAND date -u -d "${VELORINE_RELEASE_DATE}" -R
                OUTPUT_VARIABLE VELORINE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/doc/README.md COPYONLY)
set(velorine_docs ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz
    ${CMAKE_BINARY_DIR}/doc/README.md.gz)
add_custom_command(
  OUTPUT ${velorine_docs}
  COMMAND ${VELORINE_GZIP} -9nkf changelog.Debian changelog README.md
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.Debian ${CMAKE_BINARY_DIR}/doc/changelog
          ${CMAKE_BINARY_DIR}/doc/README.md
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/doc
  COMMENT "Compressing the documents"
  VERBATIM)
add_custom_target(velorine_docs ALL DEPENDS ${velorine_docs})
install(FILES ${velorine_docs} ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorine)
set(CPACK_PACKAGE_VENDOR "The Velorine developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELORINE_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELORINE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Java side's ads need a JVM, found at run time; without one the game plays without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jdk-headless | default-jre-headless")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The player takes a bride and groom through fourteen short levels: a text
chat, a coffee date, the engagement with a ring memory game, the wedding card,
henna, haldi, two spa visits, dress-up and make-up, jewellery and the mandap,
framed by a title screen and a level map, with stand-in ads that never go
online.
.
The velorine command also plays the game headless: scripted runs with an
event log, the whole game played through, and random input with invariant
checks.")
include(CPack)
