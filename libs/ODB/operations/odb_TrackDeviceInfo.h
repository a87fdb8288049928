#pragma once
// Stamping the recording device on the tracks of a database.

#include "GLO/glo_Optional.h"

#include <string>

namespace odb
{
class Database_t;

// Every track of the database takes the device name (cut before its first "(" and trimmed)
// and the part number, each known or unknown as given, through trk_update.
void AddDeviceInfoToTracksInDb(Database_t& database,
                               const glo::Optional_t<std::wstring>& deviceName,
                               const glo::Optional_t<std::wstring>& partNumber);
} // namespace odb
