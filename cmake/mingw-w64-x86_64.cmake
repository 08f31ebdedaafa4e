# Cross build for Windows x86-64 with Debian's MinGW-w64 GCC (posix thread
# model, for std::thread), statically linked so that the executables run
# under Wine or on Windows without the compiler's DLLs:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(JUX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JUX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JUX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${JUX_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${JUX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest starts the test executables through Wine, in a prefix of the build.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
