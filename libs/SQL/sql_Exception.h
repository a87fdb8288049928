#pragma once
// The SQL wrapper's exceptions and the builders of their diagnostic text.

#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace sql
{
class DatabaseImpl_t;

// A failed SQL operation. The narrow message is read as UTF-8, the encoding of SQLite's
// texts; the wide reason holds it.
class SqlException_t : public glo::Exception_t
{
public:
    SqlException_t(const char* file, std::uint16_t line, const std::string& message);
};

// A database that cannot be opened, or that the versioned manager finds unusable.
class SqlOpenException_t : public SqlException_t
{
public:
    SqlOpenException_t(const char* file, std::uint16_t line, const std::string& message);
};

// The diagnostic text: an empty line, then one line each for the database's path, the
// message, the return code (when given), SQLite's current message and code of the
// connection, the SQL (when not empty) and, after "PARAMETERS:", the parameter log (when not
// empty). The connection may be null.
std::string SqliteDiagnostic(const std::string& message, const DatabaseImpl_t& impl,
                             sqlite3* connection, const glo::Optional_t<int>& returnCode,
                             const std::string& parameters, const std::string& sql);

[[noreturn]] void ThrowSqliteException(const char* file, std::uint16_t line,
                                       const std::string& message, const DatabaseImpl_t& impl,
                                       sqlite3* connection, const glo::Optional_t<int>& returnCode,
                                       const std::string& parameters, const std::string& sql);
[[noreturn]] void ThrowOpenException(const char* file, std::uint16_t line,
                                     const std::string& message, const DatabaseImpl_t& impl,
                                     sqlite3* connection, const glo::Optional_t<int>& returnCode,
                                     const std::string& parameters, const std::string& sql);
// The text is the whole message.
[[noreturn]] void ThrowOpenException(const char* file, std::uint16_t line, const std::string& text);

// The process-wide switch for crash dumps with SQL exceptions (false at start). It is kept
// for callers that set it; nothing reads it.
bool GetIncludeSqlExceptionCrashDmp();
void SetIncludeSqlExceptionCrashDmp(bool on);

// Sets the switch for its lifetime and restores the earlier value when it ends.
class SmartSqlExceptionCrashDmpSet_t
{
public:
    explicit SmartSqlExceptionCrashDmpSet_t(bool on);
    ~SmartSqlExceptionCrashDmpSet_t();
    SmartSqlExceptionCrashDmpSet_t(const SmartSqlExceptionCrashDmpSet_t&) = delete;
    SmartSqlExceptionCrashDmpSet_t& operator=(const SmartSqlExceptionCrashDmpSet_t&) = delete;

private:
    bool mSaved;
};
} // namespace sql
