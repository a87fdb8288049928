#pragma once
// Sonar recordings as tracks of a database: a sonar track has the track type 1 and the full
// path of its recording as its sonar file name.

#include "ODB/odb_TrackId.h"

#include <map>
#include <string>
#include <utility>

namespace odb
{
class Database_t;
}

namespace snr
{
// Track key to (source path, target path).
using SonarTransferList_t = std::map<odb::TrackId_t, std::pair<std::wstring, std::wstring>>;

// Erases every sonar track; the recordings are not touched.
void RemoveSonarTracks(odb::Database_t& database);
} // namespace snr
