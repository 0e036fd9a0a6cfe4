# kelv_requires_servers(<test>...)
#
# The tests need the local stand-in servers (platform/servers): ctest starts
# them before the first such test (fixture "<arch>_servers": servers up, the
# Wine prefix trusting their test CA) and stops them after the last one. The
# tests find the servers through KELV_SERVERS_STATE (see kelv_servers.h).
# Any CMakeLists.txt may include this file.
function(kelv_requires_servers)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${KELV_ARCH}_servers)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "KELV_SERVERS_STATE=Z:${CMAKE_BINARY_DIR}/servers/servers.txt")
  endforeach()
endfunction()
