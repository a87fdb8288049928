// Opens arbitrary bytes as a partition-data (SID type 4) entry and queries it: the first 8
// bytes are the position to open at (latitude, longitude, little-endian), the rest is the SID
// file. An opened entry is asked for the partitions of 64 positions and the bounds of 64
// partition pairs, directly and through both sides' row caches. Only statuses and bounds may
// come back: nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/sidefiles/mdb_Ppd.h"

#include "mapwriter/mdbw_TileHost.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace
{
const std::uint8_t* gFuzzPpdData = nullptr;
std::uint32_t gFuzzPpdSize = 0;

int FuzzPpdOpen(MDB_sid_hndl_type, MDB_file_hndl_type* file)
{
    *file = mdbw::OpenMemoryFile(gFuzzPpdData, gFuzzPpdSize, 64);
    return 0;
}

int FuzzPpdClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    return mdb_fclose(&work_area->sid_file);
}

// One entry, handle 1.
int FuzzPpdFirst(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    if (kind != MDB_PPD_SID_TYPE)
        return 3;
    *sid = 1;
    return 0;
}

int FuzzPpdNext(std::uint8_t, MDB_sid_hndl_type*)
{
    return 3;
}

std::int32_t FuzzPpdLe32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                     std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
}

// A small generator so that the queries spread over the entry's partitions.
std::uint32_t FuzzPpdNextRandom(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state;
}
} // namespace

KELVANE_FUZZ_TARGET(PpdData, data, size)
{
    if (size < 8)
        return 0;
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.sid_open = FuzzPpdOpen;
    hooks.sid_close = FuzzPpdClose;
    hooks.sid_iterate_first = FuzzPpdFirst;
    hooks.sid_iterate_next = FuzzPpdNext;
    MDB_set_host_hooks(&hooks);
    gFuzzPpdData = data + 8;
    gFuzzPpdSize = static_cast<std::uint32_t>(size - 8);

    constexpr std::uint32_t kRuns = 4, kRunLen = 64;
    std::array<std::array<std::uint32_t, kRunLen>, 2 * kRuns> bounds{};
    std::array<std::array<MDB_ppd_row_entry_type, kRuns>, 2> entries{};
    for (std::uint32_t side = 0; side < 2; ++side)
        for (std::uint32_t i = 0; i < kRuns; ++i)
            entries[side][i].bounds = bounds[side * kRuns + i].data();
    MDB_ppd_wa_type wa;
    MDB_init_ppd_wa(&wa);
    wa.row_cap = kRuns;
    wa.row_len = kRunLen;
    wa.rows[0].entries = entries[0].data();
    wa.rows[1].entries = entries[1].data();
    const scposn_type at{FuzzPpdLe32(data), FuzzPpdLe32(data + 4)};
    if (MDB_open_ppd_wa(&wa, &at) == 0)
    {
        std::uint32_t state = static_cast<std::uint32_t>(size);
        const MDB_bbox_type& box = wa.hdr.box;
        const std::uint32_t parts = wa.hdr.part_cnt;
        wa.goal_part = FuzzPpdNextRandom(state) % parts;
        wa.start_part = FuzzPpdNextRandom(state) % parts;
        MDB_ppd_stats_type stats{};
        for (std::uint32_t i = 0; i < 64; ++i)
        {
            // In unsigned arithmetic: a box read from the file may span more than half the
            // circle, or none.
            const std::uint32_t height =
                static_cast<std::uint32_t>(box.north) - static_cast<std::uint32_t>(box.south) + 1;
            const std::uint32_t width =
                static_cast<std::uint32_t>(box.east) - static_cast<std::uint32_t>(box.west) + 1;
            const scposn_type p{
                static_cast<std::int32_t>(static_cast<std::uint32_t>(box.south) +
                                          (height ? FuzzPpdNextRandom(state) % height : 0)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(box.west) +
                                          (width ? FuzzPpdNextRandom(state) % width : 0))};
            (void)MDB_ppd_find_partition(&wa, &p);
            (void)MDB_ppd_heuristic(&p, static_cast<std::uint8_t>(i & 1), &wa, &stats);
            (void)MDB_ppd_heuristic_wo_cache(FuzzPpdNextRandom(state) % parts,
                                             FuzzPpdNextRandom(state) % parts, &wa);
        }
    }
    MDB_close_ppd_wa(&wa);
    return 0;
}
