/*
 * Reads a navigation aid from the engine during construction: the point's local field gives a
 * reference, the reference gives the record, and the record is walked light by light and sector by
 * sector into mLights. The engine keeps its place in the record it is handed, so the walks run on
 * copies and leave mNavaid and the stored lights as first read. The work area is borrowed from the
 * map, which must still be there when InitLights is called again.
 */
#include "MPL/map/mpl_Navaid.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <utility>

namespace mpl
{
namespace
{
// The point's local field that holds its navaid.
constexpr unsigned gcNavaidField = 2;

// A fresh light walk over the navaid's lights: the record's count, first position and bound,
// nothing read yet.
MDB_lcl_navaid_type NavaidLightWalk(const MDB_lcl_navaid_type& navaid)
{
    MDB_lcl_navaid_type walk{};
    walk.light_count = navaid.light_count;
    walk.first_light = navaid.first_light;
    walk.next_light = navaid.first_light;
    walk.end = navaid.end;
    return walk;
}

// Copies the whole light and rewinds the copy to its first sector, so it does not matter how far
// the given light was already read.
MDB_lcl_navaid_light_type NavaidSectorWalk(const MDB_lcl_navaid_light_type& light)
{
    MDB_lcl_navaid_light_type walk = light;
    walk.next_sector = light.first_sector;
    walk.sectors_read = 0;
    return walk;
}
} // namespace

Navaid_t::Navaid_t(const Map_t& map, const Point_t& point)
    : mWorkArea(&map.WorkArea()),
      mReference(static_cast<std::uint32_t>(point.main.lcl.field[gcNavaidField]))
{
    const int status =
        MDB_get_lcl_navaid(mWorkArea, static_cast<std::int32_t>(mReference), &mNavaid);
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t("MPL_Navaid", 33, status, L"");
    mBuoyColor = mNavaid.colour;
    // Throws if a counted light or sector cannot be read, so the colour below is taken from a
    // complete list.
    InitLights();
    // The colour of the first light's first sector, read with the lights when they hold one.
    if (!mLights.empty() && !mLights.front().sectors.empty())
    {
        mLightColor = mLights.front().sectors.front().colour;
        return;
    }
    // The engine clears its output records first: no light or no sector gives colour 0.
    MDB_lcl_navaid_type lights = NavaidLightWalk(mNavaid);
    MDB_lcl_navaid_light_type light{};
    MDB_lcl_navaid_light_sector_type sector{};
    // Unlike in InitLights, a failed read here is no error: mLightColor keeps its initial 0.
    if (MDB_get_nxt_lcl_navaid_light(mWorkArea, &lights, &light) == MDB_STATUS_SUCCESS)
    {
        MDB_lcl_navaid_light_type sectors = NavaidSectorWalk(light);
        if (MDB_get_nxt_lcl_navaid_light_sector(mWorkArea, &sectors, &sector) == MDB_STATUS_SUCCESS)
            mLightColor = sector.colour;
    }
}

// Fills mLights only; mLightColor stays as the constructor set it.
void Navaid_t::InitLights()
{
    mLights.clear();
    mLights.reserve(mNavaid.light_count);
    // One walk serves the whole loop, as each read continues where the last one stopped.
    MDB_lcl_navaid_type lights = NavaidLightWalk(mNavaid);
    for (std::uint8_t index = 0; index < mNavaid.light_count; ++index)
    {
        Light_t light;
        int status = MDB_get_nxt_lcl_navaid_light(mWorkArea, &lights, &light.light);
        if (status != MDB_STATUS_SUCCESS)
            throw MdbException_t("MPL_Navaid", 143, status, L"");
        MDB_lcl_navaid_light_type sectors = NavaidSectorWalk(light.light);
        light.sectors.reserve(light.light.sector_count);
        for (std::uint8_t count = 0; count < light.light.sector_count; ++count)
        {
            MDB_lcl_navaid_light_sector_type sector{};
            status = MDB_get_nxt_lcl_navaid_light_sector(mWorkArea, &sectors, &sector);
            if (status != MDB_STATUS_SUCCESS)
                throw MdbException_t("MPL_Navaid", 164, status, L"");
            light.sectors.push_back(sector);
        }
        // Added only when its sectors are complete: with three lights and a failure in the second
        // one's sectors, mLights holds just the first.
        mLights.push_back(std::move(light));
    }
}

bool Navaid_t::LessThan(const Navaid_t& other) const
{
    // Compared unsigned, so a reference with its top bit set, negative to the engine, sorts after
    // those without it.
    if (mReference != other.mReference)
        return mReference < other.mReference;
    return mLightColor < other.mLightColor;
}
} // namespace mpl
