/*
 * Finds the guidance attributes and road signs on the stretch of a link between two nodes. The
 * nodes are turned into segment-point indices, which are put in ascending order for reading, and
 * the attributes are swapped back to the caller's direction of travel. get_guidance_seg is the
 * short form that loads the link header first.
 */
#include "UNT/MDB/guidance/mdb_RteGuidanceSeg.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <utility>

int is_guidance_seg(MDB_work_area_tag_type* map, MDB_ulnk_hdr_type* h, std::uint32_t node_a,
                    std::uint32_t node_b, std::uint8_t mask, std::uint8_t* has_sign,
                    std::uint16_t* idx_a, std::uint16_t* idx_b, std::uint8_t* attr_start,
                    std::uint8_t* attr_end)
{
    *has_sign = 0;
    *idx_a = *idx_b = 0xFFFF;
    *attr_start = *attr_end = 0;
    std::uint32_t position = 0;
    std::uint8_t size = 0, sign = 0;
    int status = MDB_get_seg_guidance_offset(map, h, &position, &size, &sign);
    // A link with neither attributes nor signs succeeds here with the indices still 0xFFFF, so
    // callers cannot count on valid indices after success.
    if (status != MDB_STATUS_SUCCESS || (size == 0 && sign == 0))
        return status;
    std::uint16_t ordinal = 0;
    if ((status = MDB_get_node_segpoint_idx(map, node_a, h, idx_a, &ordinal)) !=
            MDB_STATUS_SUCCESS ||
        (status = MDB_get_node_segpoint_idx(map, node_b, h, idx_b, &ordinal)) != MDB_STATUS_SUCCESS)
        return status;
    std::uint16_t lo = *idx_a, hi = *idx_b;
    const bool swapped = lo > hi;
    if (swapped)
        std::swap(lo, hi);
    if (size != 0)
    {
        std::uint8_t start = 0, end = 0;
        if ((status = MDB_get_seg_guidance_attrs(map, position, size, lo, &start)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // Segments are numbered by their lower point, so the stretch ends with segment hi - 1. For
        // idx_a 7 and idx_b 3, segments 3 and 6 are read, and after the swap attr_start comes from
        // 6 and attr_end from 3. A stretch of one segment uses a single read for both ends.
        end = start;
        if (hi > lo + 1 && (status = MDB_get_seg_guidance_attrs(map, position, size,
                                                                static_cast<std::uint16_t>(hi - 1),
                                                                &end)) != MDB_STATUS_SUCCESS)
            return status;
        start &= mask;
        end &= mask;
        if (swapped)
            std::swap(start, end);
        *attr_start = start;
        *attr_end = end;
    }
    if (sign != 0)
    {
        MDB_rte_sign_sws_type s{};
        s.lnk_id = h->link_id;
        // The sign range is half-open like the stretch, so a sign at index hi belongs to the next
        // stretch.
        s.strt_ndx = lo;
        s.end_ndx = hi;
        *has_sign = MDB_get_1st_road_sign(map, &s) == MDB_STATUS_SUCCESS ? 1 : 0;
    }
    return MDB_STATUS_SUCCESS;
}

int get_guidance_seg(MDB_work_area_tag_type* map, std::uint32_t node_a, std::uint32_t node_b,
                     std::uint32_t link, std::uint8_t mask, std::uint8_t* attr)
{
    *attr = 0;
    MDB_ulnk_hdr_type h{};
    h.link_id = link;
    // is_guidance_seg works from a loaded header; link_id selects which one is read.
    int status = MDB_get_lnk_hdr(map, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t sign = 0, end = 0;
    std::uint16_t a = 0, b = 0;
    return is_guidance_seg(map, &h, node_a, node_b, mask, &sign, &a, &b, attr, &end);
}
