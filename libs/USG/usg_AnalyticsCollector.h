#pragma once
// The entry point through which the application records usage. Each call, when collection is
// allowed (the report controller's answer and the setting "AllowAppAnalytics"), turns its
// arguments into one record of the usage tables and queues it on usg::QueryQueueManager() as
// an insert or an update; nothing is written on the caller's thread.
//
// The queue gets copies: a record is never changed once queued. A repeated (heavy) event keeps
// one row per name and run; its row id comes back from the worker into the collector's entry
// under the collector's lock, and the updates queued after the insert take it from there when
// the worker reaches them. Every operation may be called from any thread.

#include "USG/usg_TableData.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace usg
{
class AnalyticsCollector_t
{
public:
    AnalyticsCollector_t();
    ~AnalyticsCollector_t();
    AnalyticsCollector_t(const AnalyticsCollector_t&) = delete;
    AnalyticsCollector_t& operator=(const AnalyticsCollector_t&) = delete;

    // The setting (the user's answer; false or without a value forbids collection), then the
    // controller's answer (the first one may wait for the update service).
    static bool ShouldCollectInfo();

    void RecordCounter(const std::wstring& name, long long value);
    void RecordDeviceCounter(const std::wstring& deviceId, const std::wstring& counterName,
                             long long value);
    void RecordDeviceCounter(const std::wstring& deviceId, const std::wstring& counterName,
                             long long value, const std::wstring& info);
    void RecordUsageData(const std::wstring& eventName);
    void RecordUsageData(const std::wstring& eventName, const std::wstring& info);
    // One row per name and run: inserted with count 1 the first time, then updated with the
    // count, the end time and (in the second form) the information.
    void RecordHeavyUsageData(const std::wstring& eventName);
    void RecordHeavyUsageData(const std::wstring& eventName, const std::wstring& info);
    // Inserted the first time a name is recorded in this run, updated afterwards.
    void RecordSettingsData(const std::wstring& name, const std::wstring& value,
                            const glo::Optional_t<std::wstring>& info = {});
    void CollectSystemInfo(const SystemInfoData_t& record);
    void CollectMapInfo(const MapsInfoData_t& record);
    void CollectDeviceInfo(const DevicesInfoData_t& record);

    // Forgets the heavy events and settings of this run: later records start afresh.
    void Shutdown();
    // Does nothing.
    void SendAnalyticsAndRestart() {}

    // The MD5 of the id in decimal ASCII digits, as 32 lower-case hexadecimal digits.
    static std::wstring HashDeviceId(std::uint32_t id);

    // The collector's copy of one heavy event's row; the row id is 0 until the worker has
    // inserted it.
    struct HeavyEntry_t;

private:
    void RecordHeavy(const std::wstring& eventName, const glo::Optional_t<std::wstring>* info);

    // Shared with the records queued, which write the row id back under it.
    std::shared_ptr<std::recursive_mutex> mLock;
    std::map<std::wstring, std::shared_ptr<HeavyEntry_t>> mHeavyUsage;
    std::map<std::wstring, std::shared_ptr<SystemSettingsData_t>> mSettings;
};

// The process-wide collector, made on first use.
AnalyticsCollector_t& AnalyticsCollector();
} // namespace usg
