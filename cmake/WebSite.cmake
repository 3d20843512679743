# The web version's static site, assembled in ${PROJECT_BINARY_DIR}/site from the page (resources/web),
# the program (kordevan.wasm, and kordevan.js inside the page), the board's fonts cut down to the
# characters it shows, their licences and the icons. The site is made anew whenever any of these changes,
# so it holds exactly them; its service worker lists them and is named after their contents.
#
# kordevan_web_site(<program target>)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Debian's pyftsubset (package fonttools), with its own Python and brotli for WOFF2.
find_program(KORDEVAN_PYFTSUBSET pyftsubset REQUIRED)

# The board's faces: the names the backend asks for ("Arial" bold, "Arial Narrow" bold, and the form's
# font) mapped to Debian's fonts as fontconfig maps them on Linux.
set(KORDEVAN_WEB_FONTS
  liberation/LiberationSans-Bold
  liberation/LiberationSansNarrow-Bold
  dejavu/DejaVuSans)
set(KORDEVAN_WEB_FONT_PACKAGES fonts-liberation fonts-dejavu-core)
set(KORDEVAN_FONT_DIR /usr/share/fonts/truetype CACHE PATH "Where Debian's TrueType fonts are")

function(kordevan_web_site program)
  set(site ${PROJECT_BINARY_DIR}/site)
  set(parts ${PROJECT_BINARY_DIR}/site-parts)
  set(page_dir ${PROJECT_SOURCE_DIR}/resources/web)
  set(page ${page_dir}/index.html ${page_dir}/kordevan.css ${page_dir}/manifest.webmanifest)

  set(board_text ${parts}/board-text.txt)
  add_custom_command(OUTPUT ${board_text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${parts}/fonts
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/board_text.py
      ${PROJECT_SOURCE_DIR}/src/Vocabulary.cpp --output ${board_text}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/board_text.py ${PROJECT_SOURCE_DIR}/src/Vocabulary.cpp
    COMMENT "Collecting the characters the board shows"
    VERBATIM)

  set(fonts)
  foreach(font IN LISTS KORDEVAN_WEB_FONTS)
    get_filename_component(name ${font} NAME)
    set(source ${KORDEVAN_FONT_DIR}/${font}.ttf)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source} is missing: install fonts-liberation and fonts-dejavu-core")
    endif()
    set(subset ${parts}/fonts/${name}.woff2)
    # The name table is kept whole: it carries the font's copyright and licence. FFTM (FontForge's
    # timestamps) means nothing to a browser.
    add_custom_command(OUTPUT ${subset}
      COMMAND ${KORDEVAN_PYFTSUBSET} ${source} --text-file=${board_text} --flavor=woff2 --name-IDs=* --drop-tables+=FFTM
        --output-file=${subset}
      DEPENDS ${source} ${board_text}
      COMMENT "Cutting ${name} down to the board's characters"
      VERBATIM)
    list(APPEND fonts ${subset})
  endforeach()

  set(licences)
  foreach(package IN LISTS KORDEVAN_WEB_FONT_PACKAGES)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT EXISTS ${copyright})
      message(FATAL_ERROR "${copyright} is missing: install ${package}")
    endif()
    set(licence ${parts}/fonts/${package}-copyright.txt)
    add_custom_command(OUTPUT ${licence}
      COMMAND ${CMAKE_COMMAND} -E copy ${copyright} ${licence}
      DEPENDS ${copyright}
      VERBATIM)
    list(APPEND licences ${licence})
  endforeach()
  # Liberation's licence is the GPL version 2 with a font exception; its copyright file names the GPL's
  # text in base-files rather than holding it.
  set(gpl ${parts}/fonts/GPL-2.txt)
  add_custom_command(OUTPUT ${gpl}
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/GPL-2 ${gpl}
    DEPENDS /usr/share/common-licenses/GPL-2
    VERBATIM)
  list(APPEND licences ${gpl})

  set(icons)
  foreach(size 16 32 48 128)
    list(APPEND icons ${PROJECT_SOURCE_DIR}/resources/icon/kordevan-${size}.png)
  endforeach()
  set(large_icons ${parts}/icons/kordevan-192.png ${parts}/icons/kordevan-512.png)
  add_custom_command(OUTPUT ${large_icons}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make_web_icons.py ${parts}/icons
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_web_icons.py ${PROJECT_SOURCE_DIR}/scripts/make_icon.py
    COMMENT "Drawing the home screen icons"
    VERBATIM)

  # The embedded files (the recordings and the icon, nine tenths of the program's bytes, none of them
  # needed to show the board) move to the end of the site's copy of the program, so that the page can
  # start it before they are in (scripts/wasm_trailing_data.py).
  kordevan_resource_files(entries WITH_RECORDINGS ${KORDEVAN_WITH_RECORDINGS})
  kordevan_split_resource_entries(entries ${entries})
  set(embedded_files)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    cmake_parse_arguments(RES "" "FILE" "" ${fields})
    list(APPEND embedded_files ${RES_FILE})
  endforeach()
  set(place_program
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/wasm_trailing_data.py
      $<TARGET_FILE_DIR:${program}>/${program}.wasm ${site}/${program}.wasm ${embedded_files})

  add_custom_command(OUTPUT ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts ${site}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${site}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/inline_script.py ${site}/index.html
      $<TARGET_FILE:${program}>
    ${place_program}
    COMMAND ${CMAKE_COMMAND} -E copy ${fonts} ${licences} ${page_dir}/fonts-README.txt ${site}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${icons} ${large_icons} ${site}/icons
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/write_service_worker.py ${site} ${page_dir}/sw.js.in
    DEPENDS ${program} ${page} ${page_dir}/sw.js.in ${page_dir}/fonts-README.txt ${fonts} ${licences} ${icons}
      ${large_icons} ${PROJECT_SOURCE_DIR}/scripts/write_service_worker.py
      ${PROJECT_SOURCE_DIR}/scripts/inline_script.py ${PROJECT_SOURCE_DIR}/scripts/wasm_trailing_data.py
      ${embedded_files}
    COMMENT "Assembling the web site in ${site}"
    VERBATIM)
  add_custom_target(web_site ALL DEPENDS ${site}/sw.js)
endfunction()
