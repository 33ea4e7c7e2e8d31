# SQLite, for the host's library database. Natively the system's (Debian: libsqlite3-dev); for the
# Windows cross build the amalgamation that scripts/fetch-sqlite.sh fetches by pinned version and
# checksum into the build tree, built here as a static library.
if(WIN32)
  set(ORVEX_SQLITE_DIR ${CMAKE_BINARY_DIR}/deps/sqlite3)
  if(NOT EXISTS ${ORVEX_SQLITE_DIR}/sqlite3.c)
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fetch-sqlite.sh ${ORVEX_SQLITE_DIR}
                    RESULT_VARIABLE fetched)
    if(NOT fetched EQUAL 0)
      message(FATAL_ERROR "the SQLite amalgamation could not be fetched into ${ORVEX_SQLITE_DIR}")
    endif()
  endif()
  enable_language(C)
  add_library(orvex_sqlite STATIC ${ORVEX_SQLITE_DIR}/sqlite3.c)
  # SQLite's own source, compiled with its own settings: the tree's warnings are not its.
  target_compile_options(orvex_sqlite PRIVATE -w)
  target_compile_definitions(orvex_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                             SQLITE_THREADSAFE=1)
  target_include_directories(orvex_sqlite SYSTEM PUBLIC ${ORVEX_SQLITE_DIR})
else()
  find_package(SQLite3)
  if(NOT SQLite3_FOUND)
    message(FATAL_ERROR "sqlite3.h not found: install the Debian package libsqlite3-dev")
  endif()
  add_library(orvex_sqlite INTERFACE)
  target_link_libraries(orvex_sqlite INTERFACE SQLite::SQLite3)
endif()
