/*
 * Builds the wide-text exceptions of the SQL layer and holds the process-wide crash dump switch.
 * The throwing functions that take a connection first go through SqliteDiagnostic, which adds
 * SQLite's state to the caller's message. SqlOpenException_t derives from SqlException_t, so a
 * handler for the base type catches both. The switch is read and written under one lock.
 */
#include "SQL/sql_Exception.h"

#include "GLO/glo_String.h"
#include "SQL/sql_DatabaseImpl.h"
#include "WIN/win_CriticalSection.h"

#include <sqlcipher/sqlite3.h>

namespace sql
{
namespace
{
// SQLite's texts are UTF-8; a message that is not falls back to the exception code page.
std::wstring WideReason(const std::string& message)
{
    const std::wstring reason = glo::FromUtf8(message);
    // Empty output from non-empty input counts as a failed conversion and selects the fallback; an
    // empty message stays empty.
    if (reason.empty() && !message.empty())
        return glo::wstring(message, glo::gcErrStdEncoding());
    return reason;
}

win::CriticalSection_t& CrashDmpLock()
{
    // Built at the first call, so a caller that runs during static initialisation still finds a
    // constructed lock.
    static win::CriticalSection_t lock;
    return lock;
}

bool gIncludeCrashDmp = false;
} // namespace

SqlException_t::SqlException_t(const char* file, std::uint16_t line, const std::string& message)
    : glo::Exception_t(file, line, WideReason(message), std::string(), false)
{
}

SqlOpenException_t::SqlOpenException_t(const char* file, std::uint16_t line,
                                       const std::string& message)
    : SqlException_t(file, line, message)
{
}

std::string SqliteDiagnostic(const std::string& message, const DatabaseImpl_t& impl,
                             sqlite3* connection, const glo::Optional_t<int>& returnCode,
                             const std::string& parameters, const std::string& sql)
{
    std::string text = "\n";
    text += "DATABASE:" + glo::Utf8(impl.Path()) + "\n";
    text += "MESSAGE:" + message + "\n";
    if (returnCode.IsKnown())
        text += "RETURN CODE=" + std::to_string(returnCode.Value()) + "\n";
    // Both values describe the connection's latest call, so they must be read before another call
    // on it. For a null connection SQLite answers with its out-of-memory text and code 7.
    text += std::string("SQLITE MESSAGE=") + sqlite3_errmsg(connection) + "\n";
    text += "SQLITE ERROR CODE=" + std::to_string(sqlite3_errcode(connection)) + "\n";
    if (!sql.empty())
        text += "SQL:" + sql + "\n";
    if (!parameters.empty())
        text += "PARAMETERS:\n" + parameters;
    return text;
}

void ThrowSqliteException(const char* file, std::uint16_t line, const std::string& message,
                          const DatabaseImpl_t& impl, sqlite3* connection,
                          const glo::Optional_t<int>& returnCode, const std::string& parameters,
                          const std::string& sql)
{
    throw SqlException_t(file, line,
                         SqliteDiagnostic(message, impl, connection, returnCode, parameters, sql));
}

void ThrowOpenException(const char* file, std::uint16_t line, const std::string& message,
                        const DatabaseImpl_t& impl, sqlite3* connection,
                        const glo::Optional_t<int>& returnCode, const std::string& parameters,
                        const std::string& sql)
{
    throw SqlOpenException_t(
        file, line, SqliteDiagnostic(message, impl, connection, returnCode, parameters, sql));
}

void ThrowOpenException(const char* file, std::uint16_t line, const std::string& text)
{
    throw SqlOpenException_t(file, line, text);
}

bool GetIncludeSqlExceptionCrashDmp()
{
    win::SmartCriticalSection_t lock(CrashDmpLock());
    return gIncludeCrashDmp;
}

void SetIncludeSqlExceptionCrashDmp(bool on)
{
    win::SmartCriticalSection_t lock(CrashDmpLock());
    gIncludeCrashDmp = on;
}

// Saves the old value before setting the new one. Guards must end in reverse order: from false, an
// outer guard (true) saves false and an inner one (false) saves true; unwinding then sets true,
// then false.
SmartSqlExceptionCrashDmpSet_t::SmartSqlExceptionCrashDmpSet_t(bool on)
    : mSaved(GetIncludeSqlExceptionCrashDmp())
{
    SetIncludeSqlExceptionCrashDmp(on);
}

SmartSqlExceptionCrashDmpSet_t::~SmartSqlExceptionCrashDmpSet_t()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try
    {
        SetIncludeSqlExceptionCrashDmp(mSaved);
    }
    catch (...)
    {
    }
}
} // namespace sql
