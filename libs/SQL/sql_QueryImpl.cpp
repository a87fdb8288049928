#include "SQL/sql_QueryImpl.h"

#include "GLO/glo_String.h"
#include "SQL/sql_DatabaseImpl.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_Text.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Timer.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <cstdint>

namespace sql
{
namespace
{
const char16_t* Text16(sqlite3_stmt* statement, int index)
{
    return static_cast<const char16_t*>(sqlite3_column_text16(statement, index));
}

std::wstring AsciiUpper(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}
} // namespace

QueryImpl_t::QueryImpl_t(DatabaseImpl_t& database, const std::string& sql)
    : mDatabase(database), mSql(sql), mConnection(database.Connection())
{
    const int result = sqlite3_prepare_v2(mConnection, mSql.c_str(), -1, &mStatement, nullptr);
    if (result != SQLITE_OK)
    {
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
        Throw(__FILE__, __LINE__, "Cannot Prepare", result);
    }
    mState = ePrepared;
    mColumnMap.clear();
    mColumnCount = sqlite3_column_count(mStatement);
    for (int index = 0; index < mColumnCount; ++index)
        if (const char* name = sqlite3_column_name(mStatement, index))
            mColumnMap[name] = index;
}

QueryImpl_t::~QueryImpl_t()
{
    sqlite3_finalize(mStatement);
}

void QueryImpl_t::Close()
{
    sqlite3_finalize(mStatement);
    mStatement = nullptr;
    mState = eClosed;
}

void QueryImpl_t::Reset(bool force)
{
    if (mStatement == nullptr || (mState == ePrepared && !force))
        return;
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
    mState = ePrepared;
    mParameterLog.str(std::string());
}

void QueryImpl_t::CheckOpen() const
{
    if (mStatement == nullptr)
        Throw(__FILE__, __LINE__, "Bad State : " + std::to_string(mState), {});
}

int QueryImpl_t::StartBinding(const std::string& name, const std::string& logText)
{
    CheckOpen();
    Reset(false);
    mParameterLog << name << "=" << logText << "\n";
    const int index = sqlite3_bind_parameter_index(mStatement, name.c_str());
    if (index == 0)
        Throw(__FILE__, __LINE__, "Parameter '" + name + "' is invalid", {});
    return index;
}

void QueryImpl_t::CheckBinding(const std::string& name, int result)
{
    if (result != SQLITE_OK)
        Throw(__FILE__, __LINE__, "Cannot Bind '" + name + "'", result);
}

void QueryImpl_t::Bind(const std::string& name, bool value)
{
    const int index = StartBinding(name, value ? "1" : "0");
    CheckBinding(name, sqlite3_bind_int(mStatement, index, value ? 1 : 0));
}

void QueryImpl_t::Bind(const std::string& name, int value)
{
    const int index = StartBinding(name, std::to_string(value));
    CheckBinding(name, sqlite3_bind_int(mStatement, index, value));
}

void QueryImpl_t::Bind(const std::string& name, const std::wstring& value)
{
    const int index = StartBinding(name, glo::string(value, win::SystemEncoding()));
    const std::u16string units = WideToSql(value);
    CheckBinding(name, sqlite3_bind_text16(mStatement, index, units.c_str(), -1, SQLITE_TRANSIENT));
}

void QueryImpl_t::Bind(const std::string& name, const std::string& value)
{
    const int index = StartBinding(name, value);
    CheckBinding(name, sqlite3_bind_text(mStatement, index, value.c_str(), -1, SQLITE_TRANSIENT));
}

void QueryImpl_t::Bind(const std::string& name, double value)
{
    std::ostringstream text;
    text << value;
    const int index = StartBinding(name, text.str());
    CheckBinding(name, sqlite3_bind_double(mStatement, index, value));
}

void QueryImpl_t::Bind(const std::string& name, long long value)
{
    const int index = StartBinding(name, std::to_string(value));
    CheckBinding(name, sqlite3_bind_int64(mStatement, index, value));
}

void QueryImpl_t::Bind(const std::string& name, const glo::Time_t& value)
{
    const int index = StartBinding(name, glo::string(value.StrUtc(), win::SystemEncoding()));
    CheckBinding(name, sqlite3_bind_int64(mStatement, index, sqlite3_int64(value.Get())));
}

void QueryImpl_t::Bind(const std::string& name, const glo::Optional_t<std::wstring>& value)
{
    if (value.IsKnown())
        Bind(name, value.Value());
    else
        BindNull(name);
}

void QueryImpl_t::BindNull(const std::string& name)
{
    const int index = StartBinding(name, "NULL");
    CheckBinding(name, sqlite3_bind_null(mStatement, index));
}

int QueryImpl_t::Execute()
{
    CheckOpen();
    Reset(false);
    TakeStep(sqlite3_step(mStatement), eFirstRow);
    return sqlite3_changes(mConnection);
}

void QueryImpl_t::TakeStep(int result, State_t onRow)
{
    if (result == SQLITE_ROW)
        mState = onRow;
    else if (result == SQLITE_DONE)
        mState = eDone;
    else
        ThrowStepFailure(__FILE__, __LINE__, "Cannot step", result);
}

long long QueryImpl_t::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(mConnection);
}

bool QueryImpl_t::GotoNextRow()
{
    if (mState > eDone || mStatement == nullptr)
        Throw(__FILE__, __LINE__, "Bad State : " + std::to_string(mState), {});
    if (mState == eFirstRow)
    {
        mState = eOnRow;
        return true;
    }
    if (mState == eDone)
        return false;
    win::Timer_t timer;
    timer.Start();
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_BUSY)
    {
        const long long elapsed = std::llround(timer.ElapsedTime().Seconds() * 1000.0);
        ThrowStepFailure(
            __FILE__, __LINE__,
            "Cannot step: Database Busy: Elapsed Time: " + std::to_string(elapsed) + " ms", result);
    }
    TakeStep(result, eOnRow);
    return mState == eOnRow;
}

int QueryImpl_t::GetColumnIndex(const std::string& name) const
{
    const auto found = mColumnMap.find(name);
    if (found == mColumnMap.end())
        Throw(__FILE__, __LINE__, "Column '" + name + "' is invalid", {});
    return found->second;
}

bool QueryImpl_t::IsNull(int index) const
{
    return sqlite3_column_type(mStatement, index) == SQLITE_NULL;
}

void QueryImpl_t::ValidateRequest(int index) const
{
    if ((mState == eFirstRow || mState == eOnRow) && index >= 0 && index < mColumnCount)
        return;
    Throw(__FILE__, __LINE__,
          "GetRequest invalid  QueryState=" + std::to_string(mState) + " ColumnIndex=" +
              std::to_string(index) + " NumberOfColumns=" + std::to_string(mColumnCount),
          {});
}

void QueryImpl_t::ThrowNull(int index) const
{
    Throw(__FILE__, __LINE__, "The value in column '" + std::to_string(index) + "' is null\n", {});
}

std::wstring QueryImpl_t::ReadString(int index) const
{
    return SqlToWide(Text16(mStatement, index));
}

std::string QueryImpl_t::ReadNarrowString(int index) const
{
    const unsigned char* text = sqlite3_column_text(mStatement, index);
    if (text == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(mStatement, index)));
}

bool QueryImpl_t::ReadBool(int index) const
{
    const std::wstring word = AsciiUpper(SqlToWide(Text16(mStatement, index)));
    if (word == L"TRUE" || word == L"T" || word == L"YES" || word == L"Y" || word == L"1")
        return true;
    if (word == L"FALSE" || word == L"F" || word == L"NO" || word == L"N" || word == L"0")
        return false;
    Throw(__FILE__, __LINE__,
          "Invalid value in a boolean column  ColumnIndex=" + std::to_string(index), {});
}

int QueryImpl_t::ReadInt(int index) const
{
    return sqlite3_column_int(mStatement, index);
}

double QueryImpl_t::ReadDouble(int index) const
{
    return sqlite3_column_double(mStatement, index);
}

long long QueryImpl_t::ReadLong(int index) const
{
    return sqlite3_column_int64(mStatement, index);
}

glo::Time_t QueryImpl_t::ReadDateTime(int index) const
{
    const auto low = static_cast<std::uint32_t>(sqlite3_column_int64(mStatement, index));
    return glo::Time_t(static_cast<long>(static_cast<std::int32_t>(low)));
}

void QueryImpl_t::ThrowStepFailure(const char* file, int line, const std::string& message,
                                   int returnCode)
{
    const std::string text =
        SqliteDiagnostic(message, mDatabase, mConnection, returnCode, mParameterLog.str(), mSql);
    // A statement that failed its step takes no binding until it is reset; a query left
    // reset keeps its bindings and can be bound again or re-run.
    if (mState == ePrepared)
        sqlite3_reset(mStatement);
    throw SqlException_t(file, static_cast<std::uint16_t>(line), text);
}

void QueryImpl_t::Throw(const char* file, int line, const std::string& message,
                        const glo::Optional_t<int>& returnCode) const
{
    ThrowSqliteException(file, static_cast<std::uint16_t>(line), message, mDatabase, mConnection,
                         returnCode, mParameterLog.str(), mSql);
}
} // namespace sql
