/*
 * Measures how far along a road link, or along a chain of links, the point nearest to a position
 * lies. The link measure walks the link's lines segment by segment in flat units and, at the most
 * detailed level, rescales the result to the length in the link's header. The chain measure
 * selects that level, finds the nearest line, uses the link measure for the nearest point and for
 * set start and end positions, then adds up link lengths in chain order until the nearest link
 * takes the point. The caller's level is put back before it returns.
 */
#include "UNT/MDB/search/mdb_NetDistance.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

namespace
{
constexpr std::uint8_t gcNetDistanceFinestBits = 24;
constexpr std::uint32_t gcNetDistanceLinkMask = 0x3FFFFF;
constexpr std::int32_t gcNetDistanceNoLat = static_cast<std::int32_t>(0xBFFFFFFF);

// Whether the work area's level is its most detailed one.
bool NetDistanceAtFinest(MDB_work_area_tag_type* wa)
{
    // The finest level is found by selecting it and reading back what the work area then holds, so
    // the caller's level is kept first and restored whatever the outcome.
    const std::uint8_t level = wa->search.rsltn_level;
    (void)MDB_set_rsltn(wa, gcNetDistanceFinestBits, 0);
    const bool finest = wa->search.rsltn_level == level;
    wa->search.rsltn_level = level;
    return finest;
}

// A link's length from its header.
int NetDistanceLength(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint32_t* length)
{
    MDB_ulnk_hdr_type header{};
    header.link_id = link_id;
    const int status = MDB_get_lnk_hdr(wa, &header, 0);
    *length = header.road_length;
    return status;
}
} // namespace

// The outputs are written only after the lines have been read without error; on any other status
// they keep the caller's values. line is a buffer that each read refills.
int mdb_get_distances(MDB_work_area_tag_type* wa, std::uint32_t link_id,
                      const scposn_type* position, MDB_uline_type* line, std::uint32_t point_cap,
                      std::uint32_t* to_nearest, std::uint32_t* length)
{
    if (!wa || !position || !line || !to_nearest || !length)
        return MDB_STATUS_FAILURE;
    if (link_id == 0xFFFFFFFF)
        return MDB_STATUS_NOTHING;
    const MDB_q31_type cosine = mdb_nrst_cosine(position->lat);
    MDB_ulnk_hdr_type header{};
    header.link_id = link_id;
    int status = MDB_get_lnk_hdr(wa, &header, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (header.line_count == 0)
        return MDB_STATUS_NOTHING;
    const auto cap = static_cast<std::uint16_t>(point_cap & 0x7FFF);
    std::uint32_t best = gcMdbNoDistance, along = 0, running = 0;
    // running carries on from one line to the next, so distances count from the start of the link,
    // not of the line.
    for (status = MDB_get_lnk_1st_line(wa, &header, line, cap); status == MDB_STATUS_SUCCESS;
         status = MDB_get_lnk_next_line(wa, &header, line, cap))
    {
        const scposn_type* p = line->ual.points.items;
        for (std::uint32_t i = 0; i + 1 < line->ual.points.count; ++i)
        {
            scposn_type nearest{};
            const std::uint32_t d =
                mdb_nearest_segpnt(&p[i], &p[i + 1], position, &nearest, cosine);
            // Strictly less, so of equally near points the first along the link wins. running does
            // not include this segment yet: with segments of 50 and 80 and the nearest point 20
            // into the second, along is 50 + 20 = 70.
            if (d < best)
            {
                best = d;
                along = running + mdb_flat_seglen(p[i], nearest, cosine);
            }
            running += mdb_flat_seglen(p[i], p[i + 1], cosine);
        }
    }
    // The walk ends normally with the nothing status; anything else is a reader's error and is
    // passed on.
    if (status != MDB_STATUS_NOTHING)
        return status;
    if (best == gcMdbNoDistance)
        return MDB_STATUS_NOTHING;
    *to_nearest = along;
    *length = running;
    if (NetDistanceAtFinest(wa))
    {
        *length = header.road_length;
        // For example, 30 of a flat 120 on a link of header length 400 gives a quarter, so 100. A
        // flat length of zero would divide by zero and keeps the flat value.
        if (running != 0)
        {
            // Both below 2^31: the fraction along the flat length scales the link's length.
            const MDB_q31_type fraction = along >= running
                                              ? 0x7FFFFFFF
                                              : mdb_fxd_div_s32(static_cast<std::int32_t>(along),
                                                                static_cast<std::int32_t>(running));
            *to_nearest = static_cast<std::uint32_t>(mdb_fxd_mul_s32(
                static_cast<std::int32_t>(header.road_length & 0x7FFFFFFF), fraction));
        }
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_dist_along_net(MDB_work_area_tag_type* wa, const scposn_type* position,
                           MDB_uline_type* line, std::uint16_t rsltn,
                           const MDB_lnk_dscrptr_type* descriptor, MDB_nrst_nlinfo_type* result)
{
    if (!wa || !position || !line || !descriptor || !result)
        return MDB_STATUS_FAILURE;
    result->dist_along = 0;
    if (descriptor->kind == 1 || !descriptor->chain || descriptor->link_count == 0)
        return MDB_STATUS_NOTHING;
    // From here on each return has to go through finish, or the caller would be left at the finest
    // level. At that level mdb_get_distances answers in header length units, the same units as the
    // whole link lengths summed below.
    const std::uint8_t level = wa->search.rsltn_level;
    (void)MDB_set_rsltn(wa, gcNetDistanceFinestBits, 0);
    const auto finish = [wa, level](int status)
    {
        wa->search.rsltn_level = level;
        return status;
    };

    MDB_nrst_linfo_type nearest{};
    int status = MDB_get_nrst_net_line(wa, position, line, rsltn, &nearest, descriptor);
    if (status != MDB_STATUS_SUCCESS)
        return finish(status);
    // Stored before the distance is known, so a later failure still returns the nearest point,
    // with a dist_along that is not final.
    result->nrst_posn = nearest.nrst_posn;
    result->dist = nearest.dist;
    result->type = nearest.type;
    std::uint32_t d = 0, length = 0;
    const std::uint32_t nearestLink = nearest.lnk_id;
    if (nearestLink != 0xFFFFFFFF &&
        (status = mdb_get_distances(wa, nearestLink, position, line, rsltn, &d, &length)) !=
            MDB_STATUS_SUCCESS)
        return finish(status);

    const std::uint16_t n = descriptor->link_count;
    // The chain's start and end offsets along its first and last link, in each link's own
    // direction.
    const auto offset =
        [&](const scposn_type& at, std::uint32_t entry, bool start, std::uint32_t* out)
    {
        // The low 22 bits are the link id and bit 22 marks travel against the link's own
        // direction: 0x400005 is link 5 reversed.
        const std::uint32_t link = entry & gcNetDistanceLinkMask;
        const bool forward = (entry >> 22 & 1) == 0;
        std::uint32_t whole = 0;
        int s = NetDistanceLength(wa, link, &whole);
        if (s != MDB_STATUS_SUCCESS)
            return s;
        // An unset position means the link's natural end. A chain enters a reversed link at whole
        // and leaves it at 0, the opposite of a forward one.
        if (at.lat == gcNetDistanceNoLat)
        {
            *out = forward == start ? 0 : whole;
            return static_cast<int>(MDB_STATUS_SUCCESS);
        }
        std::uint32_t ignored = 0;
        return mdb_get_distances(wa, link, &at, line, rsltn, out, &ignored);
    };
    std::uint32_t s = 0, e = 0;
    if ((status = offset(descriptor->start, descriptor->chain[0], true, &s)) != 0 ||
        (status = offset(descriptor->end, descriptor->chain[n - 1], false, &e)) != 0)
        return finish(status);

    // sum is the travelled length before link i. With a forward first link of 100 and s = 40, then
    // a reversed link of 200 with the point at 50, the result is 60 + (200 - 50) = 210.
    std::uint32_t sum = 0;
    for (std::uint16_t i = 0; i < n; ++i)
    {
        const std::uint32_t link = descriptor->chain[i] & gcNetDistanceLinkMask;
        const bool forward = (descriptor->chain[i] >> 22 & 1) == 0;
        std::uint32_t whole = 0;
        status = NetDistanceLength(wa, link, &whole);
        const bool first = i == 0;
        const bool last = i + 1 == n && n > 1;
        if (status == MDB_STATUS_SUCCESS && link == nearestLink)
        {
            // Clamped so that whole - dd cannot wrap below zero.
            const std::uint32_t dd = d > whole ? whole : d;
            // On the first link the point counts only at or past the start in the direction of
            // travel. Otherwise the loop goes on, and the same link can still match later in the
            // chain.
            if (first && forward && dd >= s)
                return finish((result->dist_along = sum + dd - s, MDB_STATUS_SUCCESS));
            if (first && !forward && dd <= s)
                return finish((result->dist_along = sum + s - dd, MDB_STATUS_SUCCESS));
            if (!first && !last)
                return finish(
                    (result->dist_along = sum + (forward ? dd : whole - dd), MDB_STATUS_SUCCESS));
            if (last && forward && dd <= e)
                return finish((result->dist_along = sum + dd, MDB_STATUS_SUCCESS));
            if (last && !forward && dd >= e)
                return finish((result->dist_along = sum + whole - dd, MDB_STATUS_SUCCESS));
        }
        if (first)
            sum += forward ? whole - (s > whole ? whole : s) : s;
        else if (last)
            sum += forward ? e : whole - (e > whole ? whole : e);
        else
            sum += whole;
        if (status != MDB_STATUS_SUCCESS)
        {
            result->dist_along = sum;
            return finish(status);
        }
    }
    // No link took the point, as when the nearest link id is all ones: the result is the sum over
    // the chain.
    result->dist_along = sum;
    return finish(MDB_STATUS_SUCCESS);
}
