#include "UNT/MDB/core/mdb_SearchWindow.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Math.h"

#include <cstdlib>

namespace
{
std::uint32_t WindowSpan(std::int32_t from, std::int32_t to)
{
    return static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from);
}

bool WindowLevelUsable(const MDB_tre_block_type& tre, unsigned level)
{
    return tre.level_subdiv_count[level] > 0 && (tre.inherited_levels >> level & 1u) == 0;
}

bool WindowUsableFrom(const MDB_tre_block_type& tre, unsigned from, unsigned to)
{
    for (unsigned level = from; level <= to && level < gcMdbLevelCount; ++level)
        if ((tre.inherited_levels >> level & 1u) == 0)
            return true;
    return false;
}

MDB_q31_type WindowCosine(std::int32_t lat)
{
    const MDB_q31_type cosine = mdb_fxd_cos_s32(lat);
    return cosine == 0 ? 1 : cosine;
}

std::uint32_t WindowAbs(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}
} // namespace

std::uint8_t MDB_set_rsltn(MDB_work_area_tag_type* wa, std::uint8_t bits, std::int16_t step)
{
    const MDB_tre_block_type& tre = wa->tre;
    unsigned level = tre.min_level;
    for (unsigned l = tre.min_level; l < tre.max_level && l < gcMdbLevelCount; ++l)
        if (WindowLevelUsable(tre, l))
        {
            level = l;
            if (tre.level_display_bits[l] <= bits)
                break;
        }
    for (int left = step; left > 0;)
    {
        if (level + 1 >= gcMdbLevelCount || !WindowUsableFrom(tre, level + 1, gcMdbLevelCount - 1))
            break;
        ++level;
        if (WindowLevelUsable(tre, level))
            --left;
    }
    for (int left = -step; left > 0;)
    {
        if (level == 0 || !WindowUsableFrom(tre, 0, level - 1))
            break;
        --level;
        if (WindowLevelUsable(tre, level))
            --left;
    }
    wa->search.rsltn_level = static_cast<std::uint8_t>(level);
    return tre.level_display_bits[level];
}

void MDB_set_srch_bbox(MDB_work_area_tag_type* wa, const scposn_type* centre, std::int32_t radius,
                       std::int32_t inner_radius)
{
    const MDB_q31_type cosine = WindowCosine(centre->lat);
    MDB_calc_srch_bbox(centre, radius, cosine, &wa->search.srch_bbox.outer);
    if (inner_radius > 0)
        MDB_calc_srch_bbox(centre, inner_radius, cosine, &wa->search.srch_bbox.inner);
    else
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
}

int MDB_pnt_in_bbx(const MDB_bbox_type* box, const scposn_type* p, std::uint8_t* inside)
{
    *inside = box->south <= p->lat && p->lat <= box->north &&
              WindowSpan(box->west, p->lon) <= WindowSpan(box->west, box->east);
    return 0;
}

int mdb_rgn_in_bbx(const MDB_bbox_type* a, const MDB_bbox_type* b, std::uint8_t* inside)
{
    *inside = a->north >= b->north && b->south >= a->south &&
              WindowSpan(a->west, b->west) <= WindowSpan(a->west, b->east) &&
              WindowSpan(a->west, b->east) <= WindowSpan(a->west, a->east);
    return 0;
}

int MDB_bbxs_ovrlp(const MDB_bbox_type* a, const MDB_bbox_type* b, std::uint8_t* overlap)
{
    if (b->north < a->south || a->north < b->south)
    {
        *overlap = 0;
        return 0;
    }
    const bool a_wider = WindowSpan(a->west, a->east) >= WindowSpan(b->west, b->east);
    const MDB_bbox_type* wide = a_wider ? a : b;
    const MDB_bbox_type* narrow = a_wider ? b : a;
    const std::uint32_t width = WindowSpan(wide->west, wide->east);
    *overlap = WindowSpan(wide->west, narrow->west) <= width ||
               WindowSpan(wide->west, narrow->east) <= width;
    return 0;
}

int mdb_bbox_in_search_bbox(const MDB_bbox_type* box, const MDB_dbl_bbox_type* window)
{
    std::uint8_t overlap = 0;
    std::uint8_t inside = 0;
    MDB_bbxs_ovrlp(box, &window->outer, &overlap);
    if (!overlap)
        return 0;
    mdb_rgn_in_bbx(&window->inner, box, &inside);
    return !inside;
}

std::uint32_t MDB_max_dst_to_bbx(const scposn_type* p, const MDB_bbox_type* box)
{
    scposn_type corner;
    corner.lon =
        WindowAbs(box->east - p->lon) > WindowAbs(box->west - p->lon) ? box->east : box->west;
    if (p->lat < box->south)
        corner.lat = box->north;
    else if (p->lat > box->north)
        corner.lat = box->south;
    else
        corner.lat = WindowAbs(box->north - p->lat) > WindowAbs(box->south - p->lat) ? box->north
                                                                                     : box->south;
    return MDB_flat_dist(p, &corner);
}

std::uint32_t MDB_min_dst_to_bbx(const scposn_type* p, const MDB_bbox_type* box)
{
    const std::int32_t to_west = static_cast<std::int32_t>(WindowSpan(p->lon, box->west));
    const std::int32_t to_east = static_cast<std::int32_t>(WindowSpan(p->lon, box->east));
    if (box->south <= p->lat && p->lat <= box->north)
    {
        const std::uint32_t nearer =
            WindowAbs(to_west) < WindowAbs(to_east) ? WindowAbs(to_west) : WindowAbs(to_east);
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(nearer) *
                                           static_cast<std::uint32_t>(WindowCosine(p->lat))) >>
                                          31);
    }
    const std::int32_t edge = p->lat > box->north ? box->north : box->south;
    if ((to_west < 0) != (to_east < 0))
        return WindowAbs(static_cast<std::int32_t>(WindowSpan(edge, p->lat)));
    const scposn_type corner = {edge,
                                WindowAbs(to_east) < WindowAbs(to_west) ? box->east : box->west};
    return MDB_flat_dist(p, &corner);
}

std::uint8_t mdb_determine_1way_dir(const scposn_type* a, const scposn_type* b)
{
    constexpr std::uint8_t codes[8] = {8, 9, 2, 3, 4, 5, 6, 7};
    const MDB_q31_type cosine = WindowCosine((a->lat >> 1) + (b->lat >> 1));
    const auto dlon = static_cast<std::int32_t>(WindowSpan(a->lon, b->lon));
    const auto dlat = static_cast<std::int32_t>(WindowSpan(a->lat, b->lat));
    const std::int32_t dx = mdb_fxd_mul_s32(dlon, cosine);
    if (dx == 0 && dlat == 0)
        return 1;
    const std::uint32_t angle =
        static_cast<std::uint32_t>(mdb_fxd_atan2_s32(
            static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(dx)), dlat)) +
        0x10000000u;
    return codes[angle >> 29];
}

std::int32_t MDB_scale_s32(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return 0;
    // 2ab / c without forming 2ab, which overflows for a = b = -2^31.
    const std::int64_t ab = static_cast<std::int64_t>(a) * b;
    const std::int64_t twice = ab / c * 2 + ab % c * 2 / c;
    return static_cast<std::int32_t>((twice + 1) >> 1);
}
