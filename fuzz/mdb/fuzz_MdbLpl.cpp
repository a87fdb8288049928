// Reads arbitrary bytes as the extended point section of a writer-made tile whose
// subdivision holds road lines, their NET roads and street labels, so that type-10 records
// among them are LPL groups along those roads. Every point is walked and read by its id with
// the tests' stand-ins for the address and position readers (a second range stream on the
// first road for inputs of odd length; the point-information flags enable every field after
// the phone for lengths of 2 or 3 modulo 4), and every group point's point information (house
// number, street, phone) and brand id is read. Nothing may crash, read outside its input, hang
// or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/tile/mdb_Lpl.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LplStandIns.h"
#include "mapwriter/mdbw_LplRoads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
constexpr std::size_t gcFuzzLplMaxInput = 1u << 16;
constexpr int gcFuzzLplMaxPoints = 2000;
constexpr std::uint32_t gcFuzzLplMaxNumber = 600;

void FuzzLplRead(MDB_work_area_tag_type* wa, const MDB_upnt_type& point)
{
    if (!mdb_is_lpl_pnt(&point))
        return;
    MDB_upinfo_tag_type info;
    for (const std::uint32_t options : {0u, 0x800004u, 0x200000u})
        (void)MDB_get_pinfo_with_opts(wa, &info, &point, options);
    std::uint32_t brand = 0;
    (void)MDB_get_brand_id(wa, &point, &brand);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbLpl, data, size)
{
    if (size > gcFuzzLplMaxInput)
        return 0;
    const mdbw::Bytes_t points(data, data + size);
    // Inputs whose length is 2 or 3 modulo 4 have every field after the phone enabled.
    const std::uint32_t flags = size % 4 >= 2 ? 0x07C02000u | 3u << 14 | 1u << 8 : 3u << 14;
    const mdbw::LplRoadTile_t road =
        mdbw::LplRoadTile([&](const mdbw::LplRoadLabels_t&) { return points; }, flags);
    mdbt::LplStandIns_t stand_ins;
    mdbt::LplStandIns_t::NextLinks()[road.links[0]] = road.links[1];
    if (size % 2)
        mdbt::LplStandIns_t::SecondLink() = road.links[0];
    mdbt::OpenedTile_t tile(road.tile, false, "12345678", 64);
    if (tile.Open() != 0)
        return 0;
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0);
    int status = MDB_get_1st_pnt(wa, &p, nullptr);
    for (int n = 0; status == 0 && n < gcFuzzLplMaxPoints; ++n)
    {
        FuzzLplRead(wa, p);
        status = MDB_get_nxt_pnt(wa, &p, nullptr);
    }
    // By id, forwards and then once more from a later record backwards.
    for (std::uint32_t number = 1; number <= gcFuzzLplMaxNumber; ++number)
    {
        MDB_init_pnt(&p, 0x28000 | number);
        if (MDB_get_pnt(wa, &p, nullptr) == 0)
            FuzzLplRead(wa, p);
    }
    for (const std::uint32_t number : {7u, 3u, 1u})
    {
        MDB_init_pnt(&p, 0x28000 | number);
        if (MDB_get_pnt(wa, &p, nullptr) == 0)
            FuzzLplRead(wa, p);
    }
    return 0;
}
