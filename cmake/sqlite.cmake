# SQLite, only for the database benchmark's comparison (database_bench.exe):
# the amalgamation that scripts/setup builds from the distribution's source
# package into build/third_party/sqlite, compiled here by our cross compiler
# as the static library kelv_sqlite3, x64 only (the benchmark's figures are
# taken on x64). Its source is never part of the repository. Without it the
# benchmark still builds and says that its SQLite side was not run.
set(KELV_SQLITE_SOURCE ${CMAKE_SOURCE_DIR}/build/third_party/sqlite
    CACHE PATH "SQLite amalgamation (built by scripts/setup)")
if(KELV_ARCH STREQUAL "x64" AND EXISTS ${KELV_SQLITE_SOURCE}/sqlite3.c)
  add_library(kelv_sqlite3 STATIC ${KELV_SQLITE_SOURCE}/sqlite3.c)
  # Positioned reads by seek and read, as the engine does: Wine makes a read
  # with an offset in an OVERLAPPED structure many times slower, which would
  # measure Wine rather than SQLite. Otherwise SQLite's defaults.
  target_compile_definitions(kelv_sqlite3 PUBLIC SQLITE_WIN32_NO_OVERLAPPED)
  target_include_directories(kelv_sqlite3 SYSTEM PUBLIC ${KELV_SQLITE_SOURCE})
  # Outside code: its own warnings are not ours to fix; -O2 as its own build.
  target_compile_options(kelv_sqlite3 PRIVATE -w -O2)
endif()
