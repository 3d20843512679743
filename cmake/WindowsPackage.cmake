# The Windows installer, made with NSIS from resources/windows/Kordevan.nsi:
# Kordevan-<version>-setup.exe beside Kordevan.exe. `make windows-package` builds it (the target
# windows_package); a tree with the tests builds it always, for the installer's test.
find_program(MAKENSIS makensis REQUIRED)

set(KORDEVAN_INSTALLER ${PROJECT_BINARY_DIR}/Kordevan-${PROJECT_VERSION}-setup.exe)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "AMD64")
  set(nsis_target amd64-unicode)
else()
  set(nsis_target x86-unicode)
endif()
# What is installed is the program without its symbol table.
set(stripped ${CMAKE_CURRENT_BINARY_DIR}/package/Kordevan.exe)
set(script ${PROJECT_SOURCE_DIR}/resources/windows/Kordevan.nsi)
add_custom_command(OUTPUT ${KORDEVAN_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/package
  COMMAND ${CMAKE_STRIP} -o ${stripped} $<TARGET_FILE:kordevan>
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} "-DPUBLISHER=${KORDEVAN_PUBLISHER}"
    "-DDESCRIPTION=${PROJECT_DESCRIPTION}" -DPROGRAM=${stripped}
    -DICON=${PROJECT_SOURCE_DIR}/resources/icon/MAINICON.ico -DOUTFILE=${KORDEVAN_INSTALLER}
    -DTARGET=${nsis_target} ${script}
  DEPENDS kordevan ${script} ${PROJECT_SOURCE_DIR}/resources/icon/MAINICON.ico
  VERBATIM)
if(KORDEVAN_BUILD_TESTS)
  add_custom_target(windows_package ALL DEPENDS ${KORDEVAN_INSTALLER})
else()
  add_custom_target(windows_package DEPENDS ${KORDEVAN_INSTALLER})
endif()
