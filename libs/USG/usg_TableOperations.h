#pragma once
// Insert, update, delete, load, count and make for each table of the usage database, on the
// connection of usg::AppUsageDatabase(). Insert and update run in a transaction of their own
// and give the rows changed; their errors (sql::SqlException_t, sql::SqlOpenException_t
// for a refused file) are thrown on after the rollback. Delete gives whether a row went;
// an error of its statement gives false. Load gives the row, or an empty pointer when no
// row has the key; count gives the rows. A NULL in a column read as plain text throws the
// wrapper's null-value error.

#include "GLO/glo_AutoPtr.h"
#include "SQL/sql_DatabaseIntf.h"
#include "SQL/sql_Query.h"
#include "USG/usg_TableData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace usg
{
int InsertOrReplaceSystemInfoData(SystemInfoData_t& record);
int UpdateSystemInfoData(SystemInfoData_t& record);
bool DeleteSystemInfoData(const std::wstring& machineUid);
glo::AutoPtr<SystemInfoData_t> LoadSystemInfoData(const std::wstring& machineUid);
int GetSystemInfoRowsCount();
glo::AutoPtr<SystemInfoData_t> MakeSystemInfoData(sql::Query_t& query);

int InsertOrReplaceMapsInfoData(MapsInfoData_t& record);
int UpdateMapInfoData(MapsInfoData_t& record);
bool DeleteMapsInfoData(std::int64_t mapProductId);
glo::AutoPtr<MapsInfoData_t> LoadMapInfoData(std::int64_t mapProductId);
int GetMapInfoRowsCount();
glo::AutoPtr<MapsInfoData_t> MakeMapInfoData(sql::Query_t& query);

int InsertOrReplaceDevicesInfoData(DevicesInfoData_t& record);
int UpdateDeviceInfoData(DevicesInfoData_t& record);
bool DeleteDevicesInfoData(const std::wstring& deviceId);
glo::AutoPtr<DevicesInfoData_t> LoadDeviceInfoData(const std::wstring& deviceId);
int GetDeviceInfoRowsCount();
glo::AutoPtr<DevicesInfoData_t> MakeDeviceInfoData(sql::Query_t& query);

int InsertOrReplaceUsageCountersData(UsageCountersData_t& record);
int UpdateUsageCounterData(UsageCountersData_t& record);
bool DeleteUsageCountersData(const std::wstring& counterName);
glo::AutoPtr<UsageCountersData_t> LoadUsageCounterData(const std::wstring& counterName);
int GetUsageCounterRowsCount();
glo::AutoPtr<UsageCountersData_t> MakeUsageCounterData(sql::Query_t& query);

int InsertOrReplaceDeviceUsageCountersData(DeviceUsageCountersData_t& record);
int UpdateDeviceUsageCounterData(DeviceUsageCountersData_t& record);
bool DeleteDeviceUsageCountersData(const std::wstring& deviceId, const std::wstring& counterName);
glo::AutoPtr<DeviceUsageCountersData_t> LoadDeviceUsageCounterData(const std::wstring& deviceId,
                                                                   const std::wstring& counterName);
int GetDeviceUsageCounterRowsCount();
glo::AutoPtr<DeviceUsageCountersData_t> MakeDeviceUsageCounterData(sql::Query_t& query);

// The history inserts set the record's mId to the new row id.
int InsertOrReplaceUsageHistoryData(UsageHistoryData_t& record);
// The insert on a connection the caller holds, without a transaction of its own.
int InsertUsageHistory(sql::DatabaseIntf_t& database, UsageHistoryData_t& record);
int UpdateUsageHistoryData(UsageHistoryData_t& record);
bool DeleteUsageHistoryData(std::int64_t id);
glo::AutoPtr<UsageHistoryData_t> LoadUsageHistoryData(std::int64_t id);
int GetUsageHistoryRowsCount();
glo::AutoPtr<UsageHistoryData_t> MakeUsageHistoryData(sql::Query_t& query);

int InsertOrReplaceHeavyUsageHistoryData(HeavyUsageHistoryData_t& record);
int InsertHeavyUsageHistory(sql::DatabaseIntf_t& database, HeavyUsageHistoryData_t& record);
int UpdateHeavyUsageHistoryData(HeavyUsageHistoryData_t& record);
bool DeleteHeavyUsageHistoryData(std::int64_t id);
glo::AutoPtr<HeavyUsageHistoryData_t> LoadHeavyUsageHistoryData(std::int64_t id);
int GetHeavyUsageHistoryRowsCount();
glo::AutoPtr<HeavyUsageHistoryData_t> MakeHeavyUsageHistoryData(sql::Query_t& query);

int InsertOrReplaceSystemSettingsData(SystemSettingsData_t& record);
int UpdateSystemSettingData(SystemSettingsData_t& record);
bool DeleteSystemSettingsData(const std::wstring& settingName);
glo::AutoPtr<SystemSettingsData_t> LoadSystemSettingData(const std::wstring& settingName);
int GetSystemSettingRowsCount();
glo::AutoPtr<SystemSettingsData_t> MakeSystemSettingData(sql::Query_t& query);

// The same operations on a record of any table, chosen by its mTableType, which must be
// known (IsKnownTableType). Delete and load use the record's key; a load that finds the row
// replaces every field of the record with it.
bool IsKnownTableType(std::int32_t type);
int InsertRecord(TableData_t& record);
int UpdateRecord(TableData_t& record);
bool DeleteRecord(const TableData_t& record);
bool LoadRecord(TableData_t& record);
// A new record of the same class holding every field; empty for an unknown table type.
std::shared_ptr<TableData_t> CopyRecord(const TableData_t& record);
// Copies every field of a record of the same class.
void AssignRecord(TableData_t& to, const TableData_t& from);
} // namespace usg
