#pragma once
// The connection behind a sql::Database_t: the file's path and the SQLite handle, opened on
// first use.

#include "GLO/glo_NonCopyable.h"

#include <string>

struct sqlite3;

namespace sql
{
class DatabaseImpl_t : private glo::NonCopyable_t
{
public:
    // Touches no file.
    explicit DatabaseImpl_t(const std::wstring& path);
    // Closes the connection when open; errors are ignored.
    ~DatabaseImpl_t();

    const std::wstring& Path() const { return mPath; }

    // The open connection: opens the file (read and write, created when missing) and sets
    // the busy timeout of 10 s on first use. A failure throws sql::SqlOpenException_t
    // "Cannot open database" and leaves the object closed, so the next use tries again.
    sqlite3* Connection();

private:
    std::wstring mPath;
    sqlite3* mConnection = nullptr;
};
} // namespace sql
