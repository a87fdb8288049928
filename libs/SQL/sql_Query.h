#pragma once
// A prepared statement with named parameters ("@Name", written with its "@") and typed
// column getters. Binding or executing after the query has stepped resets it: every
// parameter must then be bound again. Each binding is logged for the diagnostic text of
// the exceptions, which are all sql::SqlException_t. A query belongs to the thread of its
// database and is destroyed before it.
//
// Getters read the current row: by index or by name, in a plain form (a NULL throws), a
// form with a default (returned for NULL) and an optional form (unknown for NULL). Reading
// without a current row or out of range throws "GetRequest invalid ...".

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <map>
#include <string>
#include <vector>

namespace sql
{
class Database_t;
class QueryImpl_t;

class Query_t : private glo::NonCopyable_t
{
public:
    // Prepares the first statement of the text (the rest is ignored), opening the database
    // when needed; throws "Cannot Prepare".
    Query_t(Database_t& database, const std::string& sql);
    virtual ~Query_t();

    // Resets when needed and takes one step; a first row is readable at once. Returns the
    // count of rows the connection's last insert, update or delete changed.
    virtual int Execute();
    // The same, and the connection's last inserted row id.
    virtual int Execute(long long& rowId);

    // True on the next row. The first call after Execute reports the row it produced; a
    // query never executed is run by its first call. After the end: false.
    bool GotoNextRow();
    // Resets the statement, its bindings and the parameter log when it has stepped, or
    // always when forced.
    void Reset(bool force = false);
    // Finalises the statement; only GotoNextRow, binding and executing check for it.
    void Close();

    void SetParameter(const std::string& name, bool value);
    void SetParameter(const std::string& name, int value);
    void SetParameter(const std::string& name, long long value);
    void SetParameter(const std::string& name, double value);
    void SetParameter(const std::string& name, const std::wstring& value);
    void SetParameter(const std::string& name, const wchar_t* value);
    void SetParameter(const std::string& name, const std::string& value);
    void SetParameter(const std::string& name, const char* value);
    // Seconds since 1970.
    void SetParameter(const std::string& name, const glo::Time_t& value);
    // NULL when unknown.
    void SetParameter(const std::string& name, const glo::Optional_t<std::wstring>& value);
    // NULL.
    void SetParameter(const std::string& name);

    // The index of the column of exactly that name; the later of two columns of one name.
    int GetColumnIndex(const std::string& name) const;
    bool IsNull(int index) const;
    bool IsNull(const std::string& name) const;
    // The distinct column names in ascending byte order, and the same joined by ",".
    glo::AutoPtr<std::vector<std::string>> ColumnNames() const;
    std::string ColumnList() const;

    std::wstring GetString(int index) const;
    std::wstring GetString(int index, const std::wstring& value) const;
    glo::Optional_t<std::wstring> GetOptionalString(int index) const;
    std::wstring GetString(const std::string& name) const;
    std::wstring GetString(const std::string& name, const std::wstring& value) const;
    glo::Optional_t<std::wstring> GetOptionalString(const std::string& name) const;

    // The bytes as stored.
    std::string GetNarrowString(int index) const;
    std::string GetNarrowString(int index, const std::string& value) const;
    glo::Optional_t<std::string> GetOptionalNarrowString(int index) const;
    std::string GetNarrowString(const std::string& name) const;
    std::string GetNarrowString(const std::string& name, const std::string& value) const;
    glo::Optional_t<std::string> GetOptionalNarrowString(const std::string& name) const;

    // The text TRUE, T, YES, Y or 1, or FALSE, F, NO, N or 0, in any ASCII case; any other
    // value throws "Invalid value in a boolean column".
    bool GetBool(int index) const;
    bool GetBool(int index, bool value) const;
    glo::Optional_t<bool> GetOptionalBool(int index) const;
    bool GetBool(const std::string& name) const;
    bool GetBool(const std::string& name, bool value) const;
    glo::Optional_t<bool> GetOptionalBool(const std::string& name) const;

    int GetInt(int index) const;
    int GetInt(int index, int value) const;
    glo::Optional_t<int> GetOptionalInt(int index) const;
    int GetInt(const std::string& name) const;
    int GetInt(const std::string& name, int value) const;
    glo::Optional_t<int> GetOptionalInt(const std::string& name) const;

    double GetDouble(int index) const;
    double GetDouble(int index, double value) const;
    glo::Optional_t<double> GetOptionalDouble(int index) const;
    double GetDouble(const std::string& name) const;
    double GetDouble(const std::string& name, double value) const;
    glo::Optional_t<double> GetOptionalDouble(const std::string& name) const;

    long long GetLong(int index) const;
    long long GetLong(int index, long long value) const;
    glo::Optional_t<long long> GetOptionalLong(int index) const;
    long long GetLong(const std::string& name) const;
    long long GetLong(const std::string& name, long long value) const;
    glo::Optional_t<long long> GetOptionalLong(const std::string& name) const;

    // The low 32 bits as signed seconds since 1970; a negative value gives 0.
    glo::Time_t GetDateTime(int index) const;
    glo::Time_t GetDateTime(int index, const glo::Time_t& value) const;
    glo::Optional_t<glo::Time_t> GetOptionalDateTime(int index) const;
    glo::Time_t GetDateTime(const std::string& name) const;
    glo::Time_t GetDateTime(const std::string& name, const glo::Time_t& value) const;
    glo::Optional_t<glo::Time_t> GetOptionalDateTime(const std::string& name) const;

private:
    template <class T> using Reader_t = T (QueryImpl_t::*)(int) const;
    template <class T> T Get(int index, Reader_t<T> read) const;
    template <class T> T Get(int index, const T& value, Reader_t<T> read) const;
    template <class T> glo::Optional_t<T> GetOptional(int index, Reader_t<T> read) const;

    glo::AutoPtr<QueryImpl_t> mImpl;
    const std::map<std::string, int>& mColumnMap;
};
} // namespace sql
