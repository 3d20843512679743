# Installation as a desktop application (GNU directories, /usr/local unless told otherwise): the
# executable and its manual page, its desktop entry and AppStream metainfo, and its icon in the sizes
# MAINICON carries. The Debian package (Package.cmake) holds exactly what is installed.
include(GNUInstallDirs)

# The application's id names its desktop entry, its metainfo and its icon alike.
set(KORDEVAN_APP_ID org.kordevan.Kordevan)
# The day the release named in project(VERSION) was made: change the two together.
set(KORDEVAN_RELEASE_DATE 2026-12-15)
set(KORDEVAN_HOMEPAGE "https://kordevan.org" CACHE STRING "The project's web site")
# Software centres fetch the screenshot from the web: docs/screenshot.png as the web site publishes it.
set(KORDEVAN_SCREENSHOT_URL "${KORDEVAN_HOMEPAGE}/screenshot.png")

# kordevan_install_gzipped(<file> <destination>): installs <file>.gz, compressed as Debian wants
# documentation (best compression, no name or time stamp, so that builds are reproducible).
set(KORDEVAN_GZIPPED_FILES)
function(kordevan_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/gzipped/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzipped
    COMMAND gzip -9 -n -c ${file} > ${compressed}
    DEPENDS ${file}
    VERBATIM)
  install(FILES ${compressed} DESTINATION ${destination})
  set(KORDEVAN_GZIPPED_FILES ${KORDEVAN_GZIPPED_FILES} ${compressed} PARENT_SCOPE)
endfunction()

install(TARGETS kordevan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/kordevan.1.in ${PROJECT_BINARY_DIR}/kordevan.1 @ONLY)
kordevan_install_gzipped(${PROJECT_BINARY_DIR}/kordevan.1 ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${KORDEVAN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/${KORDEVAN_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${KORDEVAN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${KORDEVAN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 32 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon/kordevan-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${KORDEVAN_APP_ID}.png)
endforeach()

include(Package)

add_custom_target(kordevan_gzipped_documentation ALL DEPENDS ${KORDEVAN_GZIPPED_FILES})
