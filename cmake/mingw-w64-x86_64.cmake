# Cross build for 64-bit Windows with the distribution's MinGW-w64 compiler (the posix thread
# model, for std::thread). The programs are linked statically, the C++ and GCC runtimes and
# winpthread included, so each .exe runs with no library beside it.
#
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTOOLKIT_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-mingw          # build-mingw/bin/NAME.exe
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLKIT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLKIT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLKIT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLKIT_MINGW_PREFIX}-windres)

# Libraries and headers come from the cross compiler's own tree only; programs (the build's
# tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLKIT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Where the build runs a Windows program (a test's discovery, say), Wine runs it.
find_program(TOOLKIT_WINE NAMES wine64 wine)
if(TOOLKIT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOOLKIT_WINE})
endif()

# pkg-config looks for Windows builds of libraries only (the host's cairo is no use here).
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
