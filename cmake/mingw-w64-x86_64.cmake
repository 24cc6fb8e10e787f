# Cross-builds for 64-bit Windows with Debian's MinGW-w64 toolchain in its POSIX thread model
# (the win32 model has no std::thread). Programs link the C++ runtime, winpthread and zlib
# statically, so they run without any DLL beside them; the tests run under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DHEXLOR_CORE_ONLY=ON -DCMAKE_PREFIX_PATH=<GoogleTest built for Windows>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HEXLOR_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HEXLOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HEXLOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HEXLOR_MINGW}-windres)

# Libraries and packages of the target only (the MinGW sysroot and the prefixes given);
# programs of the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${HEXLOR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(HEXLOR_WINE64 NAMES wine64 PATHS /usr/lib/wine)
if(HEXLOR_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HEXLOR_WINE64})
endif()
