// The track conversion's driver: the set-up of the buffer, the scan for the start of a matched
// section, the off-road runs between sections and the finished route at the buffer's start.

#include "UNT/MDB/mdb_TrkRoute.h"

#include "UNT/MDB/mdb_Math.h"
#include "UNT/MDB/mdb_RteCalc.h"
#include "UNT/MDB/mdb_TrkWorkArea.h"

#include <cstring>

namespace
{

// The low 31 bits of count_and_scale are the number of points; the top bit is not part of it.
constexpr std::uint32_t kTrkCountMask = 0x7FFFFFFF;
// The internal "nothing found" status.
constexpr std::uint32_t kTrkNothing = 3;
// Bits of a latitude that the caller may set as marks.
constexpr std::int32_t kTrkMarkStart = 8;

std::uint8_t* TrkAlign(std::uint8_t* p)
{
    // Rounds up to a multiple of eight. An address ending in 13 moves by 3 to 16, and the outer
    // remainder keeps an aligned address where it is.
    return p + (8 - reinterpret_cast<std::uintptr_t>(p) % 8) % 8;
}

// Equal but for the low eight bits of each coordinate.
bool TrkSamePosition(const scposn_type& a, const scposn_type& b)
{
    // The low bits can carry marks, so they must not count as movement. Latitudes 0x1200 and
    // 0x12FF are the same here, while 0x12FF and 0x1300 differ.
    return ((a.lat ^ b.lat) & ~0xFF) == 0 && ((a.lon ^ b.lon) & ~0xFF) == 0;
}

// The state of one conversion kept in the caller's frame.
struct TrkConversion
{
    MDB_rte_srch_wa_type* req;
    trk_wa_t* wa;
    const scposn_type* points;
    std::uint32_t count;
    // The percentage that stands for the whole track: 100, or 25 when the caller asks for a
    // quarter scale.
    std::uint32_t scale;
    std::uint32_t status;
    // The pending off-road run.
    std::uint32_t run_first, run_last;
};

// The progress callback's answer as the new status (the status kept without a callback).
void TrkProgress(TrkConversion& c, std::uint32_t index)
{
    if (c.req->progress_cb == nullptr)
        return;
    // The product is taken in 64 bits because a large index times 100 can pass 32 bits. Point 50
    // of 200 gives 25 percent, or 6 on the quarter scale. The count must not be zero.
    const auto percent = static_cast<std::uint8_t>(std::uint64_t{index} * c.scale / c.count);
    // A callback result of 0 means stop and becomes status 1.
    c.status = c.req->progress_cb(7, nullptr, nullptr, percent, c.req->progress_ctx) == 0 ? 1 : 0;
}

// The scan for a position where a road fits; the points it passes belong to the pending run.
void TrkStartSearch(TrkConversion& c)
{
    // Points equal to their predecessor are skipped. With four distinct points run_last goes 0, 1,
    // 2 and the scan ends at 4, so the last point stays out of the run and the driver adds it
    // itself. A stop from the callback takes effect on the next pass, before run_last moves again.
    std::uint32_t x = 0;
    for (;;)
    {
        ++x;
        while (x < c.count && TrkSamePosition(c.points[x], c.points[x - 1]))
            ++x;
        if (x >= c.count || c.status != 0)
            return;
        c.run_last = x - 1;
        TrkProgress(c, x);
    }
}

} // namespace

MDB_rte_trk_2_arte_opts_type* MDB_trk_2_arte_init_opts(MDB_rte_trk_2_arte_opts_type* options)
{
    if (options != nullptr)
        options->sparse_mode = 0;
    return options;
}

std::uint8_t mdb_cmpt_angle(std::int32_t dlon, std::int32_t dlat, std::int32_t cos_lat)
{
    const auto theta =
        static_cast<std::uint32_t>(mdb_fxd_atan2_s32(mdb_fxd_mul_s32(cos_lat, dlon), dlat));
    // Rounds the angle to 256 steps a turn and subtracts it from a quarter turn, 64. A theta of 0
    // gives 64, 0x40000000 gives 0, and 0xC0000000 wraps to 128.
    return static_cast<std::uint8_t>(64 - (((theta >> 23) + 1) >> 1));
}

std::uint8_t trk_direction(const scposn_type& a, const scposn_type& b)
{
    // A cosine of zero is replaced by 1 so that the longitude difference does not get a zero
    // factor.
    std::int32_t c = mdb_fxd_cos_s32(a.lat);
    if (c == 0)
        c = 1;
    // Unsigned subtraction wraps where signed would overflow. From longitude 0x7FFFFFF0 to
    // 0x80000010 the difference is 0x20, a short step over the date line.
    return mdb_cmpt_angle(static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lon) -
                                                    static_cast<std::uint32_t>(a.lon)),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lat) -
                                                    static_cast<std::uint32_t>(a.lat)),
                          c);
}

std::uint8_t trk_fold_angle(std::uint8_t a, std::uint8_t b)
{
    // Gives the smaller angle between two directions, 0 to 128, whatever their order: 10 and 250
    // give 16 both ways.
    const auto d = static_cast<std::uint8_t>(a - b);
    return d > 128 ? static_cast<std::uint8_t>(256 - d) : d;
}

std::uint32_t MDB_trk_2_arte_opt(MDB_rte_srch_wa_type* req, const scposn_type* positions,
                                 std::uint32_t count_and_scale,
                                 const MDB_rte_trk_2_arte_opts_type* options)
{
    if (req == nullptr || positions == nullptr || (count_and_scale & kTrkCountMask) == 0 ||
        req->buffer == nullptr)
        return 1;
    auto* base = static_cast<std::uint8_t*>(req->buffer);
    std::uint8_t* const end = base + req->buffer_size;
    // The buffer holds the conversion state, the map work area and the route header, each aligned
    // to eight, and then the nodes up to its end.
    std::uint8_t* at = TrkAlign(base);
    auto* wa = reinterpret_cast<trk_wa_t*>(at);
    at = TrkAlign(at + sizeof(trk_wa_t));
    auto* map_area = reinterpret_cast<MDB_work_area_tag_type*>(at);
    at = TrkAlign(at + sizeof(MDB_work_area_tag_type));
    // Nothing is written before this test, so a buffer that is too small comes back unchanged with
    // status 2.
    if (at > end || static_cast<std::size_t>(end - at) < gcMdbRteHdrSize)
        return 2;
    std::memset(wa, 0, sizeof(trk_wa_t));
    wa->search_wa = req;
    wa->sparse_mode = options != nullptr ? options->sparse_mode : 0;
    MDB_create_work_area(map_area);
    MDB_init_work_area(map_area);
    wa->map_area = map_area;
    wa->route = reinterpret_cast<MDB_rte_type*>(at);
    std::memset(wa->route, 0, gcMdbRteHdrSize);
    wa->route_end = at + gcMdbRteHdrSize;
    wa->route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(wa->route_end);
    wa->free_bytes = static_cast<std::uint32_t>(end - wa->route_end);

    TrkConversion c{req,
                    wa,
                    positions,
                    count_and_scale & kTrkCountMask,
                    (count_and_scale & gcTrkProgressQuarter) != 0 ? 25u : 100u,
                    0,
                    0,
                    0};
    // A marked first point is not added as an off-road node; the mark is passed on in kept_off
    // instead.
    const bool marked_start = (positions[0].lat & kTrkMarkStart) != 0;
    wa->kept_off = marked_start ? 1 : 0;
    wa->kept_cnt = -1;
    wa->kept_pnt = -1;
    wa->kept_rte_cnt = 0xFFFFFFFF;
    wa->kept_line.line_id = 0xFFFFFFFF;
    if (!marked_start)
        (void)trk_add_off_road_node(wa, positions[0]);
    TrkStartSearch(c);
    if (c.status == kTrkNothing)
        c.status = 0;

    if (c.run_first < c.run_last)
        save_off_road_segments(wa, positions, c.run_first, c.run_last);
    (void)MDB_close(map_area);
    // The map area is released before the status is looked at, so a stopped conversion gives it
    // back too.
    MDB_destroy_work_area(map_area);
    if (c.status != 0)
        return c.status;
    (void)trk_add_off_road_node(wa, positions[c.count - 1]);
    const std::uint32_t nodes = wa->route->node_count;
    // The size is taken now because the move below writes over the start of the buffer, where wa
    // itself lies. After it wa must not be read.
    const std::size_t bytes = gcMdbRteHdrSize + std::size_t{nodes} * gcMdbRteNodeSize;
    auto* route = reinterpret_cast<MDB_rte_type*>(TrkAlign(base));
    // Source and target can overlap, which memmove allows and memcpy does not.
    std::memmove(static_cast<void*>(route), wa->route, bytes);
    // The moved header still points at the old place of the nodes, so the pointer is set again.
    // The route lives in the caller's buffer and is valid only as long as that is.
    route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(reinterpret_cast<std::uint8_t*>(route) +
                                                           gcMdbRteHdrSize);
    req->route = route;
    req->route_size = static_cast<std::uint32_t>(bytes);
    return 0;
}
