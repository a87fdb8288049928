#include "UNT/MDB/sql/mdb_Sql.h"

#include "WIN/win_RegularFile.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <unistd.h>

namespace
{
sqlite3* SqlConnection(SQL_dbhndl_struct* handle)
{
    return reinterpret_cast<sqlite3*>(handle);
}

sqlite3_stmt* SqlStmt(SQL_stmt_struct* statement)
{
    return reinterpret_cast<sqlite3_stmt*>(statement);
}

// SQLite opens the path itself and would wait forever on a pipe: look first, without blocking,
// and go on only for a regular file, or for a missing one that may be created. A link, even to
// nothing, is refused: SQLite would follow it, and create the file a link to nothing names.
bool SqlPathMayOpen(const char* path, std::uint8_t mode)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd == -1)
        return errno == ENOENT && (mode & SQL_OPEN_CREATE) != 0;
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace

SQL_status_type SQL_map_status(int sqlite_result)
{
    switch (sqlite_result)
    {
    case SQLITE_OK:
        return SQL_STATUS_OK;
    case SQLITE_BUSY:
        return SQL_STATUS_BUSY;
    case SQLITE_CORRUPT:
        return SQL_STATUS_CORRUPT;
    case SQLITE_ROW:
        return SQL_STATUS_ROW;
    case SQLITE_DONE:
        return SQL_STATUS_DONE;
    case SQLITE_CONSTRAINT:
        return SQL_STATUS_CONSTRAINT;
    default:
        return SQL_STATUS_ERROR;
    }
}

SQL_status_type SQL_open_utf8_real(const char* path, SQL_dbhndl_struct** handle, std::uint8_t mode)
{
    *handle = nullptr;
    if (path == nullptr || !SqlPathMayOpen(path, mode))
        return SQL_STATUS_ERROR;
    int flags = (mode & SQL_OPEN_WRITE) != 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if ((mode & SQL_OPEN_CREATE) != 0)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path, &db, flags, nullptr);
    if (result != SQLITE_OK)
    {
        sqlite3_close(db);
        return SQL_map_status(result);
    }
    *handle = reinterpret_cast<SQL_dbhndl_struct*>(db);
    return SQL_STATUS_OK;
}

SQL_status_type SQL_close_real(SQL_dbhndl_struct** handle)
{
    if (*handle == nullptr)
        return SQL_STATUS_OK;
    const int result = sqlite3_close(SqlConnection(*handle));
    *handle = nullptr;
    return SQL_map_status(result);
}

SQL_status_type SQL_close(SQL_dbhndl_struct** handle)
{
    *handle = nullptr;
    return SQL_STATUS_OK;
}

std::uint8_t SQL_db_exists_utf8(const char* path)
{
    SQL_dbhndl_struct* handle = nullptr;
    if (SQL_open_utf8_real(path, &handle, SQL_OPEN_READ) != SQL_STATUS_OK)
        return 0;
    SQL_close_real(&handle);
    return 1;
}

SQL_status_type SQL_prepare_utf8(SQL_dbhndl_struct* db, const char* sql,
                                 SQL_stmt_struct** statement)
{
    *statement = nullptr;
    if (db == nullptr || sql == nullptr)
        return SQL_STATUS_ERROR;
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v2(SqlConnection(db), sql, -1, &prepared, nullptr);
    *statement = reinterpret_cast<SQL_stmt_struct*>(prepared);
    return SQL_map_status(result);
}

SQL_status_type SQL_step(SQL_stmt_struct* statement)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_step(SqlStmt(statement)));
}

SQL_status_type SQL_reset(SQL_stmt_struct* statement)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    const int result = sqlite3_reset(SqlStmt(statement));
    if (result != SQLITE_OK)
        return SQL_map_status(result);
    return SQL_map_status(sqlite3_clear_bindings(SqlStmt(statement)));
}

SQL_status_type SQL_finalize(SQL_stmt_struct** statement)
{
    if (*statement == nullptr)
        return SQL_STATUS_OK;
    const int result = sqlite3_finalize(SqlStmt(*statement));
    *statement = nullptr;
    return SQL_map_status(result);
}

SQL_status_type SQL_bind_blob(SQL_stmt_struct* statement, int parameter, const void* data,
                              std::uint32_t size)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    // SQLite takes the length as an int; a blob beyond it is not bindable.
    if (size > 0x7FFFFFFFu)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_bind_blob(SqlStmt(statement), parameter + 1, data,
                                            static_cast<int>(size), SQLITE_TRANSIENT));
}

SQL_status_type SQL_bind_float(SQL_stmt_struct* statement, int parameter, float value)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_bind_double(SqlStmt(statement), parameter + 1, value));
}

SQL_status_type SQL_bind_null(SQL_stmt_struct* statement, int parameter)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_bind_null(SqlStmt(statement), parameter + 1));
}

SQL_status_type SQL_bind_row_id(SQL_stmt_struct* statement, int parameter, std::int64_t value)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_bind_int64(SqlStmt(statement), parameter + 1, value));
}

SQL_status_type SQL_bind_sint32(SQL_stmt_struct* statement, int parameter, std::int32_t value)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(sqlite3_bind_int(SqlStmt(statement), parameter + 1, value));
}

SQL_status_type SQL_bind_uint32(SQL_stmt_struct* statement, int parameter, std::uint32_t value)
{
    return SQL_bind_sint32(statement, parameter, static_cast<std::int32_t>(value));
}

SQL_status_type SQL_bind_uint64(SQL_stmt_struct* statement, int parameter, std::uint64_t value)
{
    return SQL_bind_row_id(statement, parameter, static_cast<std::int64_t>(value));
}

SQL_status_type SQL_bind_text_utf8(SQL_stmt_struct* statement, int parameter, const char* text)
{
    if (statement == nullptr)
        return SQL_STATUS_ERROR;
    return SQL_map_status(
        sqlite3_bind_text(SqlStmt(statement), parameter + 1, text, -1, SQLITE_TRANSIENT));
}

const void* SQL_read_blob(SQL_stmt_struct* statement, int column)
{
    const void* blob = sqlite3_column_blob(SqlStmt(statement), column);
    return sqlite3_column_bytes(SqlStmt(statement), column) == 0 ? nullptr : blob;
}

std::uint32_t SQL_read_blob_len(SQL_stmt_struct* statement, int column)
{
    return static_cast<std::uint32_t>(sqlite3_column_bytes(SqlStmt(statement), column));
}

float SQL_read_float(SQL_stmt_struct* statement, int column)
{
    return static_cast<float>(sqlite3_column_double(SqlStmt(statement), column));
}

std::int64_t SQL_read_row_id(SQL_stmt_struct* statement, int column)
{
    return sqlite3_column_int64(SqlStmt(statement), column);
}

std::int64_t SQL_read_sint64(SQL_stmt_struct* statement, int column)
{
    return sqlite3_column_int64(SqlStmt(statement), column);
}

std::uint64_t SQL_read_uint64(SQL_stmt_struct* statement, int column)
{
    return static_cast<std::uint64_t>(sqlite3_column_int64(SqlStmt(statement), column));
}

std::int32_t SQL_read_sint32(SQL_stmt_struct* statement, int column)
{
    return sqlite3_column_int(SqlStmt(statement), column);
}

std::uint32_t SQL_read_uint32(SQL_stmt_struct* statement, int column)
{
    return static_cast<std::uint32_t>(sqlite3_column_int(SqlStmt(statement), column));
}

const char* SQL_read_text_utf8(SQL_stmt_struct* statement, int column)
{
    return reinterpret_cast<const char*>(sqlite3_column_text(SqlStmt(statement), column));
}

std::uint8_t SQL_is_null(SQL_stmt_struct* statement, int column)
{
    return sqlite3_column_type(SqlStmt(statement), column) == SQLITE_NULL ? 1 : 0;
}

std::uint8_t SQL_table_exists_utf8(SQL_dbhndl_struct* db, const char* table)
{
    return master_item_exists(db, table, "table");
}

std::uint8_t SQL_index_exists(SQL_dbhndl_struct* db, const char* index)
{
    return master_item_exists(db, index, "index");
}

std::uint8_t master_item_exists(SQL_dbhndl_struct* db, const char* name, const char* type)
{
    SQL_stmt_struct* statement = nullptr;
    std::uint8_t exists = 0;
    if (SQL_prepare_utf8(db, "SELECT name FROM sqlite_master WHERE type = ? AND name = ?",
                         &statement) == SQL_STATUS_OK &&
        SQL_bind_text_utf8(statement, 0, type) == SQL_STATUS_OK &&
        SQL_bind_text_utf8(statement, 1, name) == SQL_STATUS_OK)
        exists = SQL_step(statement) == SQL_STATUS_ROW ? 1 : 0;
    SQL_finalize(&statement);
    return exists;
}

std::uint8_t SQL_column_exists_utf8(SQL_dbhndl_struct* db, const char* table, const char* column)
{
    if (db == nullptr || table == nullptr || column == nullptr)
        return 0;
    return sqlite3_table_column_metadata(SqlConnection(db), nullptr, table, column, nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK
               ? 1
               : 0;
}
