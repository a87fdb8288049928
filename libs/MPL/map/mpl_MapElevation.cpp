// The elevation model of a map and its elevation features.
#include "MPL/map/mpl_MapElevation.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"
#include "MPL/map/mpl_SearchCriteria.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include <algorithm>

namespace mpl
{
namespace
{
// Elevations below this are the engine's no-value codes.
constexpr std::int32_t gcElevationLowestValue = -2147483646;
// Elevations are fixed point with 8 fraction bits: a raw 2560 is 10.0 metres.
constexpr double gcElevationQ8 = 1.0 / 256;
// Metres in a foot with 16 fraction bits: 0.3048 * 65536 is about 19975.
constexpr std::int32_t gcElevationFootQ16 = 19975;
// Elevation points.
constexpr std::uint16_t gcElevationPointType = 99;

// A level counts only if it has subdivisions and its bit in inherited_levels is clear. With
// inherited_levels equal to 4, level 2 is left out.
bool ElevationLevelVisible(const MDB_tre_block_type& tre, unsigned level)
{
    return tre.level_subdiv_count[level] != 0 && !(tre.inherited_levels >> level & 1u);
}
} // namespace

glo::Optional_t<double> DemElevationMeters(std::int32_t elevation)
{
    if (elevation < gcElevationLowestValue)
        return {};
    return elevation * gcElevationQ8;
}

// Converts a whole limit to 1/256 metre. For feet, the product has 16 fraction bits; shifting by 7
// leaves 9, and the last one serves for rounding. 100 feet give 1997500, then 15605, then 15606 >>
// 1 = 7803, which is about 30.48 metres.
std::int32_t DemLimitToQ8(std::int32_t value, bool metres)
{
    if (metres)
        return value * 256;
    const std::int32_t scaled = value * gcElevationFootQ16;
    return ((scaled >> 7) + (scaled < 0 ? -1 : 1)) >> 1;
}

bool Map_t::HaveDemData() const
{
    return mOpen && MDB_fopen_chk(WorkArea().dem_wa.dem_file) == 1;
}

int Map_t::InitializeDem(std::uint8_t resolution) const
{
    if (!HaveDemData())
        return 0;
    MDB_work_area_tag_type& wa = WorkArea();
    const MDB_tre_block_type& tre = wa.tre;
    // Stays at the lowest level of the map unless some level has exactly the wanted resolution.
    std::uint8_t level = tre.min_level;
    for (unsigned l = tre.min_level; l <= tre.max_level && l < gcMdbLevelCount; ++l)
        if (tre.level_display_bits[l] == resolution)
        {
            level = static_cast<std::uint8_t>(l);
            break;
        }
    std::uint32_t size = MDB_dem_get_min_mem_size(&wa, level);
    if (size == 0)
    {
        // The chosen level needs no memory, so there is nothing to read there; level 0 is tried
        // before giving up.
        level = 0;
        size = MDB_dem_get_min_mem_size(&wa, level);
    }
    if (size == 0)
    {
        // Nothing to read at either level: forget any level prepared before, so that the
        // elevations read as absent.
        MDB_dem_clr_read(&wa);
        return 0;
    }
    // The buffer only grows, so going back to a smaller level needs no new allocation.
    if (mDemBuffer.size() < size)
        mDemBuffer.resize(size);
    // Already prepared on this buffer at that level: preparing again would only drop the
    // reader's cached tile and lines.
    const MDB_dem_wa_type& reader = wa.dem_wa;
    // The address comparison matters as well as the level: if the resize moved the buffer, the
    // reader still points at the old memory and has to be prepared again.
    if (reader.level == level && reader.layer_type == 0 &&
        static_cast<const void*>(reader.decoder) == mDemBuffer.data())
        return 0;
    std::uint32_t used = 0;
    const int status = MDB_dem_init_read(&wa, level, mDemBuffer.data(),
                                         static_cast<std::uint32_t>(mDemBuffer.size()), &used);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, Id(), "MDB_dem_init_read");
    return 0;
}

// Prepares the reader for the map's current resolution on each call, which costs little when the
// level is unchanged. No elevation data, a failed read and a no-value code all give an unknown
// result.
glo::Optional_t<double> Map_t::GetDemElevation(const geo::Position_t& position) const
{
    if (!HaveDemData())
        return {};
    InitializeDem(Resolution());
    scposn_type at{};
    at.cvt(position);
    std::int32_t elevation = 0;
    if (MDB_dem_get_pnt(&WorkArea(), &at, 1, &elevation) != MDB_STATUS_SUCCESS)
        return {};
    return DemElevationMeters(elevation);
}

// The limits are in 1/256 metre, not whole metres. Without reset, known limits are widened, so
// calls on several maps can gather one common range; if either limit is unknown, both are
// replaced.
void Map_t::GetDemElevationRange(glo::Optional_t<int>& low, glo::Optional_t<int>& high,
                                 bool reset) const
{
    if (reset)
    {
        low.MakeUnknown();
        high.MakeUnknown();
    }
    if (!HaveDemData())
        return;
    const MDB_work_area_tag_type& wa = WorkArea();
    bool found = false;
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
    for (unsigned l = wa.tre.min_level; l <= wa.tre.max_level && l < gcMdbDemNoLevel; ++l)
    {
        const MDB_dem_layer_info_t& layer = wa.dem_wa.layers[0][l];
        // A level with both limits zero is skipped, as it would otherwise pull the range to zero.
        if (layer.rec_size == 0 || (layer.highest == 0 && layer.lowest == 0))
            continue;
        // 16-bit arithmetic, as the level limits are stored.
        const auto margin = static_cast<std::int16_t>(layer.near_value);
        const auto levelLow = static_cast<std::int16_t>(layer.lowest - margin);
        const auto levelHigh = static_cast<std::int16_t>(layer.highest + margin);
        // The first usable level sets the range, because the initial zeros are not real limits.
        // Levels of 100 to 300 and 80 to 250, margins included, give 80 to 300.
        lowest = found ? std::min(lowest, levelLow) : levelLow;
        highest = found ? std::max(highest, levelHigh) : levelHigh;
        found = true;
    }
    if (!found)
        return;
    const bool metres = wa.dem_wa.feet == 0;
    // Conversion comes after the levels are merged, since the feet setting holds for the whole
    // reader and not for one level.
    const int newLow = DemLimitToQ8(lowest, metres);
    const int newHigh = DemLimitToQ8(highest, metres);
    if (low.IsKnown() && high.IsKnown())
    {
        low = std::min(low.Value(), newLow);
        high = std::max(high.Value(), newHigh);
        return;
    }
    low = newLow;
    high = newHigh;
}

bool Map_t::HaveElevationData() const
{
    AssertOpen(__LINE__);
    SearchCriteria_t criteria(*this);
    criteria.LineTypes(AllContourLineFilter());
    criteria.PointTypes(Filter_t(gcElevationPointType, gcElevationPointType, Filter_t::Inclusive));
    const MDB_tre_block_type& tre = WorkArea().tre;
    for (unsigned l = tre.min_level; l <= tre.max_level && l < gcMdbLevelCount; ++l)
    {
        if (!ElevationLevelVisible(tre, l))
            continue;
        // Each visible level is tested at its own resolution, and the first one with line or point
        // data ends the loop.
        criteria.Resolution(tre.level_display_bits[l]);
        if (HaveLineData() || HavePointData())
            return true;
    }
    return false;
}
} // namespace mpl
