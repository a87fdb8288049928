#pragma once
// The front of the usage database for the application: each call queues a copy of the
// caller's record on usg::QueryQueueManager(), waits until the queue has drained (at most
// gcUsageWaitLimit) and copies the outcome back. After a wait that ran out the caller's
// record is left as it was and the call gives -1 (the entry stays queued and may still be
// applied). Nothing is queued while usage reporting is not allowed (the report controller's
// answer or the setting "AllowAppAnalytics"): the calls then give -1 and leave the record.

#include "GLO/glo_AutoPtr.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_TableData.h"

#include <chrono>
#include <memory>
#include <string>

namespace pv
{
inline constexpr std::chrono::seconds gcUsageWaitLimit{4};

class PVAppUsageDBManager
{
public:
    // The one instance, made on first use; making it starts the worker.
    static PVAppUsageDBManager& sharedInstance();

    PVAppUsageDBManager(const PVAppUsageDBManager&) = delete;
    PVAppUsageDBManager& operator=(const PVAppUsageDBManager&) = delete;

    void ensureStart();
    // Waits at most gcUsageWaitLimit for the queue to drain, then stops and joins the
    // worker; entries still queued are not applied.
    void shutDown();

    // Each gives the record's mReturnValue: the rows written, or -1 when nothing was applied.
    int saveMapInfoData(usg::MapsInfoData_t& record);
    int saveDeviceInfoData(usg::DevicesInfoData_t& record);
    int saveSystemSettingData(usg::SystemSettingsData_t& record);
    int saveSystemInfoData(usg::SystemInfoData_t& record);
    int updateSystemInfoData(usg::SystemInfoData_t& record);
    int saveUsageCounterData(usg::UsageCountersData_t& record);
    int saveDeviceUsageCounterData(usg::DeviceUsageCountersData_t& record);
    // The history inserts also copy back the new mId.
    int createUsageHistoryData(usg::UsageHistoryData_t& record);
    int createHeavyUsageHistoryData(usg::HeavyUsageHistoryData_t& record);
    int updateHeavyUsageHistoryData(usg::HeavyUsageHistoryData_t& record);

    int saveUsageCounter(std::wstring counterName, int value);
    int saveDeviceUsageCounter(std::wstring counterName, int value, std::wstring deviceId,
                               std::wstring counterInfo);
    // The low 32 bits of the new row id, 0 when nothing was inserted.
    int createUsageHistory(std::wstring eventName, std::wstring eventInfo);
    // An empty holder gets a new record of the event (count 1, start and end now), which is
    // inserted; otherwise the held record's end time becomes now and its count grows by one,
    // and it is updated. Gives the low 32 bits of the count.
    int createAndIncrementHeavyUsageHistoryData(glo::AutoPtr<usg::HeavyUsageHistoryData_t>* record,
                                                std::wstring eventName);

private:
    PVAppUsageDBManager();

    // Queues the record unless reporting is not allowed; true when the queue drained in
    // time, so that the record holds the outcome.
    bool doTableQuery(usg::TableAction_t action, const std::shared_ptr<usg::TableData_t>& record);
    // Queues a copy of the caller's record and copies the outcome back when it came in time.
    int doRecordQuery(usg::TableAction_t action, usg::TableData_t& record);
};
} // namespace pv
