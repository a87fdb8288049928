/*
 * Turns usage events into table records and hands copies of them to the query queue, whose worker
 * applies them later. Each recording call first asks ShouldCollectInfo() and drops the event
 * without a trace when the answer is no. Counters, plain events and info records are queued as
 * inserts with nothing remembered. Heavy events and settings are remembered by name under mLock,
 * which decides between insert and update. For heavy events the worker passes the row id back
 * through the shared entry.
 */
#include "USG/usg_AnalyticsCollector.h"

#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"

#include "GLO/glo_Time.h"
#include "WIN/win_MD5Sum.h"

#include <sstream>

namespace usg
{
// Owned jointly by the collector's map and by each queued snapshot, so it stays valid for the
// worker after Shutdown() has cleared the map.
struct AnalyticsCollector_t::HeavyEntry_t
{
    HeavyUsageHistoryData_t mRecord;
};

namespace
{
// What the queue gets of a heavy event: a copy of the collector's record that takes the row
// id from the collector's entry when the worker applies it and hands a new one back.
class HeavySnapshot_t : public HeavyUsageHistoryData_t
{
public:
    // The base part is a copy taken under the caller's lock. The lock and the entry are held as
    // shared pointers, so the snapshot can be applied even when the collector is gone.
    HeavySnapshot_t(const HeavyUsageHistoryData_t& record,
                    std::shared_ptr<std::recursive_mutex> lock,
                    std::shared_ptr<AnalyticsCollector_t::HeavyEntry_t> entry)
        : HeavyUsageHistoryData_t(record), mLock(std::move(lock)), mEntry(std::move(entry))
    {
    }

    // The id is fetched at the last moment because the copy may be older than the insert. With an
    // insert and two updates queued at once, all three copies hold id 0; if the insert yields row
    // 7, both updates pick up 7 here. The record passed in must be a HeavyUsageHistoryData_t, as
    // the cast is not checked.
    void BeforeApply(TableData_t& work) const override
    {
        const std::lock_guard lock(*mLock);
        if (mEntry->mRecord.mId != 0)
            static_cast<HeavyUsageHistoryData_t&>(work).mId = mEntry->mRecord.mId;
    }
    // Stores the id for the updates still waiting in the queue. An id of 0 means no row was
    // assigned and must not overwrite one already known.
    void AfterApply(const TableData_t& work) const override
    {
        const std::lock_guard lock(*mLock);
        const std::int64_t id = static_cast<const HeavyUsageHistoryData_t&>(work).mId;
        if (id != 0)
            mEntry->mRecord.mId = id;
    }

private:
    std::shared_ptr<std::recursive_mutex> mLock;
    std::shared_ptr<AnalyticsCollector_t::HeavyEntry_t> mEntry;
};

// The queue gets its own copy, so the caller may change or drop its record straight away.
template <class Record> void Queue(TableAction_t action, const Record& record)
{
    QueryQueueManager().EnqueueQuery(action, std::make_shared<Record>(record));
}
} // namespace

// The lock is on the heap and shared because queued snapshots can outlive the collector and still
// need to lock it.
AnalyticsCollector_t::AnalyticsCollector_t() : mLock(std::make_shared<std::recursive_mutex>()) {}

AnalyticsCollector_t::~AnalyticsCollector_t() = default;

bool AnalyticsCollector_t::ShouldCollectInfo()
{
    // The user's answer first: without it the update service is not waited for.
    const win::RegValue_t<bool>& setting = AppAnalyticsReg();
    if (!setting.IsKnown() || !setting.Get())
        return false;
    return AppUsageReportController()->AllowAppAnalytics();
}

void AnalyticsCollector_t::RecordCounter(const std::wstring& name, long long value)
{
    if (!ShouldCollectInfo())
        return;
    UsageCountersData_t record;
    record.mCounterName = name;
    record.mCounterValue = value;
    // An insert even for a name recorded before: the collector neither remembers counters nor adds
    // them up, so the caller passes the full value.
    Queue(InsertQuery, record);
}

void AnalyticsCollector_t::RecordDeviceCounter(const std::wstring& deviceId,
                                               const std::wstring& counterName, long long value)
{
    if (ShouldCollectInfo())
        Queue(InsertQuery, DeviceUsageCountersData_t(deviceId, counterName, value, {}));
}

void AnalyticsCollector_t::RecordDeviceCounter(const std::wstring& deviceId,
                                               const std::wstring& counterName, long long value,
                                               const std::wstring& info)
{
    // An empty text is still known information here, unlike the overload above, which leaves the
    // information unknown.
    if (ShouldCollectInfo())
        Queue(InsertQuery, DeviceUsageCountersData_t(deviceId, counterName, value, info));
}

void AnalyticsCollector_t::RecordUsageData(const std::wstring& eventName)
{
    // The time object is made on the caller's thread, so a delay in the queue does not alter it.
    if (ShouldCollectInfo())
        Queue(InsertQuery, UsageHistoryData_t(eventName, glo::Time_t(), {}));
}

void AnalyticsCollector_t::RecordUsageData(const std::wstring& eventName, const std::wstring& info)
{
    if (ShouldCollectInfo())
        Queue(InsertQuery, UsageHistoryData_t(eventName, glo::Time_t(), info));
}

void AnalyticsCollector_t::RecordHeavyUsageData(const std::wstring& eventName)
{
    // A null pointer means that no information was given; an existing entry then keeps what it
    // has.
    RecordHeavy(eventName, nullptr);
}

void AnalyticsCollector_t::RecordHeavyUsageData(const std::wstring& eventName,
                                                const std::wstring& info)
{
    const glo::Optional_t<std::wstring> known(info);
    RecordHeavy(eventName, &known);
}

void AnalyticsCollector_t::RecordHeavy(const std::wstring& eventName,
                                       const glo::Optional_t<std::wstring>* info)
{
    // Asked before the lock is taken. The first answer may take a while, and the worker needs the
    // same lock in BeforeApply and AfterApply.
    if (!ShouldCollectInfo())
        return;
    const glo::Time_t now;
    const std::lock_guard lock(*mLock);
    // The index operator adds a null pointer for a new name, so the reference serves both as the
    // test for a first event and as the place for the new entry.
    std::shared_ptr<HeavyEntry_t>& entry = mHeavyUsage[eventName];
    TableAction_t action = UpdateQuery;
    if (!entry)
    {
        entry = std::make_shared<HeavyEntry_t>();
        entry->mRecord = HeavyUsageHistoryData_t(eventName, 1, now, now,
                                                 info ? *info : glo::Optional_t<std::wstring>());
        action = InsertQuery;
    }
    else
    {
        // The start time is left alone: after three events the row has count 3, the time of the
        // first as start and that of the third as end.
        ++entry->mRecord.mEventCount;
        entry->mRecord.mEndTime = now;
        if (info)
            entry->mRecord.mEventInfo = *info;
    }
    // Queued while the lock is held, so that a name's insert enters the queue before its updates
    // and the counts arrive in rising order. The queue must therefore not run the two hooks while
    // holding a lock that EnqueueQuery needs.
    QueryQueueManager().EnqueueQuery(
        action, std::make_shared<HeavySnapshot_t>(entry->mRecord, mLock, entry));
}

void AnalyticsCollector_t::RecordSettingsData(const std::wstring& name, const std::wstring& value,
                                              const glo::Optional_t<std::wstring>& info)
{
    if (!ShouldCollectInfo())
        return;
    auto record = std::make_shared<SystemSettingsData_t>(name, value, info);
    const std::lock_guard lock(*mLock);
    std::shared_ptr<SystemSettingsData_t>& known = mSettings[name];
    // Only the presence of an earlier record decides; its value is not compared, so an unchanged
    // setting is queued again as an update.
    const TableAction_t action = known ? UpdateQuery : InsertQuery;
    known = record;
    // Still under the lock, so two threads that record the same new name can't queue the update
    // ahead of the insert.
    Queue(action, *record);
}

void AnalyticsCollector_t::CollectSystemInfo(const SystemInfoData_t& record)
{
    if (ShouldCollectInfo())
        Queue(InsertQuery, record);
}

void AnalyticsCollector_t::CollectMapInfo(const MapsInfoData_t& record)
{
    if (ShouldCollectInfo())
        Queue(InsertQuery, record);
}

void AnalyticsCollector_t::CollectDeviceInfo(const DevicesInfoData_t& record)
{
    if (ShouldCollectInfo())
        Queue(InsertQuery, record);
}

// Snapshots already queued keep their entries and still exchange row ids through them. A heavy
// event recorded afterwards gets a new entry with count 1 and therefore a second row.
void AnalyticsCollector_t::Shutdown()
{
    const std::lock_guard lock(*mLock);
    mHeavyUsage.clear();
    mSettings.clear();
}

std::wstring AnalyticsCollector_t::HashDeviceId(std::uint32_t id)
{
    // The digits are hashed, not the four bytes of the number, so the result does not depend on
    // byte order; 42 is hashed as the two characters "42".
    std::istringstream digits(std::to_string(id));
    return win::CreateMD5Sum(digits);
}

AnalyticsCollector_t& AnalyticsCollector()
{
    static AnalyticsCollector_t collector;
    return collector;
}
} // namespace usg
