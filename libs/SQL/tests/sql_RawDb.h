#pragma once
// Test fixtures written and read through the SQLite C API itself, beside the wrapper.

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace sqltest
{
// Runs the statements on the file (created when missing); throws on failure.
inline void RawExec(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    int result = sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    if (result == SQLITE_OK)
        result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    sqlite3_close(db);
    if (result != SQLITE_OK)
        throw std::runtime_error(message);
}

// The first column of the first row as text ("<none>" without a row, "<null>" for NULL).
inline std::string RawScalar(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string value = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}
} // namespace sqltest
