# Cross build of the Windows executable with MinGW-w64 (the POSIX-threads
# flavour of the compiler, for std::thread), linked statically so that the
# program and every test run as single files without the compiler's DLLs.
# Tests run under wine through the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VERGLA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VERGLA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VERGLA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VERGLA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VERGLA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(VERGLA_WINE NAMES wine wine64)
if(VERGLA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VERGLA_WINE})
endif()
