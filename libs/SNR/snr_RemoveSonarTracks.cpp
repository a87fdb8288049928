#include "ODB/database/odb_Database.h"
#include "SNR/snr_SonarTracks.h"

#include <vector>

namespace snr
{
void RemoveSonarTracks(odb::Database_t& database)
{
    // Keys first: erasing while walking the table would disturb the walk.
    std::vector<odb::TrackId_t> keys;
    for (auto track = database.trk_begin(); track != database.trk_end(); ++track)
        if (track->first.IsSonar())
            keys.push_back(track->first);
    for (const odb::TrackId_t& key : keys)
        database.trk_erase(key);
}
} // namespace snr
