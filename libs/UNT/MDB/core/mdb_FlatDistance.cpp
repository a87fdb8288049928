/*
 * Measures short distances on a flat plane by handing wrapped coordinate differences and a
 * latitude cosine to mdb_seglen.
 */
#include "UNT/MDB/core/mdb_FlatDistance.h"

std::uint32_t MDB_flat_dist(const scposn_type* a, const scposn_type* b)
{
    // Each latitude is halved before the addition, so the sum cannot overflow 32 bits.
    const std::int32_t mean = (a->lat >> 1) + (b->lat >> 1);
    MDB_q31_type cosine = mdb_fxd_cos_s32(mean);
    // Keeps the longitude factor from being zero.
    if (cosine == 0)
        cosine = 1;
    return mdb_flat_seglen(*a, *b, cosine);
}

std::uint32_t mdb_flat_seglen(const scposn_type& a, const scposn_type& b, MDB_q31_type cosine)
{
    const auto dlon = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                static_cast<std::uint32_t>(a.lon));
    const auto dlat = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lat) -
                                                static_cast<std::uint32_t>(a.lat));
    return mdb_seglen(dlon, dlat, cosine);
}
