# Build settings for emscripten (included by the top CMakeLists when it is the compiler).

# C++ exceptions are off in emscripten unless both compile and link turn them on; the program throws.
# WebAssembly's own exceptions, rather than emscripten's emulation of them in JavaScript: no call from the
# program goes out through a JavaScript trampoline for the sake of a handler, so the program is faster and
# its script a third smaller. Every current browser has them (Chrome and Edge 95, Firefox 100, Safari 15.2).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# The resource functions tell a resource's number from its name by address (IS_INTRESOURCE: below 64 KiB,
# which Windows never maps); wasm puts static data, the names' string literals among them, from 1 KiB up.
# Starting it at 64 KiB keeps every name's address above the numbers, as on the other two systems.
add_link_options(-sGLOBAL_BASE=65536)

# em++'s JavaScript tools load their parser (acorn) from Debian's node modules, which a node that is not
# Debian's does not search.
find_path(KORDEVAN_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(KORDEVAN_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KORDEVAN_NODE_MODULES})
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KORDEVAN_NODE_MODULES})
endif()
