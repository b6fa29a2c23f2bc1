# SPDX-License-Identifier: MIT
# Cross-compiles the Windows build with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64). The POSIX thread model keeps the full C++ standard
# library; everything is linked statically, so Velmora.exe imports only
# Windows' own DLLs. Test programs run under Wine through the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 reports a false -Wrestrict inside std::string's operator+ at -O2
# (GCC bug 105329); it is not a fault of ours.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# Static: no MinGW runtime DLL beside the programs. The programs with a
# wide-character entry point (wWinMain / wmain) add -municode themselves;
# GoogleTest's main stays the narrow one.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every test program runs under Wine, in a private prefix inside the build
# directory (see wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
