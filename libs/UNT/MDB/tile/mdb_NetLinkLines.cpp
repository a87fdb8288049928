/*
 * Walks the map lines that belong to one road link, using line_index in the link header as the
 * cursor. In the classic layout the link has a table of three-byte line references, which
 * MDB_get_lnk_lines reads in chunks, and lines are then loaded by id. In format 2 the lines come
 * from the routing graph, so mdb_lnk_locate_frmt2 has to fill in the link's block, index and line
 * count first. MDB_get_lnk_1st_line places the cursor and MDB_get_lnk_next_line moves it after a
 * successful read. The lookups by index or by line id borrow the cursor and put it back.
 */
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t gcLinkLinesNone = 0xFFFFFFFF;
// Line references read at one time.
constexpr std::uint16_t gcLinkLinesChunk = 16;

bool LinkLinesFrmt2(const MDB_work_area_tag_type* wa)
{
    // A non-empty section here selects format 2 for the whole map, the same test MDB_get_lnk_hdr
    // uses to choose its record reader.
    return wa->net.value67_size != 0;
}

// The format-2 feature at the header's line index, fetched from the routing graph at the
// lowest level; the road-reference cursor and the level are restored.
int LinkLinesFetchFrmt2(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, MDB_uline_type* line,
                        std::uint16_t cap)
{
    // The cursor fields are 8 bits wide, so a larger index would be cut down to a different line.
    // The test also stops a link not yet located, whose link_index is 0xFFFF.
    if (h->line_index >= h->line_count || h->line_index > 0xFF || h->link_index > 0xFF)
        return MDB_STATUS_NOTHING;
    const MDB_road_ref_cursor_type saved = wa->road_ref;
    const std::uint8_t level = wa->search.rsltn_level;
    wa->road_ref.link_block = h->link_block;
    wa->road_ref.link_index = static_cast<std::uint8_t>(h->link_index);
    wa->road_ref.feature_index = static_cast<std::uint8_t>(h->line_index);
    wa->search.rsltn_level = wa->tre.min_level;
    const int status = mdb_seams().fetch_link_geo_feature_frmt2(wa, line, cap, nullptr);
    // Restored before the status is returned, so a failed fetch leaves the work area's cursor and
    // level as they were too.
    wa->road_ref = saved;
    wa->search.rsltn_level = level;
    return status;
}
} // namespace

int mdb_lnk_locate_frmt2(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h)
{
    if (!wa || !h)
        return MDB_STATUS_FAILURE;
    // Both sentinels come from MDB_get_lnk_hdr. Once looked up, the values stay in the header, so
    // later calls skip the search.
    if (h->link_block == gcLinkLinesNone)
    {
        const int status = mdb_find_link_node_block_ndx(wa, h->link_id, &h->link_block);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (h->link_index == 0xFFFF)
    {
        // The count goes through a local and reaches the header on success alone; until then a
        // format-2 header holds 0xFFFF.
        std::uint16_t lines = h->line_count;
        const int status = mdb_seams().get_lnk_node_info_frmt2(wa, h->link_id, h->link_block,
                                                               &h->link_index, &lines);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        h->line_count = lines;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_lines(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint32_t* ids,
                      std::uint16_t count)
{
    // Format 2 is refused because its header has no line reference table to read from.
    if (!wa || !h || !ids || count == 0 || LinkLinesFrmt2(wa))
        return MDB_STATUS_FAILURE;
    const std::uint32_t i = h->line_index;
    // The batch is all or nothing: too few lines left in the walking direction gives NOTHING, not
    // a shorter list.
    if (i >= h->line_count || (h->reversed ? i + 1 < count : i + count > h->line_count))
        return MDB_STATUS_NOTHING;
    // A reversed batch ends at the cursor. With 5 lines, cursor 4 and count 2, table entries 3 and
    // 4 are read, returned as 4 then 3, and the cursor moves to 2.
    const std::uint32_t first = h->reversed ? i + 1 - count : i;
    const MDB_net_block_type& net = wa->net;
    const std::uint64_t limit = std::uint64_t{net.road_offset} + net.road_size;
    for (std::uint32_t done = 0; done < count;)
    {
        const std::uint32_t n = std::min<std::uint32_t>(gcLinkLinesChunk, count - done);
        const std::uint64_t at = std::uint64_t{h->line_tbl_offset} + (first + done) * 3;
        if (at + n * 3 > limit)
            return MDB_STATUS_FAILURE;
        std::uint8_t refs[gcLinkLinesChunk * 3];
        const int status =
            mdb_fread(net.net_file, static_cast<std::int32_t>(at), refs, n * 3, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (std::uint32_t k = 0; k < n; ++k)
        {
            const std::uint8_t* ref = refs + k * 3;
            // The first byte is the low byte of the id and the other two form its upper half: 05
            // 34 12 gives 0x12340005.
            const std::uint32_t id =
                std::uint32_t{ref[1]} << 16 | std::uint32_t{ref[2]} << 24 | ref[0];
            const std::uint32_t slot = done + k;
            // The file is read in ascending order in both directions; a reversed header fills the
            // output from its end.
            ids[h->reversed ? count - 1 - slot : slot] = id;
        }
        done += n;
    }
    h->line_index = static_cast<std::uint16_t>(h->reversed ? i - count : i + count);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_next_line(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, MDB_uline_type* line,
                          std::uint16_t cap)
{
    if (!wa || !h || !line)
        return MDB_STATUS_FAILURE;
    int status = MDB_STATUS_SUCCESS;
    if (LinkLinesFrmt2(wa))
        status = LinkLinesFetchFrmt2(wa, h, line, cap);
    else
    {
        std::uint32_t id = gcLinkLinesNone;
        const std::uint16_t index = h->line_index;
        status = MDB_get_lnk_lines(wa, h, &id, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The index moves on only with a line read.
        h->line_index = index;
        MDB_init_line(line, id);
        status = MDB_get_line(wa, line, cap, nullptr);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    h->line_index = static_cast<std::uint16_t>(h->reversed ? h->line_index - 1 : h->line_index + 1);
    // Lines are handed back without their feature id in both formats; in the classic layout
    // MDB_get_lnk_lines gives the ids.
    line->ual.id = gcLinkLinesNone;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lnk_1st_line(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, MDB_uline_type* line,
                         std::uint16_t cap)
{
    if (!wa || !h || !line)
        return MDB_STATUS_FAILURE;
    // Locating comes first because the start of a reversed walk depends on line_count, which a
    // format-2 header does not know until then.
    if (LinkLinesFrmt2(wa))
    {
        const int status = mdb_lnk_locate_frmt2(wa, h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    h->line_index =
        static_cast<std::uint16_t>(h->reversed && h->line_count != 0 ? h->line_count - 1 : 0);
    return MDB_get_lnk_next_line(wa, h, line, cap);
}

int MDB_get_line_from_lnk_feat_ndx(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h,
                                   std::uint16_t index, MDB_uline_type* line, std::uint16_t cap)
{
    if (!wa || !h || !line)
        return MDB_STATUS_FAILURE;
    if (LinkLinesFrmt2(wa))
    {
        const int status = mdb_lnk_locate_frmt2(wa, h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (index >= h->line_count)
        return MDB_STATUS_NOTHING;
    const std::uint16_t saved = h->line_index;
    // index counts in walking direction: on a reversed link of 5 lines, index 1 is table entry 3.
    h->line_index = static_cast<std::uint16_t>(h->reversed ? h->line_count - index - 1 : index);
    const int status = MDB_get_lnk_next_line(wa, h, line, cap);
    h->line_index = saved;
    return status;
}

int MDB_line_2_lnk_feat_ndx(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint32_t line_id,
                            std::uint16_t* index)
{
    if (!wa || !h || !index)
        return MDB_STATUS_FAILURE;
    if (LinkLinesFrmt2(wa))
    {
        // Reading the road reference by its id positions the cursor on its entry.
        MDB_uline_type line{};
        MDB_init_line(&line, line_id);
        int status = MDB_get_line(wa, &line, 0, nullptr);
        // Released before the status is looked at, so the failing path frees it too.
        mdb_free_ual(&line.ual);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *index = wa->road_ref.feature_index;
        return MDB_STATUS_SUCCESS;
    }
    const std::uint16_t saved_index = h->line_index;
    const std::uint8_t saved_reversed = h->reversed;
    // Walking forward from 0 keeps k equal to the table position; the caller's direction is
    // applied to the result at the end.
    h->reversed = 0;
    h->line_index = 0;
    int found = -1;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint16_t k = 0; k < h->line_count; ++k)
    {
        std::uint32_t id = 0;
        status = MDB_get_lnk_lines(wa, h, &id, 1);
        if (status != MDB_STATUS_SUCCESS)
            break;
        // The loop runs on after a match, so of duplicate ids the last position is the one
        // reported.
        if (id == line_id)
            found = k;
    }
    h->reversed = saved_reversed;
    h->line_index = saved_index;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A link without lines ends here as well. Below, a reversed header turns the position round, 3
    // of 5 into 1, which is the inverse of MDB_get_line_from_lnk_feat_ndx.
    if (found < 0)
        return MDB_STATUS_FAILURE;
    *index = static_cast<std::uint16_t>(h->reversed ? h->line_count - found - 1 : found);
    return MDB_STATUS_SUCCESS;
}

int MDB_lnk_has_geo_at_lvl(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint8_t* has)
{
    if (!wa || !h || !has)
        return MDB_STATUS_FAILURE;
    *has = 0;
    // In the classic layout line_count already covers the current level. In format 2 it is 0xFFFF
    // until located, and a count still at that value is not taken as geometry.
    if (LinkLinesFrmt2(wa))
    {
        const int status = mdb_lnk_locate_frmt2(wa, h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *has = h->line_count != 0 && h->line_count != 0xFFFF;
    return MDB_STATUS_SUCCESS;
}

int mdb_lnk2line_id(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint32_t* line_id)
{
    if (!wa || !line_id)
        return MDB_STATUS_FAILURE;
    *line_id = gcLinkLinesNone;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    const int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The header was read forward, so this is the link's first line at the current level. With no
    // lines there, or in format 2, the call fails and *line_id stays at none.
    return MDB_get_lnk_lines(wa, &h, line_id, 1);
}
