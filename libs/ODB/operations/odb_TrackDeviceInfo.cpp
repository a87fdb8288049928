#include "ODB/operations/odb_TrackDeviceInfo.h"

#include "GLO/glo_Text.h"
#include "ODB/database/odb_Database.h"

#include <vector>

namespace odb
{
void AddDeviceInfoToTracksInDb(Database_t& database,
                               const glo::Optional_t<std::wstring>& deviceName,
                               const glo::Optional_t<std::wstring>& partNumber)
{
    glo::Optional_t<std::wstring> name;
    if (deviceName.IsKnown())
        name = glo::TrimWhiteSpace(deviceName.Value().substr(0, deviceName.Value().find(L'(')));
    std::vector<TrackId_t> keys;
    for (auto entry = database.trk_begin(); entry != database.trk_end(); ++entry)
        keys.push_back(entry->first);
    for (const TrackId_t& key : keys)
    {
        Track_t track(database.trk_find(key)->second);
        track.RecordingDevName(name);
        track.RecordingDevPartNumber(partNumber);
        database.trk_update(key, track);
    }
}
} // namespace odb
