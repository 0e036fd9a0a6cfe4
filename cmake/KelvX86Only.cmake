# kelv_x86_only(<target>...)
#
# The radiator program (Varno, Varno_MainUIWin, Varno_BL) and the stand-ins of
# the maker's runtime and product-code libraries ship only as 32-bit binaries.
# Their CMakeLists add them in both configurations, as any other target, and
# then mark them with this helper:
#
#   add_library(Varno_BL SHARED ${sources})
#   kelv_x86_only(Varno_BL)
#
# x86: nothing changes; the target is a deliverable.
# x64: the same target, same name, built as a test build: compiled like test
#      code (KELV_TEST_OPTIONS) and listed in build/x64/test-builds.txt so
#      that nothing ships it. Its tests then run on machines that cannot run
#      32-bit programs too.
function(kelv_x86_only)
  foreach(target IN LISTS ARGN)
    if(KELV_ARCH STREQUAL "x64")
      target_compile_options(${target} PRIVATE ${KELV_TEST_OPTIONS})
      set_property(GLOBAL APPEND PROPERTY KELV_TEST_BUILDS ${target})
    endif()
  endforeach()
endfunction()

# Writes build/<arch>/test-builds.txt: the file names in bin/ that are test
# builds, not deliverables. Called once, after every folder is added.
function(kelv_write_test_builds)
  get_property(targets GLOBAL PROPERTY KELV_TEST_BUILDS)
  set(names)
  foreach(target IN LISTS targets)
    string(APPEND names "$<TARGET_FILE_NAME:${target}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-builds.txt CONTENT "${names}")
endfunction()
