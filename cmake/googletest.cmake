# GoogleTest from the distribution's source package, compiled by our cross
# compilers: a prebuilt Linux library cannot link into a Windows program.
set(KELV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# No test uses GoogleMock yet: it is not built until one does.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${KELV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(gtest PRIVATE ${KELV_TEST_OPTIONS})
target_compile_options(gtest_main PRIVATE ${KELV_TEST_OPTIONS})
