# The web build: Debian's emscripten (3.1.6), whose system libraries come prebuilt, so nothing is fetched.
# Its tests run under node from PATH; the toolchain's own choice of emulator would pass node a flag that
# newer releases reject.
find_program(KORDEVAN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORDEVAN_NODE} CACHE FILEPATH "Runs the web build's tests")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
