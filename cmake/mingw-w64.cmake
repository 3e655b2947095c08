# Cross-compiles the native Windows program with the 64-bit MinGW-w64 tools.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(JESTRO_MINGW_PREFIX x86_64-w64-mingw32)
# The compilers' thread model: empty for the default, "-posix" where std::mutex is
# needed (GoogleTest).
set(JESTRO_MINGW_THREADS "" CACHE STRING "Suffix of the MinGW-w64 compilers: empty or -posix")
set(CMAKE_C_COMPILER ${JESTRO_MINGW_PREFIX}-gcc${JESTRO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${JESTRO_MINGW_PREFIX}-g++${JESTRO_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${JESTRO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${JESTRO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unused code stays out of the one self-contained program file.
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
