# TinyXML 2.6.2 from the distribution's source package (with its patches),
# which scripts/setup unpacks into build/third_party/tinyxml; compiled here
# by our cross compilers as a static library with STL support. Its source is
# never part of the repository.
set(KELV_TINYXML_SOURCE ${CMAKE_SOURCE_DIR}/build/third_party/tinyxml
    CACHE PATH "TinyXML source tree (unpacked by scripts/setup)")
if(NOT EXISTS ${KELV_TINYXML_SOURCE}/tinyxml.cpp)
  message(FATAL_ERROR "TinyXML source not found in ${KELV_TINYXML_SOURCE}: run scripts/setup")
endif()

add_library(tinyxml STATIC
  ${KELV_TINYXML_SOURCE}/tinyxml.cpp
  ${KELV_TINYXML_SOURCE}/tinyxmlerror.cpp
  ${KELV_TINYXML_SOURCE}/tinyxmlparser.cpp
  ${KELV_TINYXML_SOURCE}/tinystr.cpp)
target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL)
# Outside code: its headers are system headers for us, and its own warnings
# are not ours to fix.
target_include_directories(tinyxml SYSTEM PUBLIC ${KELV_TINYXML_SOURCE})
target_compile_options(tinyxml PRIVATE -w)
