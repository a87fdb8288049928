#pragma once
// The engine's own thin interface to its SQLite files. SQLite's handles hide behind two opaque
// types; every call maps SQLite's result to the small status below. Parameter numbers count
// from 0 (SQLite's from 1; a named parameter takes the number of its first appearance), column
// numbers from 0. Nothing here throws, caches or keeps state between calls; no key is ever set,
// so the files are plain SQLite files.
//
// 32-bit values, signed or unsigned, are bound and read as SQLite's 32-bit integers: an
// unsigned value of 2^31 or more is stored as its negative counterpart and reads back
// unchanged; a stored value wider than 32 bits reads back as its low 32 bits. Row ids and
// 64-bit values go through the 64-bit calls; floats are bound as doubles.

#include <cstdint>

// Opaque: a pointer to one is the SQLite connection.
struct SQL_dbhndl_struct;
// Opaque: a pointer to one is a prepared SQLite statement.
struct SQL_stmt_struct;

using SQL_status_type = std::uint8_t;

enum : SQL_status_type
{
    SQL_STATUS_OK = 0,
    // Any other SQLite result, or a null handle where one is required.
    SQL_STATUS_ERROR = 1,
    SQL_STATUS_BUSY = 2,
    SQL_STATUS_CORRUPT = 3,
    // A result row is ready.
    SQL_STATUS_ROW = 4,
    // Done, no more rows.
    SQL_STATUS_DONE = 5,
    SQL_STATUS_CONSTRAINT = 6,
};

// Open mode bits. Without SQL_OPEN_WRITE the file is opened read-only; SQL_OPEN_READ changes
// nothing; SQL_OPEN_CREATE makes a missing file.
enum : std::uint8_t
{
    SQL_OPEN_READ = 1,
    SQL_OPEN_WRITE = 2,
    SQL_OPEN_CREATE = 4,
};

// SQLite's result code as a status.
SQL_status_type SQL_map_status(int sqlite_result);

// Opens the file. Only a regular file is opened (a missing one may be created with
// SQL_OPEN_CREATE): anything else at the path (a folder, a pipe, a device) is status 1 without
// being opened. On failure the handle is null.
[[nodiscard]] SQL_status_type SQL_open_utf8_real(const char* path, SQL_dbhndl_struct** handle,
                                                 std::uint8_t mode);
// Closes the connection and nulls the handle; a null handle is 0.
SQL_status_type SQL_close_real(SQL_dbhndl_struct** handle);
// Gives back a borrowed connection: nulls the handle without closing it; always 0.
SQL_status_type SQL_close(SQL_dbhndl_struct** handle);
// 1 when the file opens read-only (it is closed again at once), else 0.
std::uint8_t SQL_db_exists_utf8(const char* path);

// Prepares the whole zero-terminated text; the statement is null on failure (also for a null
// connection, status 1).
[[nodiscard]] SQL_status_type SQL_prepare_utf8(SQL_dbhndl_struct* db, const char* sql,
                                               SQL_stmt_struct** statement);
// SQL_STATUS_ROW or SQL_STATUS_DONE when it went well; 1 for a null statement.
[[nodiscard]] SQL_status_type SQL_step(SQL_stmt_struct* statement);
// Resets the statement and clears its bindings; 1 for a null statement.
SQL_status_type SQL_reset(SQL_stmt_struct* statement);
// Finalizes and nulls the statement; a null statement is 0.
SQL_status_type SQL_finalize(SQL_stmt_struct** statement);

// Binding, parameter counted from 0; 1 for a null statement. Blobs and texts are copied.
SQL_status_type SQL_bind_blob(SQL_stmt_struct* statement, int parameter, const void* data,
                              std::uint32_t size);
SQL_status_type SQL_bind_float(SQL_stmt_struct* statement, int parameter, float value);
SQL_status_type SQL_bind_null(SQL_stmt_struct* statement, int parameter);
SQL_status_type SQL_bind_row_id(SQL_stmt_struct* statement, int parameter, std::int64_t value);
SQL_status_type SQL_bind_sint32(SQL_stmt_struct* statement, int parameter, std::int32_t value);
SQL_status_type SQL_bind_uint32(SQL_stmt_struct* statement, int parameter, std::uint32_t value);
SQL_status_type SQL_bind_uint64(SQL_stmt_struct* statement, int parameter, std::uint64_t value);
SQL_status_type SQL_bind_text_utf8(SQL_stmt_struct* statement, int parameter, const char* text);

// Reading a column of the current row, counted from 0. Without a current row these give what
// SQLite gives (null, 0). Blob and text pointers stay valid until the next step, reset or
// finalize.
const void* SQL_read_blob(SQL_stmt_struct* statement, int column); // null for 0 bytes
std::uint32_t SQL_read_blob_len(SQL_stmt_struct* statement, int column);
float SQL_read_float(SQL_stmt_struct* statement, int column);
std::int64_t SQL_read_row_id(SQL_stmt_struct* statement, int column);
std::int64_t SQL_read_sint64(SQL_stmt_struct* statement, int column);
std::uint64_t SQL_read_uint64(SQL_stmt_struct* statement, int column);
std::int32_t SQL_read_sint32(SQL_stmt_struct* statement, int column);
std::uint32_t SQL_read_uint32(SQL_stmt_struct* statement, int column);
const char* SQL_read_text_utf8(SQL_stmt_struct* statement, int column); // null for NULL
std::uint8_t SQL_is_null(SQL_stmt_struct* statement, int column);

// Existence tests: 1 or 0 (0 also when the test cannot be run).
std::uint8_t SQL_table_exists_utf8(SQL_dbhndl_struct* db, const char* table);
std::uint8_t SQL_index_exists(SQL_dbhndl_struct* db, const char* index);
// 1 when sqlite_master lists an item of that type ("table", "index") and name.
std::uint8_t master_item_exists(SQL_dbhndl_struct* db, const char* name, const char* type);
std::uint8_t SQL_column_exists_utf8(SQL_dbhndl_struct* db, const char* table, const char* column);
