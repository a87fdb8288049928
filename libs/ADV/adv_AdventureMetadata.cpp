/*
 * Sets the main track's id; the other fields keep their defaults.
 */
#include "ADV/adv_AdventureMetadata.h"

namespace adv
{
AdventureMetadata_t::AdventureMetadata_t()
    : mMainTrackId(odb::Name_t(), odb::TrackType_t::UserTrack)
{
}
} // namespace adv
