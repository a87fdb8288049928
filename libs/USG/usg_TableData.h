#pragma once
// The records of the eight tables of the usage database: one row each, carried between the
// callers, the query queue and the database. The base names the table and carries the
// outcome the worker writes back: mQueryStatus 1 once an action was applied, mReturnValue
// its result (-1 until then). Every field is bound to and read from the column named after
// it. Records copy every field, the base fields included.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <cstdint>
#include <string>

namespace usg
{
// Stored in records and passed between threads as these numbers.
enum UsageTableType_t : std::int32_t
{
    SystemInfoTable = 0,
    MapsInfoTable = 1,
    DevicesInfoTable = 2,
    UsageCountersTable = 3,
    DeviceUsageCountersTable = 4,
    UsageHistoryTable = 5,
    HeavyUsageHistoryTable = 6,
    SystemSettingsTable = 7
};

class TableData_t
{
public:
    virtual ~TableData_t() = default;

    std::int32_t mTableType;
    std::int32_t mQueryStatus = 0;
    std::int32_t mReturnValue = -1;

    // The worker's calls around one action: on the copy it is about to apply, and on the
    // copy it applied. A record that shares its row id with its producer takes it in and
    // passes it back here; nothing by default.
    virtual void BeforeApply(TableData_t& work) const { static_cast<void>(work); }
    virtual void AfterApply(const TableData_t& work) const { static_cast<void>(work); }

protected:
    explicit TableData_t(UsageTableType_t type) : mTableType(type) {}
    TableData_t(const TableData_t&) = default;
    TableData_t& operator=(const TableData_t&) = default;
};

// Empty constructors leave texts empty, optional values unknown, numbers 0 and times at the
// current time.
class SystemInfoData_t : public TableData_t
{
public:
    SystemInfoData_t() : TableData_t(SystemInfoTable) {}

    std::wstring mMachineUid;
    std::wstring mMachinePlatform;
    glo::Optional_t<std::wstring> mMachineModel;
    glo::Optional_t<std::wstring> mCpuType;
    glo::Optional_t<std::wstring> mProcessorSpeed;
    glo::Optional_t<std::wstring> mPhysicalMemory;
    glo::Optional_t<std::wstring> mNumberOfProcessors;
    glo::Optional_t<bool> mIs64bitKernel;
    glo::Optional_t<std::wstring> mOsVersion;
    glo::Optional_t<std::wstring> mOpenGlDriverVersion;
    glo::Optional_t<std::wstring> mFrameworkVersion;
    glo::Optional_t<std::wstring> mGfxCardModel;
    glo::Optional_t<std::wstring> mVideoRam;
    glo::Optional_t<std::wstring> mLocale;
    glo::Optional_t<std::wstring> mTimeZone;
    std::wstring mAppName;
    std::wstring mAppVersion;
};

class MapsInfoData_t : public TableData_t
{
public:
    MapsInfoData_t() : TableData_t(MapsInfoTable) {}

    std::int64_t mMapProductId = 0;
    std::int32_t mFamilyId = 0;
    std::wstring mMapName;
    // Bound as "@version".
    glo::Optional_t<std::wstring> mMapVersion;
    glo::Optional_t<std::wstring> mMapMedia;
    glo::Optional_t<bool> mIsDem;
    glo::Optional_t<std::wstring> mOrigin;
    glo::Optional_t<std::wstring> mType;
    glo::Optional_t<bool> mIsCustomDrawnMap;
};

class DevicesInfoData_t : public TableData_t
{
public:
    DevicesInfoData_t() : TableData_t(DevicesInfoTable) {}

    std::wstring mDeviceId;
    glo::Optional_t<std::wstring> mDeviceModel;
    glo::Optional_t<std::wstring> mSoftwareVersion;
    glo::Optional_t<std::wstring> mDeviceInfo;
};

class UsageCountersData_t : public TableData_t
{
public:
    UsageCountersData_t() : TableData_t(UsageCountersTable) {}

    std::wstring mCounterName;
    std::int64_t mCounterValue = 0;
};

class DeviceUsageCountersData_t : public TableData_t
{
public:
    DeviceUsageCountersData_t() : TableData_t(DeviceUsageCountersTable) {}
    DeviceUsageCountersData_t(const std::wstring& deviceId, const std::wstring& counterName,
                              std::int64_t counterValue,
                              const glo::Optional_t<std::wstring>& counterInfo)
        : TableData_t(DeviceUsageCountersTable), mDeviceId(deviceId), mCounterName(counterName),
          mCounterValue(counterValue), mCounterInfo(counterInfo)
    {
    }

    std::wstring mDeviceId;
    std::wstring mCounterName;
    std::int64_t mCounterValue = 0;
    glo::Optional_t<std::wstring> mCounterInfo;
};

class UsageHistoryData_t : public TableData_t
{
public:
    UsageHistoryData_t() : TableData_t(UsageHistoryTable) {}
    UsageHistoryData_t(const std::wstring& eventName, const glo::Time_t& eventTime,
                       const glo::Optional_t<std::wstring>& eventInfo)
        : TableData_t(UsageHistoryTable), mEventName(eventName), mEventTime(eventTime),
          mEventInfo(eventInfo)
    {
    }

    // The row id, assigned by the database on insert.
    std::int64_t mId = 0;
    std::wstring mEventName;
    glo::Time_t mEventTime;
    glo::Optional_t<std::wstring> mEventInfo;
};

class HeavyUsageHistoryData_t : public TableData_t
{
public:
    HeavyUsageHistoryData_t() : TableData_t(HeavyUsageHistoryTable) {}
    HeavyUsageHistoryData_t(const std::wstring& eventName, std::int64_t eventCount,
                            const glo::Time_t& startTime, const glo::Time_t& endTime,
                            const glo::Optional_t<std::wstring>& eventInfo)
        : TableData_t(HeavyUsageHistoryTable), mEventName(eventName), mEventCount(eventCount),
          mStartTime(startTime), mEndTime(endTime), mEventInfo(eventInfo)
    {
    }

    // The row id, assigned by the database on insert.
    std::int64_t mId = 0;
    std::wstring mEventName;
    std::int64_t mEventCount = 0;
    glo::Time_t mStartTime;
    glo::Time_t mEndTime;
    glo::Optional_t<std::wstring> mEventInfo;
};

class SystemSettingsData_t : public TableData_t
{
public:
    SystemSettingsData_t() : TableData_t(SystemSettingsTable) {}
    SystemSettingsData_t(const std::wstring& settingName, const std::wstring& settingValue,
                         const glo::Optional_t<std::wstring>& settingInfo)
        : TableData_t(SystemSettingsTable), mSettingName(settingName), mSettingValue(settingValue),
          mSettingInfo(settingInfo)
    {
    }

    std::wstring mSettingName;
    std::wstring mSettingValue;
    glo::Optional_t<std::wstring> mSettingInfo;
};
} // namespace usg
