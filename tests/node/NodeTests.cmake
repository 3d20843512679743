# GoogleTest built with em++ from Debian's sources (googletest), and kordevan_add_gtest for the web build:
# each test is a node program (name.js) that CTest runs through its emulator, node.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

set(KORDEVAN_PAGE_STAND_IN ${CMAKE_CURRENT_LIST_DIR}/page_stand_in.js)

# The tests' main, in place of gtest_main: it installs the browser backend before any test runs.
add_library(kordevan_web_test_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/WebTestMain.cpp)
target_link_libraries(kordevan_web_test_main PUBLIC kordevan_web kordevan_resources gtest)

# kordevan_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ENVIRONMENT ...])
# The same call as the desktop build's; the environment (SDL's drivers) means nothing here.
function(kordevan_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kordevan_web_test_main gtest gmock)
  # Synchronous start-up: node has fetch, which the loader would otherwise try for the .wasm file; and
  # the exit status is the tests' verdict.
  target_link_options(${name} PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${KORDEVAN_PAGE_STAND_IN}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KORDEVAN_PAGE_STAND_IN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_TESTS)
  set(properties_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(CONFIGURE OUTPUT "${properties_file}" CONTENT "if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS [==[node;unit]==])
endif()
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties_file}")
endfunction()
