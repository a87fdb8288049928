#pragma once
// The state and the SQLite calls of a sql::Query_t.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <map>
#include <sstream>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sql
{
class DatabaseImpl_t;

class QueryImpl_t : private glo::NonCopyable_t
{
public:
    enum State_t
    {
        ePrepared = 0, // reset: parameters may be bound, no step taken
        eFirstRow = 1, // Execute produced a row GotoNextRow has not reported yet
        eOnRow = 2,    // positioned on a row
        eDone = 3,     // the last step ended the statement
        eClosed = 4    // closed, or not prepared
    };

    // Opens the database when needed and prepares the first statement of the text; the rest
    // is ignored. Throws "Cannot Prepare".
    QueryImpl_t(DatabaseImpl_t& database, const std::string& sql);
    ~QueryImpl_t();

    void Close();
    // Resets the statement, its bindings and the parameter log unless it is reset already.
    void Reset(bool force);

    void Bind(const std::string& name, bool value);
    void Bind(const std::string& name, int value);
    void Bind(const std::string& name, const std::wstring& value);
    void Bind(const std::string& name, const std::string& value);
    void Bind(const std::string& name, double value);
    void Bind(const std::string& name, long long value);
    void Bind(const std::string& name, const glo::Time_t& value);
    void Bind(const std::string& name, const glo::Optional_t<std::wstring>& value);
    void BindNull(const std::string& name);

    // Resets, then takes one step; returns the connection's count of changed rows.
    int Execute();
    long long LastInsertRowId() const;
    bool GotoNextRow();

    int GetColumnIndex(const std::string& name) const;
    bool IsNull(int index) const;
    // Throws the validation text unless the query stands on a row and the index is in range.
    void ValidateRequest(int index) const;
    [[noreturn]] void ThrowNull(int index) const;

    std::wstring ReadString(int index) const;
    std::string ReadNarrowString(int index) const;
    bool ReadBool(int index) const;
    int ReadInt(int index) const;
    double ReadDouble(int index) const;
    long long ReadLong(int index) const;
    glo::Time_t ReadDateTime(int index) const;

    const std::map<std::string, int>& ColumnMap() const { return mColumnMap; }

private:
    // Resets and logs the binding; returns the parameter's index.
    int StartBinding(const std::string& name, const std::string& logText);
    void CheckBinding(const std::string& name, int result);
    void CheckOpen() const;
    // Sets the state after a step: onRow for a row, done at the end; other results throw.
    void TakeStep(int result, State_t onRow);
    // After capturing SQLite's message, resets a statement whose first step failed.
    [[noreturn]] void ThrowStepFailure(const char* file, int line, const std::string& message,
                                       int returnCode);
    [[noreturn]] void Throw(const char* file, int line, const std::string& message,
                            const glo::Optional_t<int>& returnCode) const;

    DatabaseImpl_t& mDatabase;
    std::string mSql;
    sqlite3_stmt* mStatement = nullptr;
    int mState = eClosed;
    sqlite3* mConnection;
    std::map<std::string, int> mColumnMap;
    int mColumnCount = 0;
    std::ostringstream mParameterLog;
};
} // namespace sql
