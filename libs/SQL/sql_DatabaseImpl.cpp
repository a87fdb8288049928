/*
 * Opens the SQLite file on the first call of Connection, then returns the same handle until the
 * destructor closes it.
 */
#include "SQL/sql_DatabaseImpl.h"

#include "SQL/sql_Exception.h"
#include "SQL/sql_Text.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace sql
{
namespace
{
// How long SQLite keeps retrying a lock held by another connection before it gives up with
// SQLITE_BUSY.
constexpr int gcBusyTimeoutMs = 10000;
} // namespace

DatabaseImpl_t::DatabaseImpl_t(const std::wstring& path) : mPath(path) {}

DatabaseImpl_t::~DatabaseImpl_t()
{
    if (mConnection != nullptr)
        sqlite3_close(mConnection);
}

sqlite3* DatabaseImpl_t::Connection()
{
    if (mConnection != nullptr)
        return mConnection;
    sqlite3* connection = nullptr;
    const std::u16string path = WideToSql(mPath);
    const int result = sqlite3_open16(path.c_str(), &connection);
    if (result != SQLITE_OK)
    {
        // A handle that failed to open serves nothing but its message.
        const std::string text = SqliteDiagnostic("Cannot open database", *this, connection, result,
                                                  std::string(), std::string());
        // SQLite usually returns a handle even when opening fails, and it must still be closed,
        // after its message has been read.
        sqlite3_close(connection);
        ThrowOpenException(__FILE__, __LINE__, text);
    }
    sqlite3_busy_timeout(connection, gcBusyTimeoutMs);
    mConnection = connection;
    return mConnection;
}
} // namespace sql
