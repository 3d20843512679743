# The Debian package: what Install.cmake installs, under /usr, with the copyright and changelog files
# Debian asks of every package. `make package` builds it; in a configured build directory,
# `cpack --config CPackConfig.cmake` does.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kordevan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kordevan developers")
set(CPACK_PACKAGE_CONTACT "The Kordevan developers <maintainers@kordevan.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the description as it is written: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kordevan is a small board for learning the Greek names of the twelve months"
  "and the seven days of the week. Point at a panel and it lights up; press it"
  "and the word appears; click it and you also hear it spoken.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KORDEVAN_HOMEPAGE}")
# The libraries come from what the executable links (libwayland-client0, libwayland-cursor0, libdecor-0-0
# among them); the fonts it asks fontconfig for by name do not, nor what libdecor loads: its plugin, which
# draws the title bar where the compositor draws none (GNOME, weston).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libdecor-0-plugin-1-cairo")
# The error box at start-up needs one of these: SDL draws its own with X core fonts, and falls back to the
# desktop's dialog program. Desktops that run X clients through XWayland often have none of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base | zenity | kdialog")

# The changelog dates the release as Debian does (RFC 5322, midnight UTC).
execute_process(COMMAND date --utc --rfc-email --date=${KORDEVAN_RELEASE_DATE}
  OUTPUT_VARIABLE KORDEVAN_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Debian looks for them in a directory named after the package.
set(KORDEVAN_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/resources/package/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
kordevan_install_gzipped(${PROJECT_BINARY_DIR}/changelog ${KORDEVAN_PACKAGE_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright DESTINATION ${KORDEVAN_PACKAGE_DOCDIR})

include(CPack)
