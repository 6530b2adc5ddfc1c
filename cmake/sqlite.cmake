# SQLite amalgamation: fetched once into the source tree's ignored cache, checked by SHA-256.
set(SQLITE_DIR ${CMAKE_SOURCE_DIR}/.cache/sqlite-3.53.2)
set(SQLITE_C_SHA256 60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422)
set(SQLITE_H_SHA256 9e69a1353a4288450b0d5239ede11fc7f1f4c8e5eb07491fc8317eacb5b7de7e)

if(NOT EXISTS ${SQLITE_DIR}/sqlite3.c OR NOT EXISTS ${SQLITE_DIR}/sqlite3.h)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch-sqlite.sh ${SQLITE_DIR}
                    RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0)
        message(FATAL_ERROR "Could not fetch the SQLite amalgamation (npm pack failed)")
    endif()
endif()
file(SHA256 ${SQLITE_DIR}/sqlite3.c sqlite_c_hash)
file(SHA256 ${SQLITE_DIR}/sqlite3.h sqlite_h_hash)
if(NOT sqlite_c_hash STREQUAL SQLITE_C_SHA256 OR NOT sqlite_h_hash STREQUAL SQLITE_H_SHA256)
    message(FATAL_ERROR "SQLite amalgamation in ${SQLITE_DIR} fails its SHA-256 check")
endif()

add_library(sqlite3 STATIC ${SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${SQLITE_DIR})
target_compile_options(sqlite3 PRIVATE -w)
target_compile_definitions(sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION
                                             SQLITE_DEFAULT_MEMSTATUS=0)
