/*
 * Maps each record class to its table's SQL and runs it. A table description per class pairs
 * column names with member pointers, and the generic functions use it to bind parameters and read
 * rows, so the only field they name is mId. Apart from the two inserts that take a database from
 * the caller, changes run in a transaction of their own; loads and counts use the shared
 * connection without one. Callers come in through the typed functions or with a base record, whose
 * mTableType Dispatch turns into the class. A statement, its parameters and its column list have
 * to change together.
 */
#include "USG/usg_TableOperations.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "SQL/sql_DBManager.h"
#include "USG/usg_AppUsageDatabase.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace usg
{
namespace
{
// One column: its name, the record field bound to it and the parameter ("@" and the name
// unless given).
template <class R> struct Column_t
{
    using Field_t = std::variant<std::wstring R::*, glo::Optional_t<std::wstring> R::*,
                                 glo::Optional_t<bool> R::*, std::int64_t R::*, std::int32_t R::*,
                                 glo::Time_t R::*>;

    // The default parameter is built from the member mName, so mName has to stay declared before
    // mParameter. "device_id" alone gives "@device_id"; "map_version" with "@version" given keeps
    // "@version".
    Column_t(const char* name, Field_t field, const char* parameter = nullptr)
        : mName(name), mField(field), mParameter(parameter != nullptr ? parameter : "@" + mName)
    {
    }

    std::string mName;
    // A pointer to the record's field. The alternative held decides how Bind and Read treat the
    // column, so a new field type needs an alternative here and a branch in Read, whose last
    // branch takes whatever is left as a time.
    Field_t mField;
    std::string mParameter;
};

// One table: its statements and columns in statement order, the key columns first. Tables
// that assign mId insert every column but the key and read the new row id back.
template <class R> struct Table_t
{
    // Takes the key columns as its only parameters and has to select every column in mColumns
    // under its name, because Make reads them all.
    const char* mLoadSql;
    const char* mInsertSql;
    // Uses every column as a parameter: the key in the where clause, the others in the set list.
    const char* mUpdateSql;
    const char* mDeleteSql;
    const char* mCountSql;
    // How many leading entries of mColumns form the key. Delete and Load bind just these, and
    // InsertWithId starts behind them.
    std::size_t mKeyCount;
    bool mAssignsId;
    // The order matters only in that the key comes first: parameters are bound and results read by
    // name.
    std::vector<Column_t<R>> mColumns;
};

// Declared without a body, so a record class that has no specialization below fails to link when
// it is used.
template <class R> const Table_t<R>& TableOf();

// One row per machine_uid. The insert lists all 17 columns, so a replaced row keeps nothing of its
// old values, not even where the new record's optional fields are unknown.
template <> const Table_t<SystemInfoData_t>& TableOf()
{
    using R = SystemInfoData_t;
    // Built once, on the first call, and kept until exit, so the references handed out stay valid.
    // Neighbouring literals are joined with nothing between them and some break inside a name
    // ("@os_" and "version"), so a space added at such a break changes the parameter.
    static const Table_t<R> table{
        "select "
        "machine_uid,machine_platform,machine_model,cpu_type,processor_speed,physical_memory,"
        "number_processors,is_64bit_kernel,os_version,opengl_driver_version,framework_version,"
        "gfx_card_model,video_ram,locale,time_zone,app_name,app_version from system_info where "
        "machine_uid=@machine_uid",
        "insert or replace into system_info (machine_uid,machine_platform,machine_model,cpu_type,"
        "processor_speed,physical_memory,number_processors,is_64bit_kernel,os_version,"
        "opengl_driver_version,framework_version,gfx_card_model,video_ram,locale,time_zone,"
        "app_name,app_version) values (@machine_uid,@machine_platform,@machine_model,@cpu_type,"
        "@processor_speed,@physical_memory,@number_processors,@is_64bit_kernel,@os_version,"
        "@opengl_driver_version,@framework_version,@gfx_card_model,@video_ram,@locale,@time_zone,"
        "@app_name,@app_version)",
        "update system_info set machine_platform=@machine_platform,machine_model=@machine_model,"
        "cpu_type=@cpu_type,processor_speed=@processor_speed,physical_memory=@physical_memory,"
        "number_processors=@number_processors,is_64bit_kernel=@is_64bit_kernel,os_version=@os_"
        "version,opengl_driver_version=@opengl_driver_version,framework_version=@framework_version,"
        "gfx_card_model=@gfx_card_model,video_ram=@video_ram,locale=@locale,time_zone=@time_zone,"
        "app_name=@app_name,app_version=@app_version where machine_uid=@machine_uid",
        "delete from system_info where machine_uid=@machine_uid",
        "select count(*) as rows_count from system_info",
        1,
        false,
        {{"machine_uid", &R::mMachineUid},
         {"machine_platform", &R::mMachinePlatform},
         {"machine_model", &R::mMachineModel},
         {"cpu_type", &R::mCpuType},
         {"processor_speed", &R::mProcessorSpeed},
         {"physical_memory", &R::mPhysicalMemory},
         {"number_processors", &R::mNumberOfProcessors},
         {"is_64bit_kernel", &R::mIs64bitKernel},
         {"os_version", &R::mOsVersion},
         {"opengl_driver_version", &R::mOpenGlDriverVersion},
         {"framework_version", &R::mFrameworkVersion},
         {"gfx_card_model", &R::mGfxCardModel},
         {"video_ram", &R::mVideoRam},
         {"locale", &R::mLocale},
         {"time_zone", &R::mTimeZone},
         {"app_name", &R::mAppName},
         {"app_version", &R::mAppVersion}}};
    return table;
}

// Keyed by map_product_id. The version column has two names: the statements take its value as
// "@version", while rows are read under "map_version".
template <> const Table_t<MapsInfoData_t>& TableOf()
{
    using R = MapsInfoData_t;
    static const Table_t<R> table{
        "select map_product_id,family_id,map_name,map_version,map_media,is_dem,origin,type,"
        "is_custom_drawn_map from maps_info where map_product_id=@map_product_id",
        "insert or replace into maps_info (map_product_id,family_id,map_name,map_version,map_media,"
        "is_dem,origin,type,is_custom_drawn_map) values (@map_product_id,@family_id,@map_name,"
        "@version,@map_media,@is_dem,@origin,@type,@is_custom_drawn_map)",
        "update maps_info set family_id=@family_id,map_name=@map_name,map_version=@version,"
        "map_media=@map_media,is_dem=@is_dem,origin=@origin,type=@type,is_custom_drawn_map=@is_"
        "custom_drawn_map where map_product_id=@map_product_id",
        "delete from maps_info where map_product_id=@map_product_id",
        "select count(*) as rows_count from maps_info",
        1,
        false,
        {{"map_product_id", &R::mMapProductId},
         {"family_id", &R::mFamilyId},
         {"map_name", &R::mMapName},
         {"map_version", &R::mMapVersion, "@version"},
         {"map_media", &R::mMapMedia},
         {"is_dem", &R::mIsDem},
         {"origin", &R::mOrigin},
         {"type", &R::mType},
         {"is_custom_drawn_map", &R::mIsCustomDrawnMap}}};
    return table;
}

// Keyed by device_id. The insert puts a row in place whether or not the device was there; the
// update changes nothing for an unknown device.
template <> const Table_t<DevicesInfoData_t>& TableOf()
{
    using R = DevicesInfoData_t;
    static const Table_t<R> table{
        "select device_id,device_model,software_version,device_info from devices_info where "
        "device_id=@device_id",
        "insert or replace into devices_info (device_id,device_model,software_version,device_info) "
        "values (@device_id,@device_model,@software_version,@device_info)",
        "update devices_info set device_model=@device_model,software_version=@software_version,"
        "device_info=@device_info where device_id=@device_id",
        "delete from devices_info where device_id=@device_id",
        "select count(*) as rows_count from devices_info",
        1,
        false,
        {{"device_id", &R::mDeviceId},
         {"device_model", &R::mDeviceModel},
         {"software_version", &R::mSoftwareVersion},
         {"device_info", &R::mDeviceInfo}}};
    return table;
}

// Keyed by counter_name. Insert and update store the value as given and add nothing to the stored
// one: with 5 in the table and 3 in the record, the row ends at 3. A caller that counts up has to
// load the old value first.
template <> const Table_t<UsageCountersData_t>& TableOf()
{
    using R = UsageCountersData_t;
    static const Table_t<R> table{
        "select counter_name,counter_value from usage_counters where counter_name=@counter_name",
        "insert or replace into usage_counters (counter_name,counter_value) values (@counter_name,"
        "@counter_value)",
        "update usage_counters set counter_value=@counter_value where counter_name=@counter_name",
        "delete from usage_counters where counter_name=@counter_name",
        "select count(*) as rows_count from usage_counters",
        1,
        false,
        {{"counter_name", &R::mCounterName}, {"counter_value", &R::mCounterValue}}};
    return table;
}

// Keyed by device and counter name together, so the key count is 2. With 1, a load or delete would
// leave "@counter_name" unbound.
template <> const Table_t<DeviceUsageCountersData_t>& TableOf()
{
    using R = DeviceUsageCountersData_t;
    static const Table_t<R> table{
        "select device_id,counter_name,counter_value,counter_info from device_usage_counters where "
        "device_id=@device_id and counter_name=@counter_name",
        "insert or replace into device_usage_counters (device_id,counter_name,counter_value,"
        "counter_info) values (@device_id,@counter_name,@counter_value,@counter_info)",
        "update device_usage_counters set counter_value=@counter_value, counter_info=@counter_info "
        "where device_id=@device_id and counter_name=@counter_name",
        "delete from device_usage_counters where device_id=@device_id and counter_name=@counter_"
        "name",
        "select count(*) as rows_count from device_usage_counters",
        2,
        false,
        {{"device_id", &R::mDeviceId},
         {"counter_name", &R::mCounterName},
         {"counter_value", &R::mCounterValue},
         {"counter_info", &R::mCounterInfo}}};
    return table;
}

// Rows are keyed by an id the database assigns. The insert leaves the id out and replaces nothing,
// so storing the same event twice gives two rows.
template <> const Table_t<UsageHistoryData_t>& TableOf()
{
    using R = UsageHistoryData_t;
    static const Table_t<R> table{
        "select id,event_name,event_time,event_info from usage_history where id=@id",
        "insert into usage_history (event_name,event_time,event_info) values (@event_name,@event_"
        "time,@event_info)",
        "update usage_history set event_name=@event_name,event_time=@event_time,event_info=@event_"
        "info where id=@id",
        "delete from usage_history where id=@id",
        "select count(*) as rows_count from usage_history",
        1,
        true,
        {{"id", &R::mId},
         {"event_name", &R::mEventName},
         {"event_time", &R::mEventTime},
         {"event_info", &R::mEventInfo}}};
    return table;
}

// Like the plain history, with a count and a start and end time in place of the single time. The
// id is again missing from the insert, so it has to stay the one leading key column for
// InsertWithId to skip.
template <> const Table_t<HeavyUsageHistoryData_t>& TableOf()
{
    using R = HeavyUsageHistoryData_t;
    static const Table_t<R> table{
        "select id,event_name,event_count,start_time,end_time,event_info from heavy_usage_history "
        "where id=@id",
        "insert into heavy_usage_history (event_name,event_count,start_time,end_time,event_info) "
        "values (@event_name,@event_count,@start_time,@end_time,@event_info)",
        "update heavy_usage_history set event_name=@event_name,event_count=@event_count,start_"
        "time=@start_time,end_time=@end_time,event_info=@event_info where id=@id",
        "delete from heavy_usage_history where id=@id",
        "select count(*) as rows_count from heavy_usage_history",
        1,
        true,
        {{"id", &R::mId},
         {"event_name", &R::mEventName},
         {"event_count", &R::mEventCount},
         {"start_time", &R::mStartTime},
         {"end_time", &R::mEndTime},
         {"event_info", &R::mEventInfo}}};
    return table;
}

// Keyed by setting_name. The value is always text; the info may be unknown.
template <> const Table_t<SystemSettingsData_t>& TableOf()
{
    using R = SystemSettingsData_t;
    static const Table_t<R> table{
        "select setting_name, setting_value, setting_info from system_settings where "
        "setting_name=@setting_name",
        "insert or replace into system_settings (setting_name, setting_value, setting_info) values "
        "(@setting_name, @setting_value, @setting_info)",
        "update system_settings set setting_value=@setting_value, setting_info=@setting_info where "
        "setting_name=@setting_name",
        "delete from system_settings where setting_name=@setting_name",
        "select count(*) as rows_count from system_settings",
        1,
        false,
        {{"setting_name", &R::mSettingName},
         {"setting_value", &R::mSettingValue},
         {"setting_info", &R::mSettingInfo}}};
    return table;
}

// Sets the parameter of one column from the record's field. The branch is chosen at compile time
// from the field's type.
template <class R> void Bind(sql::Query_t& query, const R& record, const Column_t<R>& column)
{
    std::visit(
        [&](auto field)
        {
            const auto& value = record.*field;
            using Value_t = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value_t, glo::Optional_t<bool>>)
            {
                // An unknown flag has no value to pass on, so the parameter is set by name alone.
                // Optional texts take the last branch, where the optional itself is handed over.
                if (value.IsKnown())
                    query.SetParameter(column.mParameter, value.Value());
                else
                    query.SetParameter(column.mParameter);
            }
            else if constexpr (std::is_same_v<Value_t, std::int64_t>)
                query.SetParameter(column.mParameter, static_cast<long long>(value));
            else
                query.SetParameter(column.mParameter, value);
        },
        column.mField);
}

// The counterpart of Bind: fetches one column of the query's current row into its field. It looks
// the column up by mName, not by the parameter name, which matters for "map_version".
template <class R> void Read(const sql::Query_t& query, R& record, const Column_t<R>& column)
{
    std::visit(
        [&](auto field)
        {
            // A reference, so the assignments below write into the record; the decay strips the
            // reference again for the type comparisons.
            auto& value = record.*field;
            using Value_t = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value_t, std::wstring>)
                value = query.GetString(column.mName);
            else if constexpr (std::is_same_v<Value_t, glo::Optional_t<std::wstring>>)
                value = query.GetOptionalString(column.mName);
            else if constexpr (std::is_same_v<Value_t, glo::Optional_t<bool>>)
                value = query.GetOptionalBool(column.mName);
            else if constexpr (std::is_same_v<Value_t, std::int64_t>)
                value = query.GetLong(column.mName);
            else if constexpr (std::is_same_v<Value_t, std::int32_t>)
                value = query.GetInt(column.mName);
            else
                value = query.GetDateTime(column.mName);
        },
        column.mField);
}

// Binds the columns from `first` on, up to `count` of them.
template <class R>
void BindColumns(sql::Query_t& query, const R& record, std::size_t first, std::size_t count)
{
    // The list's size is a second limit, so callers may pass a count that reaches past the end.
    // For a usage history insert, first is 1 and count is 4: the loop binds columns 1 to 3 and
    // stops at the size, 4, not at 5.
    const auto& columns = TableOf<R>().mColumns;
    for (std::size_t i = first; i < columns.size() && i < first + count; ++i)
        Bind(query, record, columns[i]);
}

// Builds a record from the row the query stands on and does not move the query, so the caller must
// have reached a row first. The base fields keep their starting values, status 0 and result -1.
template <class R> glo::AutoPtr<R> Make(sql::Query_t& query)
{
    // Owned from the start, so the record is freed when one of the reads throws.
    glo::AutoPtr<R> record(new R);
    for (const Column_t<R>& column : TableOf<R>().mColumns)
        Read(query, *record, column);
    return record;
}

// Runs `step` on the shared connection inside a transaction; rolls back and throws on.
template <class Step> int InTransaction(Step step)
{
    // Held to the end of the function, so the connection outlives the step, the commit and a
    // rollback.
    const glo::SmartPtr_t<sql::DatabaseIntf_t> database = AppUsageDatabase()->Connection();
    const sql::Transaction_t transaction = database->BeginTransaction();
    try
    {
        const int rows = step(*database);
        // Inside the try block, so a failing commit is rolled back like a failing step.
        database->CommitTransaction(transaction);
        return rows;
    }
    catch (...)
    {
        // The rollback comes before the rethrow, and the bare throw passes on the exception that
        // stopped the step.
        sql::RollbackQuietly(*database, transaction);
        throw;
    }
}

// Starts no transaction of its own: Insert calls it inside one, and the functions that take a
// database leave that to their caller.
template <class R> int InsertWithId(sql::DatabaseIntf_t& database, R& record)
{
    const Table_t<R>& table = TableOf<R>();
    glo::AutoPtr<sql::Query_t> query = database.MakeQuery(table.mInsertSql);
    // Starts behind the key: the insert statement has no "@id" parameter, so whatever mId the
    // record came with is ignored.
    BindColumns(*query, record, table.mKeyCount, table.mColumns.size());
    long long rowId = 0;
    const int rows = query->Execute(rowId);
    // Written before the surrounding transaction commits. If the commit then fails, the record
    // still carries the id of a row that was rolled back, so mId counts only after a normal
    // return.
    record.mId = rowId;
    return rows;
}

// Writes one record in its own transaction and returns the rows changed. An SQL failure reaches
// the caller as an exception.
template <class R> int Insert(R& record)
{
    return InTransaction(
        [&](sql::DatabaseIntf_t& database)
        {
            // Decided at compile time by whether the class has a member mId, which holds for the
            // two history records. A member of that name added to another record class would send
            // it down this branch and leave its key unbound.
            if constexpr (requires { record.mId; })
                return InsertWithId(database, record);
            else
            {
                glo::AutoPtr<sql::Query_t> query = database.MakeQuery(TableOf<R>().mInsertSql);
                // Here the caller supplies the key, so it is bound along with everything else.
                BindColumns(*query, record, 0, TableOf<R>().mColumns.size());
                return query->Execute();
            }
        });
}

// Overwrites the whole row with the record's fields, so a caller that wants to change one field
// has to load the row first. A key that is not in the table is no error: the result is 0 rows.
template <class R> int Update(R& record)
{
    return InTransaction(
        [&](sql::DatabaseIntf_t& database)
        {
            glo::AutoPtr<sql::Query_t> query = database.MakeQuery(TableOf<R>().mUpdateSql);
            BindColumns(*query, record, 0, TableOf<R>().mColumns.size());
            return query->Execute();
        });
}

// `key` holds the key fields.
template <class R> bool Delete(const R& key)
{
    // Getting the connection and opening the transaction happen outside the try block, so a
    // failure there still throws, unlike a failure of the statement or the commit.
    const glo::SmartPtr_t<sql::DatabaseIntf_t> database = AppUsageDatabase()->Connection();
    const sql::Transaction_t transaction = database->BeginTransaction();
    try
    {
        glo::AutoPtr<sql::Query_t> query = database->MakeQuery(TableOf<R>().mDeleteSql);
        // Only the key is bound, so the other fields of the record may hold anything.
        BindColumns(*query, key, 0, TableOf<R>().mKeyCount);
        const int rows = query->Execute();
        database->CommitTransaction(transaction);
        return rows > 0;
    }
    catch (...)
    {
        // Reported here because the exception goes no further; the caller sees only the result.
        glo::ReportCaughtException(__FILE__, __LINE__);
        sql::RollbackQuietly(*database, transaction);
        // False therefore means either that no row had the key or that the delete failed.
        return false;
    }
}

// Fetches the row with the key's values as a new record, or an empty pointer when there is none.
// SQL failures throw, so an empty result means a missing row.
template <class R> glo::AutoPtr<R> Load(const R& key)
{
    const glo::SmartPtr_t<sql::DatabaseIntf_t> database = AppUsageDatabase()->Connection();
    glo::AutoPtr<sql::Query_t> query = database->MakeQuery(TableOf<R>().mLoadSql);
    BindColumns(*query, key, 0, TableOf<R>().mKeyCount);
    // Moves to the first row, which has to happen before Make reads from it.
    if (!query->GotoNextRow())
        return glo::AutoPtr<R>();
    return Make<R>(*query);
}

// Counts all rows of the table, whatever their key.
template <class R> int Count()
{
    const glo::SmartPtr_t<sql::DatabaseIntf_t> database = AppUsageDatabase()->Connection();
    glo::AutoPtr<sql::Query_t> query = database->MakeQuery(TableOf<R>().mCountSql);
    // Each count statement names its result rows_count; the name has to match here.
    return query->GotoNextRow() ? query->GetInt("rows_count") : 0;
}

// Calls `apply` with the record seen as its table's class; false for an unknown type.
template <class Record, class Apply> bool Dispatch(Record& record, Apply apply)
{
    // Lets one function serve both kinds of caller: a const record is passed on as const, as
    // DeleteRecord and CopyRecord need it.
    constexpr bool isConst = std::is_const_v<Record>;
    // The pointer parameter exists only to carry the class into the template; the null passed for
    // it is never read.
    auto as = [&]<class R>(R*)
    {
        using Target_t = std::conditional_t<isConst, const R, R>;
        // The cast is not checked at run time. It relies on mTableType still being the value the
        // record's constructor set, so that field must not be changed afterwards.
        apply(static_cast<Target_t&>(record));
        return true;
    };
    // A new table needs a case here, a TableOf specialization and a place within the range
    // IsKnownTableType accepts.
    switch (record.mTableType)
    {
    case SystemInfoTable:
        return as(static_cast<SystemInfoData_t*>(nullptr));
    case MapsInfoTable:
        return as(static_cast<MapsInfoData_t*>(nullptr));
    case DevicesInfoTable:
        return as(static_cast<DevicesInfoData_t*>(nullptr));
    case UsageCountersTable:
        return as(static_cast<UsageCountersData_t*>(nullptr));
    case DeviceUsageCountersTable:
        return as(static_cast<DeviceUsageCountersData_t*>(nullptr));
    case UsageHistoryTable:
        return as(static_cast<UsageHistoryData_t*>(nullptr));
    case HeavyUsageHistoryTable:
        return as(static_cast<HeavyUsageHistoryData_t*>(nullptr));
    case SystemSettingsTable:
        return as(static_cast<SystemSettingsData_t*>(nullptr));
    default:
        // In this case apply has not been called, so the caller's result variable keeps its
        // starting value.
        return false;
    }
}

// A record of the class holding the key.
template <class R, class Key> R KeyOf(Key R::*field, const Key& value)
{
    // The other fields stay at their defaults, which does no harm because Load and Delete bind the
    // key alone. This serves keys of one column; the device counters, with two, use their
    // constructor instead.
    R key;
    key.*field = value;
    return key;
}
} // namespace

// clang-format off
int InsertOrReplaceSystemInfoData(SystemInfoData_t& record) { return Insert(record); }
// Finds the row by mMachineUid and changes no row when that machine has none.
int UpdateSystemInfoData(SystemInfoData_t& record) { return Update(record); }
int GetSystemInfoRowsCount() { return Count<SystemInfoData_t>(); }
// For callers that run their own query: it must stand on a row and offer all columns of the table
// under their names. The same holds for the other Make functions below.
glo::AutoPtr<SystemInfoData_t> MakeSystemInfoData(sql::Query_t& query) { return Make<SystemInfoData_t>(query); }

// A map already stored under the same product id is replaced as a whole.
int InsertOrReplaceMapsInfoData(MapsInfoData_t& record) { return Insert(record); }
int UpdateMapInfoData(MapsInfoData_t& record) { return Update(record); }
int GetMapInfoRowsCount() { return Count<MapsInfoData_t>(); }
glo::AutoPtr<MapsInfoData_t> MakeMapInfoData(sql::Query_t& query) { return Make<MapsInfoData_t>(query); }

int InsertOrReplaceDevicesInfoData(DevicesInfoData_t& record) { return Insert(record); }
int UpdateDeviceInfoData(DevicesInfoData_t& record) { return Update(record); }
int GetDeviceInfoRowsCount() { return Count<DevicesInfoData_t>(); }
glo::AutoPtr<DevicesInfoData_t> MakeDeviceInfoData(sql::Query_t& query) { return Make<DevicesInfoData_t>(query); }

int InsertOrReplaceUsageCountersData(UsageCountersData_t& record) { return Insert(record); }
int UpdateUsageCounterData(UsageCountersData_t& record) { return Update(record); }
int GetUsageCounterRowsCount() { return Count<UsageCountersData_t>(); }
glo::AutoPtr<UsageCountersData_t> MakeUsageCounterData(sql::Query_t& query) { return Make<UsageCountersData_t>(query); }

// The device id and counter name are both needed, as either may occur in many rows.
int InsertOrReplaceDeviceUsageCountersData(DeviceUsageCountersData_t& record) { return Insert(record); }
int UpdateDeviceUsageCounterData(DeviceUsageCountersData_t& record) { return Update(record); }
int GetDeviceUsageCounterRowsCount() { return Count<DeviceUsageCountersData_t>(); }
glo::AutoPtr<DeviceUsageCountersData_t> MakeDeviceUsageCounterData(sql::Query_t& query) { return Make<DeviceUsageCountersData_t>(query); }

// Always adds a row, whatever mId holds, and puts the new id into the record.
int InsertOrReplaceUsageHistoryData(UsageHistoryData_t& record) { return Insert(record); }
// Runs on the given database without a commit, so a caller can group several inserts, or an insert
// with other work, in one transaction.
int InsertUsageHistory(sql::DatabaseIntf_t& database, UsageHistoryData_t& record) { return InsertWithId(database, record); }
// Needs the mId that an insert or load put into the record; the starting value 0 is not an id
// taken from the database.
int UpdateUsageHistoryData(UsageHistoryData_t& record) { return Update(record); }
int GetUsageHistoryRowsCount() { return Count<UsageHistoryData_t>(); }
glo::AutoPtr<UsageHistoryData_t> MakeUsageHistoryData(sql::Query_t& query) { return Make<UsageHistoryData_t>(query); }

int InsertOrReplaceHeavyUsageHistoryData(HeavyUsageHistoryData_t& record) { return Insert(record); }
// As InsertUsageHistory, the commit is the caller's; the new id is in the record on return.
int InsertHeavyUsageHistory(sql::DatabaseIntf_t& database, HeavyUsageHistoryData_t& record) { return InsertWithId(database, record); }
// Rewrites count, times and info of the row with the record's mId, so a running entry can be
// extended in place.
int UpdateHeavyUsageHistoryData(HeavyUsageHistoryData_t& record) { return Update(record); }
int GetHeavyUsageHistoryRowsCount() { return Count<HeavyUsageHistoryData_t>(); }
glo::AutoPtr<HeavyUsageHistoryData_t> MakeHeavyUsageHistoryData(sql::Query_t& query) { return Make<HeavyUsageHistoryData_t>(query); }

int InsertOrReplaceSystemSettingsData(SystemSettingsData_t& record) { return Insert(record); }
int UpdateSystemSettingData(SystemSettingsData_t& record) { return Update(record); }
int GetSystemSettingRowsCount() { return Count<SystemSettingsData_t>(); }
glo::AutoPtr<SystemSettingsData_t> MakeSystemSettingData(sql::Query_t& query) { return Make<SystemSettingsData_t>(query); }
// clang-format on

bool DeleteSystemInfoData(const std::wstring& machineUid)
{
    // The field pointer passed to KeyOf has to be the table's leading column, since that is the
    // one Delete binds.
    return Delete(KeyOf<SystemInfoData_t>(&SystemInfoData_t::mMachineUid, machineUid));
}
glo::AutoPtr<SystemInfoData_t> LoadSystemInfoData(const std::wstring& machineUid)
{
    return Load(KeyOf<SystemInfoData_t>(&SystemInfoData_t::mMachineUid, machineUid));
}
bool DeleteMapsInfoData(std::int64_t mapProductId)
{
    // KeyOf takes its key type from both arguments, so the id has to be std::int64_t exactly like
    // the field.
    return Delete(KeyOf<MapsInfoData_t>(&MapsInfoData_t::mMapProductId, mapProductId));
}
glo::AutoPtr<MapsInfoData_t> LoadMapInfoData(std::int64_t mapProductId)
{
    return Load(KeyOf<MapsInfoData_t>(&MapsInfoData_t::mMapProductId, mapProductId));
}
bool DeleteDevicesInfoData(const std::wstring& deviceId)
{
    return Delete(KeyOf<DevicesInfoData_t>(&DevicesInfoData_t::mDeviceId, deviceId));
}
glo::AutoPtr<DevicesInfoData_t> LoadDeviceInfoData(const std::wstring& deviceId)
{
    return Load(KeyOf<DevicesInfoData_t>(&DevicesInfoData_t::mDeviceId, deviceId));
}
bool DeleteUsageCountersData(const std::wstring& counterName)
{
    return Delete(KeyOf<UsageCountersData_t>(&UsageCountersData_t::mCounterName, counterName));
}
glo::AutoPtr<UsageCountersData_t> LoadUsageCounterData(const std::wstring& counterName)
{
    return Load(KeyOf<UsageCountersData_t>(&UsageCountersData_t::mCounterName, counterName));
}
bool DeleteDeviceUsageCountersData(const std::wstring& deviceId, const std::wstring& counterName)
{
    // The 0 and the empty info only fill the constructor; neither is bound, so the counter is
    // deleted whatever its value.
    return Delete(DeviceUsageCountersData_t(deviceId, counterName, 0, {}));
}
glo::AutoPtr<DeviceUsageCountersData_t> LoadDeviceUsageCounterData(const std::wstring& deviceId,
                                                                   const std::wstring& counterName)
{
    // The returned record has the stored value and info, not the placeholders passed here.
    return Load(DeviceUsageCountersData_t(deviceId, counterName, 0, {}));
}
bool DeleteUsageHistoryData(std::int64_t id)
{
    return Delete(KeyOf<UsageHistoryData_t>(&UsageHistoryData_t::mId, id));
}
glo::AutoPtr<UsageHistoryData_t> LoadUsageHistoryData(std::int64_t id)
{
    return Load(KeyOf<UsageHistoryData_t>(&UsageHistoryData_t::mId, id));
}
bool DeleteHeavyUsageHistoryData(std::int64_t id)
{
    return Delete(KeyOf<HeavyUsageHistoryData_t>(&HeavyUsageHistoryData_t::mId, id));
}
glo::AutoPtr<HeavyUsageHistoryData_t> LoadHeavyUsageHistoryData(std::int64_t id)
{
    // Each call builds a fresh record, so changes to it reach the table only through an update.
    return Load(KeyOf<HeavyUsageHistoryData_t>(&HeavyUsageHistoryData_t::mId, id));
}
bool DeleteSystemSettingsData(const std::wstring& settingName)
{
    return Delete(KeyOf<SystemSettingsData_t>(&SystemSettingsData_t::mSettingName, settingName));
}
glo::AutoPtr<SystemSettingsData_t> LoadSystemSettingData(const std::wstring& settingName)
{
    return Load(KeyOf<SystemSettingsData_t>(&SystemSettingsData_t::mSettingName, settingName));
}

bool IsKnownTableType(std::int32_t type)
{
    // Relies on the table numbers running from 0 to 7 without a gap: -1 and 8 are refused. The
    // worker asks this before CopyRecord, which would otherwise give it a null copy.
    return type >= SystemInfoTable && type <= SystemSettingsTable;
}

int InsertRecord(TableData_t& record)
{
    // Dispatch reports only whether the type was known, so the row count comes out through this
    // captured variable. It stays 0 for an unknown type.
    int rows = 0;
    // The insert runs while the argument of the check is evaluated, so taking out the check would
    // take out the insert.
    glo::Assert(Dispatch(record, [&](auto& typed) { rows = Insert(typed); }), __FILE__, __LINE__);
    return rows;
}

int UpdateRecord(TableData_t& record)
{
    int rows = 0;
    // The lambda is compiled once for each record class, and the table number picks the one that
    // runs.
    glo::Assert(Dispatch(record, [&](auto& typed) { rows = Update(typed); }), __FILE__, __LINE__);
    return rows;
}

// Uses only the key fields of the record and leaves the record as it is.
bool DeleteRecord(const TableData_t& record)
{
    bool deleted = false;
    glo::Assert(Dispatch(record, [&](const auto& typed) { deleted = Delete(typed); }), __FILE__,
                __LINE__);
    return deleted;
}

// Takes the key from the record and fills the same record with the stored row. When no row is
// found, the record is unchanged.
bool LoadRecord(TableData_t& record)
{
    bool found = false;
    glo::Assert(Dispatch(record,
                         [&](auto& typed)
                         {
                             auto loaded = Load(typed);
                             found = loaded.get() != nullptr;
                             // The assignment covers the base fields too and sets them back to
                             // status 0 and result -1, so a caller has to write its outcome after
                             // this call.
                             if (found)
                                 typed = *loaded;
                         }),
                __FILE__, __LINE__);
    return found;
}

// Makes a separate record of the table's own class. Fields that a further derived class adds are
// not carried over.
std::shared_ptr<TableData_t> CopyRecord(const TableData_t& record)
{
    // Stays null when the type is unknown, since the result of Dispatch is not looked at; callers
    // check the type beforehand.
    std::shared_ptr<TableData_t> copy;
    Dispatch(record, [&](const auto& typed)
             { copy = std::make_shared<std::decay_t<decltype(typed)>>(typed); });
    return copy;
}

void AssignRecord(TableData_t& to, const TableData_t& from)
{
    // Comes first because the cast below takes the source to be of the target's class on the
    // strength of this comparison.
    glo::Assert(to.mTableType == from.mTableType, __FILE__, __LINE__);
    // Chooses the class by the target and overwrites all its fields, mQueryStatus and mReturnValue
    // included. It takes no lock; the query manager holds its result lock around the call.
    glo::Assert(Dispatch(to, [&](auto& typed)
                         { typed = static_cast<const std::decay_t<decltype(typed)>&>(from); }),
                __FILE__, __LINE__);
}
} // namespace usg
