/*
 * Runs every usage table through the same cycle of insert, load, update, count and delete against
 * a real database file. One adapter struct per table maps its named functions and sample records
 * onto common static names, and the typed test is written once against those names. The fixture
 * gives each test an empty database, so row counts can be checked as absolute numbers. Separate
 * tests cover what the cycle can't show: replacement by key, assigned row ids, rollback, NULL
 * storage and a NULL in a required column.
 */
#include "USG/usg_TableOperations.h"

#include "SQL/sql_Exception.h"
#include "USG/tests/usg_TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace usg;
using usg::test::UsageDatabaseTest;

// The general case for plain fields. All three overloads have to stand before AllSame:
// argument-dependent lookup does not search this unnamed namespace for glo types, so an overload
// declared later would not be found.
template <class T> bool Same(const T& a, const T& b)
{
    return a == b;
}
// Overload resolution prefers this more specialised template for optional fields, which are
// compared through Equal() instead of ==.
template <class T> bool Same(const glo::Optional_t<T>& a, const glo::Optional_t<T>& b)
{
    return a.Equal(b);
}
// As a non-template this wins over the general case for times. It compares the number from Get(),
// which is also what the event_time column holds.
bool Same(const glo::Time_t& a, const glo::Time_t& b)
{
    return a.Get() == b.Get();
}
// Folds the pair comparisons with &&, so it stops at the first difference.
template <class... Pairs> bool AllSame(const Pairs&... pairs)
{
    return (Same(pairs.first, pairs.second) && ...);
}
// Works only where the two records are called a and b, as in each Equal below. A field left out of
// an Equal is not checked by the round trip at all.
#define FIELD(f) std::make_pair(a.f, b.f)

// gcT1 lies before gcT2, so an update from one to the other, or a swap of start and end, shows up
// in the comparison.
const glo::Time_t gcT1(2026, 3, 4, 5, 6, 7);
const glo::Time_t gcT2(2026, 12, 17, 10, 0, 0);
// 2 to the power of 40, 1099511627776, does not fit in 32 bits; a value cut to an int on the way
// in or out would fail the comparison.
const std::int64_t gcBig = std::int64_t(1) << 40;

// Per table: a record with every field set (`Full`, optional fields known), one with the
// optional fields unknown (`Sparse`), a change of its non-key fields, the named functions
// and the comparison of all fields.
struct SystemInfo
{
    using R = SystemInfoData_t;
    static R Full()
    {
        R r;
        r.mMachineUid = L"uid-1";
        r.mMachinePlatform = L"Linux";
        r.mMachineModel = std::wstring(L"model");
        r.mCpuType = std::wstring(L"x86-64");
        r.mProcessorSpeed = std::wstring(L"3.1");
        r.mPhysicalMemory = std::wstring(L"16");
        r.mNumberOfProcessors = std::wstring(L"8");
        r.mIs64bitKernel = true;
        r.mOsVersion = std::wstring(L"12");
        r.mOpenGlDriverVersion = std::wstring(L"4.6");
        r.mFrameworkVersion = std::wstring(L"6.4");
        r.mGfxCardModel = std::wstring(L"gfx");
        r.mVideoRam = std::wstring(L"2048");
        r.mLocale = std::wstring(L"de_CH");
        // The non-ASCII letter makes the round trip cover the text encoding too.
        r.mTimeZone = std::wstring(L"Europe/Zürich");
        r.mAppName = L"Kelvane";
        r.mAppVersion = L"1.0.0";
        return r;
    }
    // Fields that are not assigned here keep their default state, and the load has to bring that
    // state back.
    static R Sparse()
    {
        R r;
        r.mMachineUid = L"uid-2";
        r.mMachinePlatform = L"Linux";
        r.mAppName = L"Kelvane";
        r.mAppVersion = L"1.0.0";
        return r;
    }
    // Covers three kinds of change: a new text, a flag from true to false, and a known value that
    // becomes unknown. The machine uid stays, because Update and Load find the row by it.
    static void Change(R& r)
    {
        r.mAppVersion = L"2.0";
        r.mIs64bitKernel = false;
        r.mLocale.MakeUnknown();
    }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mMachineUid), FIELD(mMachinePlatform), FIELD(mMachineModel),
                       FIELD(mCpuType), FIELD(mProcessorSpeed), FIELD(mPhysicalMemory),
                       FIELD(mNumberOfProcessors), FIELD(mIs64bitKernel), FIELD(mOsVersion),
                       FIELD(mOpenGlDriverVersion), FIELD(mFrameworkVersion), FIELD(mGfxCardModel),
                       FIELD(mVideoRam), FIELD(mLocale), FIELD(mTimeZone), FIELD(mAppName),
                       FIELD(mAppVersion));
    }
    // The record is passed by non-const reference in every adapter, since the history tables write
    // the new row id into it.
    static int Insert(R& r) { return InsertOrReplaceSystemInfoData(r); }
    static int Update(R& r) { return UpdateSystemInfoData(r); }
    static bool Delete(const R& r) { return DeleteSystemInfoData(r.mMachineUid); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadSystemInfoData(r.mMachineUid); }
    static int Count() { return GetSystemInfoRowsCount(); }
};

struct MapsInfo
{
    using R = MapsInfoData_t;
    static R Full()
    {
        R r;
        // The key itself exceeds 32 bits. Cut to its low 32 bits, 1099511627777 would become 1 and
        // no longer equal the record's id.
        r.mMapProductId = gcBig + 1;
        // A negative number checks that the sign survives storage.
        r.mFamilyId = -7;
        r.mMapName = L"Topo";
        r.mMapVersion = std::wstring(L"2026.10");
        r.mMapMedia = std::wstring(L"card");
        // This flag is true and mIsCustomDrawnMap is false, so two swapped flag columns would be
        // noticed.
        r.mIsDem = true;
        r.mOrigin = std::wstring(L"store");
        r.mType = std::wstring(L"topo");
        r.mIsCustomDrawnMap = false;
        return r;
    }
    static R Sparse()
    {
        R r;
        r.mMapProductId = 2;
        r.mMapName = L"Base";
        return r;
    }
    // The product id is the key and must not change here, or the update would look for another
    // row.
    static void Change(R& r)
    {
        r.mMapVersion = std::wstring(L"2027.1");
        r.mFamilyId = 12;
    }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mMapProductId), FIELD(mFamilyId), FIELD(mMapName), FIELD(mMapVersion),
                       FIELD(mMapMedia), FIELD(mIsDem), FIELD(mOrigin), FIELD(mType),
                       FIELD(mIsCustomDrawnMap));
    }
    static int Insert(R& r) { return InsertOrReplaceMapsInfoData(r); }
    static int Update(R& r) { return UpdateMapInfoData(r); }
    static bool Delete(const R& r) { return DeleteMapsInfoData(r.mMapProductId); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadMapInfoData(r.mMapProductId); }
    static int Count() { return GetMapInfoRowsCount(); }
};

struct DevicesInfo
{
    using R = DevicesInfoData_t;
    static R Full()
    {
        R r;
        r.mDeviceId = L"3870001234";
        r.mDeviceModel = std::wstring(L"Trail 2");
        r.mSoftwareVersion = std::wstring(L"4.10");
        r.mDeviceInfo = std::wstring(L"mtp");
        return r;
    }
    static R Sparse()
    {
        R r;
        // The id is text: this one has no digits, while the one in Full looks like a number and
        // must still come back unchanged.
        r.mDeviceId = L"other";
        return r;
    }
    static void Change(R& r) { r.mSoftwareVersion = std::wstring(L"5.00"); }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mDeviceId), FIELD(mDeviceModel), FIELD(mSoftwareVersion),
                       FIELD(mDeviceInfo));
    }
    static int Insert(R& r) { return InsertOrReplaceDevicesInfoData(r); }
    static int Update(R& r) { return UpdateDeviceInfoData(r); }
    static bool Delete(const R& r) { return DeleteDevicesInfoData(r.mDeviceId); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadDeviceInfoData(r.mDeviceId); }
    static int Count() { return GetDeviceInfoRowsCount(); }
};

struct UsageCounters
{
    using R = UsageCountersData_t;
    static R Full()
    {
        R r;
        r.mCounterName = L"loads";
        r.mCounterValue = gcBig;
        return r;
    }
    // Both fields are always set in this table, so the second record differs by a negative value
    // instead of by unknown fields.
    static R Sparse()
    {
        R r;
        r.mCounterName = L"saves";
        r.mCounterValue = -1;
        return r;
    }
    // Full starts at 1099511627776 and becomes 1099511627777, so the update is checked with a
    // number beyond 32 bits as well.
    static void Change(R& r) { r.mCounterValue += 1; }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mCounterName), FIELD(mCounterValue));
    }
    static int Insert(R& r) { return InsertOrReplaceUsageCountersData(r); }
    static int Update(R& r) { return UpdateUsageCounterData(r); }
    static bool Delete(const R& r) { return DeleteUsageCountersData(r.mCounterName); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadUsageCounterData(r.mCounterName); }
    static int Count() { return GetUsageCounterRowsCount(); }
};

struct DeviceUsageCounters
{
    using R = DeviceUsageCountersData_t;
    static R Full() { return R(L"dev", L"sent", gcBig, std::wstring(L"opf")); }
    // Same counter name on another device: the key is both columns.
    static R Sparse() { return R(L"dev2", L"sent", 3, {}); }
    static void Change(R& r)
    {
        r.mCounterValue = 9;
        r.mCounterInfo = std::wstring(L"gpx");
    }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mDeviceId), FIELD(mCounterName), FIELD(mCounterValue),
                       FIELD(mCounterInfo));
    }
    static int Insert(R& r) { return InsertOrReplaceDeviceUsageCountersData(r); }
    static int Update(R& r) { return UpdateDeviceUsageCounterData(r); }
    // Both key columns are needed. Full and Sparse share the counter name "sent", so a deletion by
    // name alone would take both rows and leave a count of 0 where the test expects 1.
    static bool Delete(const R& r)
    {
        return DeleteDeviceUsageCountersData(r.mDeviceId, r.mCounterName);
    }
    static glo::AutoPtr<R> Load(const R& r)
    {
        return LoadDeviceUsageCounterData(r.mDeviceId, r.mCounterName);
    }
    static int Count() { return GetDeviceUsageCounterRowsCount(); }
};

// The key of this table is a row id that the caller does not choose. Insert puts it into the
// record, and Update, Load and Delete then find the row by it, so a record must be inserted before
// it is passed to them.
struct UsageHistory
{
    using R = UsageHistoryData_t;
    static R Full() { return R(L"launch", gcT1, std::wstring(L"first")); }
    static R Sparse() { return R(L"quit", gcT2, {}); }
    // The event name may change here because the row is found by its id. The information goes from
    // "first" to unknown, so the update has to overwrite stored text with NULL.
    static void Change(R& r)
    {
        r.mEventName = L"relaunch";
        r.mEventTime = gcT2;
        r.mEventInfo.MakeUnknown();
    }
    static bool Equal(const R& a, const R& b)
    {
        // Comparing the id too shows that the loaded record carries the id which the insert
        // assigned.
        return AllSame(FIELD(mId), FIELD(mEventName), FIELD(mEventTime), FIELD(mEventInfo));
    }
    static int Insert(R& r) { return InsertOrReplaceUsageHistoryData(r); }
    static int Update(R& r) { return UpdateUsageHistoryData(r); }
    static bool Delete(const R& r) { return DeleteUsageHistoryData(r.mId); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadUsageHistoryData(r.mId); }
    static int Count() { return GetUsageHistoryRowsCount(); }
};

// Like UsageHistory this table is keyed by an assigned row id, with a count and two times in place
// of one.
struct HeavyUsageHistory
{
    using R = HeavyUsageHistoryData_t;
    static R Full() { return R(L"send", gcBig, gcT1, gcT2, std::wstring(L"usb")); }
    // Equal start and end times are the state of an event that has happened once.
    static R Sparse() { return R(L"save", 1, gcT1, gcT1, {}); }
    // Changes what a repeated event changes: the count goes up by one and the end time moves from
    // gcT2 to gcT2 or from gcT1 to gcT2, while the start time stays.
    static void Change(R& r)
    {
        r.mEventCount += 1;
        r.mEndTime = gcT2;
    }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mId), FIELD(mEventName), FIELD(mEventCount), FIELD(mStartTime),
                       FIELD(mEndTime), FIELD(mEventInfo));
    }
    static int Insert(R& r) { return InsertOrReplaceHeavyUsageHistoryData(r); }
    static int Update(R& r) { return UpdateHeavyUsageHistoryData(r); }
    static bool Delete(const R& r) { return DeleteHeavyUsageHistoryData(r.mId); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadHeavyUsageHistoryData(r.mId); }
    static int Count() { return GetHeavyUsageHistoryRowsCount(); }
};

struct SystemSettings
{
    using R = SystemSettingsData_t;
    // Setting values are plain text, so "TRUE" has to come back as these letters and not as a
    // flag.
    static R Full() { return R(L"app_store", L"TRUE", std::wstring(L"sandbox")); }
    static R Sparse() { return R(L"units", L"metric", {}); }
    static void Change(R& r) { r.mSettingValue = L"FALSE"; }
    static bool Equal(const R& a, const R& b)
    {
        return AllSame(FIELD(mSettingName), FIELD(mSettingValue), FIELD(mSettingInfo));
    }
    static int Insert(R& r) { return InsertOrReplaceSystemSettingsData(r); }
    static int Update(R& r) { return UpdateSystemSettingData(r); }
    static bool Delete(const R& r) { return DeleteSystemSettingsData(r.mSettingName); }
    static glo::AutoPtr<R> Load(const R& r) { return LoadSystemSettingData(r.mSettingName); }
    static int Count() { return GetSystemSettingRowsCount(); }
};
#undef FIELD

// Deriving from the database fixture gives each table's run a fresh file, which the first count of
// 0 relies on.
template <class Table> class UsageTable : public UsageDatabaseTest
{
};
using Tables =
    ::testing::Types<SystemInfo, MapsInfo, DevicesInfo, UsageCounters, DeviceUsageCounters,
                     UsageHistory, HeavyUsageHistory, SystemSettings>;
// Instantiates the suite once per adapter. A new table needs an adapter with the same static names
// and an entry in the list above.
TYPED_TEST_SUITE(UsageTable, Tables);

TYPED_TEST(UsageTable, InsertLoadUpdateCountDeleteRoundTrip)
{
    using T = TypeParam;
    // The fixture has removed the file, so this first access also makes the database and its
    // tables.
    EXPECT_EQ(T::Count(), 0);
    auto full = T::Full();
    auto sparse = T::Sparse();
    // A failed insert ends the test here, because the steps below dereference loaded records and
    // use the row ids set by the insert.
    ASSERT_EQ(T::Insert(full), 1);
    ASSERT_EQ(T::Insert(sparse), 1);
    EXPECT_EQ(T::Count(), 2);

    // Both rows are in the table before either is loaded, so a load that ignores its key would
    // return the wrong record for one of them.
    for (const auto* record : {&full, &sparse})
    {
        const auto loaded = T::Load(*record);
        ASSERT_NE(loaded.get(), nullptr);
        EXPECT_TRUE(T::Equal(*loaded, *record));
        // The table type is not among the fields of Equal, so it is compared separately.
        EXPECT_EQ(loaded->mTableType, record->mTableType);
    }

    T::Change(full);
    EXPECT_EQ(T::Update(full), 1);
    EXPECT_TRUE(T::Equal(*T::Load(full), full));
    // The other row must be untouched; an update without its key condition would have changed it
    // as well.
    EXPECT_TRUE(T::Equal(*T::Load(sparse), sparse));

    EXPECT_TRUE(T::Delete(full));
    EXPECT_EQ(T::Load(full).get(), nullptr);
    // Deleting a row that is gone reports false, and updating it reports 0 rows and does not bring
    // it back. The final count of 1 is the sparse record.
    EXPECT_FALSE(T::Delete(full));
    EXPECT_EQ(T::Update(full), 0);
    EXPECT_EQ(T::Count(), 1);
}

TEST_F(UsageDatabaseTest, InsertOrReplaceKeepsOneRowWithTheSecondValue)
{
    // Both records have the key "name", so the second insert meets an existing row. It still
    // reports 1 row, not 2, and the count stays at 1.
    SystemSettingsData_t first(L"name", L"one", {});
    SystemSettingsData_t second(L"name", L"two", {});
    EXPECT_EQ(InsertOrReplaceSystemSettingsData(first), 1);
    EXPECT_EQ(InsertOrReplaceSystemSettingsData(second), 1);
    EXPECT_EQ(GetSystemSettingRowsCount(), 1);
    EXPECT_EQ(LoadSystemSettingData(L"name")->mSettingValue, L"two");
}

TEST_F(UsageDatabaseTest, HistoryInsertsAssignNewRowIds)
{
    // The two events share their time and differ in name, and neither is given an id; the ids must
    // come from the inserts.
    UsageHistoryData_t a(L"a", gcT1, {});
    UsageHistoryData_t b(L"b", gcT1, {});
    ASSERT_EQ(InsertOrReplaceUsageHistoryData(a), 1);
    ASSERT_EQ(InsertOrReplaceUsageHistoryData(b), 1);
    EXPECT_GT(a.mId, 0);
    EXPECT_NE(a.mId, b.mId);
    EXPECT_EQ(LoadUsageHistoryData(b.mId)->mEventName, L"b");

    // On a connection the caller holds, inside the caller's transaction.
    const auto database = AppUsageDatabase()->Connection();
    // The insert below runs on this same connection, which makes it part of the transaction that
    // is rolled back.
    const sql::Transaction_t transaction = database->BeginTransaction();
    HeavyUsageHistoryData_t heavy(L"h", 2, gcT1, gcT2, {});
    EXPECT_EQ(InsertHeavyUsageHistory(*database, heavy), 1);
    database->RollbackTransaction(transaction);
    // The rollback removes the row but not the id already written into the record, so a caller
    // that rolls back holds an id without a row.
    EXPECT_GT(heavy.mId, 0);
    EXPECT_EQ(GetHeavyUsageHistoryRowsCount(), 0);
}

TEST_F(UsageDatabaseTest, UnknownOptionalsAreStoredAsNull)
{
    // The raw column is read with Scalar instead of the load function, so a matching mistake in
    // writing and reading can't hide a value stored in place of NULL.
    MapsInfoData_t map = MapsInfo::Sparse();
    ASSERT_EQ(InsertOrReplaceMapsInfoData(map), 1);
    EXPECT_EQ(Scalar("select map_version from maps_info"), L"<null>");
    EXPECT_EQ(Scalar("select is_dem from maps_info"), L"<null>");
    UsageHistoryData_t event(L"e", gcT1, {});
    ASSERT_EQ(InsertOrReplaceUsageHistoryData(event), 1);
    EXPECT_EQ(Scalar("select event_info from usage_history"), L"<null>");
    // The time is stored as the plain number from Get(), here compared in its decimal form.
    EXPECT_EQ(Scalar("select event_time from usage_history"), std::to_wstring(gcT1.Get()));
}

TEST_F(UsageDatabaseTest, NullInAPlainTextColumnFailsTheLoad)
{
    // Counting makes the file and its tables, so that the batch below has a table to drop.
    EXPECT_EQ(GetSystemSettingRowsCount(), 0);
    // A file written by someone else, without the NOT NULL of our script.
    AppUsageDatabase()->Close();
    // The column names stay the same, so the load's query still works. Both other columns are
    // NULL, but setting_info is optional and may be; the NULL in setting_value is what the load
    // has to refuse.
    Exec("drop table system_settings; create table system_settings (setting_name text primary "
         "key, setting_value text, setting_info text); insert into system_settings values "
         "('n', null, null)");
    // The load must throw rather than return an empty text that looks like a stored value.
    EXPECT_THROW(LoadSystemSettingData(L"n"), sql::SqlException_t);
}
} // namespace
