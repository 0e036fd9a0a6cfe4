# kelv_subsystem(<name> [DEPENDS <subsystem>...] [LIBS <lib>...]
#                [NO_UNITY <test file>...])
#
# A subsystem of the service library is one folder:
#   include/       headers that other modules and outside clients include
#   *.cpp          the subsystem's code, compiled once into svc_<name> and
#                  linked into the KelvZanSrv DLL
#   *_test.cpp     GoogleTest cases, and *_testutil.cpp helpers for them, built
#                  into one test program <name>_tests per architecture; it
#                  links the subsystem's objects (and those of DEPENDS)
#                  directly, so tests reach internal functions too. Its files
#                  compile in unity batches (cmake/KelvTestPrograms.cmake),
#                  except those named under NO_UNITY.
# Tests of a subsystem also get what those of the subsystems below it (its
# DEPENDS, and theirs) get: their objects, their private headers and their
# *_testutil.cpp helpers, so one test fixture serves every layer above it.
function(kelv_subsystem name)
  cmake_parse_arguments(K "" "" "DEPENDS;LIBS;NO_UNITY" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_testutil.cpp)
  file(GLOB testutils CONFIGURE_DEPENDS ${dir}/*_testutil.cpp)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()

  if(NOT sources)
    return()  # a subsystem folder that has no code yet
  endif()

  add_library(svc_${name} OBJECT ${sources})
  target_include_directories(svc_${name} PUBLIC ${dir}/include PRIVATE ${dir})
  target_compile_definitions(svc_${name} PRIVATE KELVZAN_BUILD)
  target_link_libraries(svc_${name} PUBLIC kelv_service_common ${K_LIBS})
  # A subsystem it depends on that has no code yet contributes nothing.
  set(deps)
  foreach(dep IN LISTS K_DEPENDS)
    if(TARGET svc_${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  foreach(dep IN LISTS deps)
    target_link_libraries(svc_${name} PUBLIC svc_${dep})
  endforeach()
  # Every subsystem below this one, lowest first.
  set(below)
  foreach(dep IN LISTS deps)
    get_property(dep_below GLOBAL PROPERTY KELVZAN_BELOW_${dep})
    list(APPEND below ${dep_below} ${dep})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY KELVZAN_BELOW_${name} ${below})
  set_property(GLOBAL PROPERTY KELVZAN_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY KELVZAN_TESTUTILS_${name} ${testutils})
  set_property(GLOBAL APPEND PROPERTY KELVZAN_SUBSYSTEMS ${name})
  set_property(GLOBAL APPEND PROPERTY KELVZAN_LIBS ${K_LIBS})

  if(tests)
    set(objects $<TARGET_OBJECTS:svc_${name}>)
    set(test_dirs ${dir})
    foreach(dep IN LISTS below)
      list(APPEND objects $<TARGET_OBJECTS:svc_${dep}>)
      get_property(dep_dir GLOBAL PROPERTY KELVZAN_DIR_${dep})
      get_property(dep_testutils GLOBAL PROPERTY KELVZAN_TESTUTILS_${dep})
      list(APPEND test_dirs ${dep_dir})
      list(APPEND tests ${dep_testutils})
    endforeach()
    add_executable(${name}_tests ${tests} ${objects})
    set_property(TARGET ${name}_tests PROPERTY KELV_NO_UNITY ${K_NO_UNITY})
    target_include_directories(${name}_tests PRIVATE ${test_dirs})
    target_compile_definitions(${name}_tests PRIVATE KELVZAN_STATIC)
    target_link_libraries(${name}_tests PRIVATE svc_${name} GTest::gtest_main ${K_LIBS})
    add_test(NAME ${KELV_ARCH}.${name} COMMAND ${name}_tests)
    set_tests_properties(${KELV_ARCH}.${name} PROPERTIES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin TIMEOUT 1200)
  endif()
endfunction()
