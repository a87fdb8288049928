#pragma once
// The marine navigation aid of a chart point: its record, its lights with their sectors, and
// the two colour codes the map display picks a symbol by (the buoy's, and the first sector's
// of the first light). The engine's codes; the display has its own colour tables.

#include "MPL/core/mpl_Features.h"

#include "UNT/MDB/tile/mdb_LocalFieldsPoints.h"

#include <cstdint>
#include <vector>

namespace mpl
{
class Map_t;

class Navaid_t
{
public:
    struct Light_t
    {
        MDB_lcl_navaid_light_type light{};
        std::vector<MDB_lcl_navaid_light_sector_type> sectors;
    };

    // The point must carry a navaid (Map_t::HasLocalNavaid); an engine failure throws
    // MdbException_t.
    Navaid_t(const Map_t& map, const Point_t& point);

    // Reads the lights and their sectors again; a failure throws MdbException_t and keeps the
    // lights read before it.
    void InitLights();
    std::uint8_t LightColor() const { return mLightColor; }
    std::uint8_t BuoyColor() const { return mBuoyColor; }
    const MDB_lcl_navaid_type& LocalNavaid() const { return mNavaid; }
    const std::vector<Light_t>& GetLights() const { return mLights; }
    // By navaid reference, then by light colour.
    bool LessThan(const Navaid_t& other) const;

private:
    MDB_work_area_tag_type* mWorkArea;
    std::uint32_t mReference;
    MDB_lcl_navaid_type mNavaid{};
    std::uint8_t mBuoyColor = 0;
    std::uint8_t mLightColor = 0;
    std::vector<Light_t> mLights;
};
} // namespace mpl
