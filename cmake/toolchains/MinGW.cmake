# Cross-building for Windows with Debian's mingw-w64, included by the toolchain file of each target
# after it has set KORDEVAN_MINGW_TRIPLE. The "-posix" compilers: the "-win32" ones have no std::thread
# or std::mutex. The runtime (libgcc, libstdc++, winpthread) is linked statically, so Kordevan.exe
# imports only the system's own DLLs and needs nothing beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)

set(CMAKE_C_COMPILER ${KORDEVAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORDEVAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORDEVAN_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross sysroot only; programs (windres, wrestool, wine) from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KORDEVAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
