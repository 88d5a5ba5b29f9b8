# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads);
# programs built here run under Wine, tests included.
#
# PITWRIGHT_WINDOWS_STAGE names a folder that holds what the build takes from
# outside the compiler: GoogleTest built with this same toolchain, and the
# header-only libraries linked there from /usr/include (whose own folder must
# never be on this compiler's path: its glibc headers would shadow MinGW's).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PITWRIGHT_WINDOWS_STAGE)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${PITWRIGHT_WINDOWS_STAGE} ${CMAKE_PREFIX_PATH})
if(PITWRIGHT_WINDOWS_STAGE)
    list(APPEND CMAKE_PREFIX_PATH ${PITWRIGHT_WINDOWS_STAGE})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
