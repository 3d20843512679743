# 64-bit Windows; also what the Wine tests run where the kernel cannot run 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KORDEVAN_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
