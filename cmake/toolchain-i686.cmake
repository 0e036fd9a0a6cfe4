# 32-bit Windows deliverables, cross-compiled with mingw-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KELV_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${KELV_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELV_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KELV_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KELV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# SSE2 arithmetic instead of x87: tolerance comparisons then give the same
# answers on both architectures.
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(KELV_ARCH x86)
