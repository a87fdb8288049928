/*
 * Gives callers a typed interface to one prepared statement and leaves the SQLite work to
 * QueryImpl_t. Parameters are bound by name, then Execute runs a change or GotoNextRow steps
 * through rows, and the getters read the current row. Getters by name turn the name into an index
 * and call the getter by index. Those by index meet in three templates that differ in how they
 * treat NULL: throw, return a fallback, or return an unknown optional.
 */
#include "SQL/sql_Query.h"

#include "SQL/sql_Database.h"
#include "SQL/sql_QueryImpl.h"

namespace sql
{
// The column map comes from mImpl, so mImpl has to be declared before it: members are initialised
// in declaration order, not in the order written here.
Query_t::Query_t(Database_t& database, const std::string& sql)
    : mImpl(new QueryImpl_t(database.Impl(), sql)), mColumnMap(mImpl->ColumnMap())
{
}

// Defaulted here, where the include above makes QueryImpl_t a complete type.
Query_t::~Query_t() = default;

int Query_t::Execute()
{
    return mImpl->Execute();
}

int Query_t::Execute(long long& rowId)
{
    // Goes to mImpl rather than the virtual Execute(), which in JournalingQuery_t would open a
    // second page level. The caller's rowId is left unchanged when the execution throws.
    const int changes = mImpl->Execute();
    rowId = mImpl->LastInsertRowId();
    return changes;
}

// JournalingQuery_t overrides the two Execute forms but not this, so stepping through rows opens
// no journal page.
bool Query_t::GotoNextRow()
{
    return mImpl->GotoNextRow();
}

void Query_t::Reset(bool force)
{
    mImpl->Reset(force);
}

void Query_t::Close()
{
    mImpl->Close();
}

void Query_t::SetParameter(const std::string& name, bool value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name, int value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name, long long value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name, double value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name, const std::wstring& value)
{
    mImpl->Bind(name, value);
}

// Without this overload a wide literal would choose the bool version, since a pointer converts to
// bool ahead of a class type. The pointer must not be null; SetParameter(name) binds NULL.
void Query_t::SetParameter(const std::string& name, const wchar_t* value)
{
    mImpl->Bind(name, std::wstring(value));
}

void Query_t::SetParameter(const std::string& name, const std::string& value)
{
    mImpl->Bind(name, value);
}

// Keeps narrow literals from being bound as bool, and has the same non-null precondition as the
// wide version.
void Query_t::SetParameter(const std::string& name, const char* value)
{
    mImpl->Bind(name, std::string(value));
}

void Query_t::SetParameter(const std::string& name, const glo::Time_t& value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name, const glo::Optional_t<std::wstring>& value)
{
    mImpl->Bind(name, value);
}

void Query_t::SetParameter(const std::string& name)
{
    mImpl->BindNull(name);
}

int Query_t::GetColumnIndex(const std::string& name) const
{
    return mImpl->GetColumnIndex(name);
}

// Unlike the typed getters, this passes the index on without calling ValidateRequest first.
bool Query_t::IsNull(int index) const
{
    return mImpl->IsNull(index);
}

bool Query_t::IsNull(const std::string& name) const
{
    return IsNull(GetColumnIndex(name));
}

// The order is that of the map's keys, not of the select list: "select b, a" gives a, b. A
// position in the result is therefore no column index; use GetColumnIndex for that. The caller
// owns the new vector.
glo::AutoPtr<std::vector<std::string>> Query_t::ColumnNames() const
{
    glo::AutoPtr<std::vector<std::string>> names(new std::vector<std::string>);
    for (const auto& column : mColumnMap)
        names->push_back(column.first);
    return names;
}

// Joins the names in the same order as ColumnNames, giving "a,b" for two columns and an empty text
// for none. The names are not quoted.
std::string Query_t::ColumnList() const
{
    std::string list;
    bool first = true;
    for (const auto& column : mColumnMap)
    {
        list += (first ? "" : ",") + column.first;
        first = false;
    }
    return list;
}

// The request is checked before the NULL test, so that a read without a current row is
// refused whatever SQLite says of the column then.
template <class T> T Query_t::Get(int index, Reader_t<T> read) const
{
    mImpl->ValidateRequest(index);
    // SQLite reads a NULL number as 0, so the test must come before the read to keep NULL from
    // passing as data.
    if (mImpl->IsNull(index))
        mImpl->ThrowNull(index);
    // The caller chooses the conversion through a pointer to a QueryImpl_t member; get() supplies
    // the raw pointer for it.
    return (mImpl.get()->*read)(index);
}

// The fallback stands in for NULL alone; the index and the row are still checked first.
template <class T> T Query_t::Get(int index, const T& value, Reader_t<T> read) const
{
    mImpl->ValidateRequest(index);
    if (mImpl->IsNull(index))
        return value;
    return (mImpl.get()->*read)(index);
}

template <class T> glo::Optional_t<T> Query_t::GetOptional(int index, Reader_t<T> read) const
{
    mImpl->ValidateRequest(index);
    // Starts unknown and becomes known only for a column that is not NULL.
    glo::Optional_t<T> result;
    if (!mImpl->IsNull(index))
        result.Value((mImpl.get()->*read)(index));
    return result;
}

// Sets the pattern for every value type below: a plain getter, one with a fallback and an optional
// one, each by index and by name. To add a type, give QueryImpl_t a reader and repeat the six
// forms.
std::wstring Query_t::GetString(int index) const
{
    return Get<std::wstring>(index, &QueryImpl_t::ReadString);
}

std::wstring Query_t::GetString(int index, const std::wstring& value) const
{
    return Get<std::wstring>(index, value, &QueryImpl_t::ReadString);
}

glo::Optional_t<std::wstring> Query_t::GetOptionalString(int index) const
{
    return GetOptional<std::wstring>(index, &QueryImpl_t::ReadString);
}

// The name is looked up at every call; a loop over many rows can call GetColumnIndex once and use
// the index.
std::wstring Query_t::GetString(const std::string& name) const
{
    return GetString(GetColumnIndex(name));
}

std::wstring Query_t::GetString(const std::string& name, const std::wstring& value) const
{
    return GetString(GetColumnIndex(name), value);
}

glo::Optional_t<std::wstring> Query_t::GetOptionalString(const std::string& name) const
{
    return GetOptionalString(GetColumnIndex(name));
}

std::string Query_t::GetNarrowString(int index) const
{
    return Get<std::string>(index, &QueryImpl_t::ReadNarrowString);
}

// The journal replay reads its statements this way, with an empty fallback that JournalingBatches
// then skips.
std::string Query_t::GetNarrowString(int index, const std::string& value) const
{
    return Get<std::string>(index, value, &QueryImpl_t::ReadNarrowString);
}

glo::Optional_t<std::string> Query_t::GetOptionalNarrowString(int index) const
{
    return GetOptional<std::string>(index, &QueryImpl_t::ReadNarrowString);
}

std::string Query_t::GetNarrowString(const std::string& name) const
{
    return GetNarrowString(GetColumnIndex(name));
}

std::string Query_t::GetNarrowString(const std::string& name, const std::string& value) const
{
    return GetNarrowString(GetColumnIndex(name), value);
}

glo::Optional_t<std::string> Query_t::GetOptionalNarrowString(const std::string& name) const
{
    return GetOptionalNarrowString(GetColumnIndex(name));
}

bool Query_t::GetBool(int index) const
{
    return Get<bool>(index, &QueryImpl_t::ReadBool);
}

// The second argument is the answer for NULL, not a value to compare with.
bool Query_t::GetBool(int index, bool value) const
{
    return Get<bool>(index, value, &QueryImpl_t::ReadBool);
}

glo::Optional_t<bool> Query_t::GetOptionalBool(int index) const
{
    return GetOptional<bool>(index, &QueryImpl_t::ReadBool);
}

bool Query_t::GetBool(const std::string& name) const
{
    return GetBool(GetColumnIndex(name));
}

bool Query_t::GetBool(const std::string& name, bool value) const
{
    return GetBool(GetColumnIndex(name), value);
}

glo::Optional_t<bool> Query_t::GetOptionalBool(const std::string& name) const
{
    return GetOptionalBool(GetColumnIndex(name));
}

int Query_t::GetInt(int index) const
{
    return Get<int>(index, &QueryImpl_t::ReadInt);
}

// GetInt(0, 5) returns 5 for NULL, while a stored 0 comes back as 0.
int Query_t::GetInt(int index, int value) const
{
    return Get<int>(index, value, &QueryImpl_t::ReadInt);
}

// Lets a caller tell NULL from a stored 0, which a fallback of 0 would hide.
glo::Optional_t<int> Query_t::GetOptionalInt(int index) const
{
    return GetOptional<int>(index, &QueryImpl_t::ReadInt);
}

int Query_t::GetInt(const std::string& name) const
{
    return GetInt(GetColumnIndex(name));
}

int Query_t::GetInt(const std::string& name, int value) const
{
    return GetInt(GetColumnIndex(name), value);
}

glo::Optional_t<int> Query_t::GetOptionalInt(const std::string& name) const
{
    return GetOptionalInt(GetColumnIndex(name));
}

double Query_t::GetDouble(int index) const
{
    return Get<double>(index, &QueryImpl_t::ReadDouble);
}

double Query_t::GetDouble(int index, double value) const
{
    return Get<double>(index, value, &QueryImpl_t::ReadDouble);
}

glo::Optional_t<double> Query_t::GetOptionalDouble(int index) const
{
    return GetOptional<double>(index, &QueryImpl_t::ReadDouble);
}

double Query_t::GetDouble(const std::string& name) const
{
    return GetDouble(GetColumnIndex(name));
}

double Query_t::GetDouble(const std::string& name, double value) const
{
    return GetDouble(GetColumnIndex(name), value);
}

glo::Optional_t<double> Query_t::GetOptionalDouble(const std::string& name) const
{
    return GetOptionalDouble(GetColumnIndex(name));
}

// Use this rather than GetInt for row ids, which SQLite keeps in 64 bits.
long long Query_t::GetLong(int index) const
{
    return Get<long long>(index, &QueryImpl_t::ReadLong);
}

long long Query_t::GetLong(int index, long long value) const
{
    return Get<long long>(index, value, &QueryImpl_t::ReadLong);
}

// The journal position is read through this, so a LastJournalEntryRowId that is still NULL comes
// back as unknown.
glo::Optional_t<long long> Query_t::GetOptionalLong(int index) const
{
    return GetOptional<long long>(index, &QueryImpl_t::ReadLong);
}

long long Query_t::GetLong(const std::string& name) const
{
    return GetLong(GetColumnIndex(name));
}

long long Query_t::GetLong(const std::string& name, long long value) const
{
    return GetLong(GetColumnIndex(name), value);
}

glo::Optional_t<long long> Query_t::GetOptionalLong(const std::string& name) const
{
    return GetOptionalLong(GetColumnIndex(name));
}

glo::Time_t Query_t::GetDateTime(int index) const
{
    return Get<glo::Time_t>(index, &QueryImpl_t::ReadDateTime);
}

// The fallback is returned by value, so a temporary may be passed.
glo::Time_t Query_t::GetDateTime(int index, const glo::Time_t& value) const
{
    return Get<glo::Time_t>(index, value, &QueryImpl_t::ReadDateTime);
}

glo::Optional_t<glo::Time_t> Query_t::GetOptionalDateTime(int index) const
{
    return GetOptional<glo::Time_t>(index, &QueryImpl_t::ReadDateTime);
}

glo::Time_t Query_t::GetDateTime(const std::string& name) const
{
    return GetDateTime(GetColumnIndex(name));
}

glo::Time_t Query_t::GetDateTime(const std::string& name, const glo::Time_t& value) const
{
    return GetDateTime(GetColumnIndex(name), value);
}

// An unknown result marks a missing time, so no special date has to be reserved for it.
glo::Optional_t<glo::Time_t> Query_t::GetOptionalDateTime(const std::string& name) const
{
    return GetOptionalDateTime(GetColumnIndex(name));
}
} // namespace sql
