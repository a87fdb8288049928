#include "Pentavel/pv_AppUsageDBManager.h"

#include "GLO/glo_Time.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_Settings.h"
#include "USG/usg_TableOperations.h"

namespace pv
{
PVAppUsageDBManager& PVAppUsageDBManager::sharedInstance()
{
    static PVAppUsageDBManager instance;
    return instance;
}

PVAppUsageDBManager::PVAppUsageDBManager()
{
    usg::QueryQueueManager().Start();
}

void PVAppUsageDBManager::ensureStart()
{
    usg::QueryQueueManager().Start();
}

void PVAppUsageDBManager::shutDown()
{
    usg::QueryQueueManager_t& manager = usg::QueryQueueManager();
    manager.WaitUntilEmpty(std::chrono::steady_clock::now() + gcUsageWaitLimit);
    manager.Stop();
    manager.Join();
}

bool PVAppUsageDBManager::doTableQuery(usg::TableAction_t action,
                                       const std::shared_ptr<usg::TableData_t>& record)
{
    if (!usg::AppUsageReportController()->AllowAppAnalytics() || !usg::AppAnalyticsReg().Get())
        return false;
    usg::QueryQueueManager_t& manager = usg::QueryQueueManager();
    manager.EnqueueQuery(action, record);
    return manager.WaitUntilEmpty(std::chrono::steady_clock::now() + gcUsageWaitLimit);
}

int PVAppUsageDBManager::doRecordQuery(usg::TableAction_t action, usg::TableData_t& record)
{
    const std::shared_ptr<usg::TableData_t> queued = usg::CopyRecord(record);
    if (!queued || !doTableQuery(action, queued))
        return -1;
    usg::QueryQueueManager().CopyResult(*queued, record);
    return record.mReturnValue;
}

int PVAppUsageDBManager::saveMapInfoData(usg::MapsInfoData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::saveDeviceInfoData(usg::DevicesInfoData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::saveSystemSettingData(usg::SystemSettingsData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::saveSystemInfoData(usg::SystemInfoData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::updateSystemInfoData(usg::SystemInfoData_t& record)
{
    return doRecordQuery(usg::UpdateQuery, record);
}

int PVAppUsageDBManager::saveUsageCounterData(usg::UsageCountersData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::saveDeviceUsageCounterData(usg::DeviceUsageCountersData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::createUsageHistoryData(usg::UsageHistoryData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::createHeavyUsageHistoryData(usg::HeavyUsageHistoryData_t& record)
{
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::updateHeavyUsageHistoryData(usg::HeavyUsageHistoryData_t& record)
{
    return doRecordQuery(usg::UpdateQuery, record);
}

int PVAppUsageDBManager::saveUsageCounter(std::wstring counterName, int value)
{
    usg::UsageCountersData_t record;
    record.mCounterName = std::move(counterName);
    record.mCounterValue = value;
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::saveDeviceUsageCounter(std::wstring counterName, int value,
                                                std::wstring deviceId, std::wstring counterInfo)
{
    usg::DeviceUsageCountersData_t record(deviceId, counterName, value, counterInfo);
    return doRecordQuery(usg::InsertQuery, record);
}

int PVAppUsageDBManager::createUsageHistory(std::wstring eventName, std::wstring eventInfo)
{
    usg::UsageHistoryData_t record(eventName, glo::Time_t(), eventInfo);
    doRecordQuery(usg::InsertQuery, record);
    return static_cast<int>(static_cast<std::uint32_t>(record.mId));
}

int PVAppUsageDBManager::createAndIncrementHeavyUsageHistoryData(
    glo::AutoPtr<usg::HeavyUsageHistoryData_t>* record, std::wstring eventName)
{
    if (record->get() == nullptr)
    {
        const glo::Time_t now;
        record->reset(new usg::HeavyUsageHistoryData_t(eventName, 1, now, now, {}));
        createHeavyUsageHistoryData(**record);
    }
    else
    {
        (*record)->mEndTime = glo::Time_t();
        ++(*record)->mEventCount;
        updateHeavyUsageHistoryData(**record);
    }
    return static_cast<int>(static_cast<std::uint32_t>((*record)->mEventCount));
}
} // namespace pv
