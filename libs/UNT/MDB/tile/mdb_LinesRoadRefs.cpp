/*
 * Reads the road references of the current subdivision's RGN data, in sequence or by number from
 * 1. The section is a chain of variable-length blocks, each with a header and three groups of
 * entries, and the road_ref cursor of the work area holds all state between calls. One function
 * loads a block header into the cursor; the other two call it as needed, then decode one entry.
 * For a newly selected subdivision, load block 0 or fetch by number before stepping on.
 */
#include "UNT/MDB/tile/mdb_LinesRoadRefs.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

namespace
{
constexpr std::uint32_t gcRoadRefsMaxOffset = 0x7FFFFFFF;
// Bit width of a group's count field, chosen by a 2-bit code in the block header; width 0 means an
// empty group.
constexpr std::uint8_t gcRoadRefsWidths[4] = {0, 4, 8, 10};

// Bytes [at, at + count) of the road-reference section (section offsets); 1 beyond `end`.
int RoadRefsRead(MDB_work_area_tag_type* wa, std::uint32_t at, std::uint32_t end,
                 std::uint8_t* destination, std::uint32_t count)
{
    const MDB_rgn_section_type& sec = wa->subdiv.sections[MDB_SECTION_ROAD_REFS];
    if (std::uint64_t{at} + count > end || end > sec.length)
        return MDB_STATUS_FAILURE;
    // Summed in 64 bits so that large offsets cannot wrap before the checks; the result must also
    // fit mdb_fread's signed 32-bit position.
    const std::uint64_t position =
        std::uint64_t{wa->rgn.rgn_data_offset} + wa->subdiv.rgn_offset + sec.start + at;
    if (std::uint64_t{sec.start} + at + count > wa->subdiv.rgn_length ||
        position + count > gcRoadRefsMaxOffset)
        return MDB_STATUS_FAILURE;
    return mdb_fread(wa->rgn.rgn_file, static_cast<std::int32_t>(position), destination, count,
                     nullptr);
}

// Reads the entry at the cursor's index and offset.
int RoadRefsEntry(MDB_work_area_tag_type* wa)
{
    MDB_road_ref_cursor_type& c = wa->road_ref;
    const std::uint32_t i = c.entry_index;
    std::uint8_t b[2] = {};
    int status = MDB_STATUS_SUCCESS;
    if (i < c.counts[0])
    {
        status = RoadRefsRead(wa, c.entry_offset, c.next_block, b, 1);
        c.link_index = b[0];
        c.feature_index = 0;
        c.entry_offset += 1;
    }
    else if (i < c.counts[0] + c.counts[1])
    {
        status = RoadRefsRead(wa, c.entry_offset, c.next_block, b, 2);
        c.link_index = b[0];
        c.feature_index = b[1];
        c.entry_offset += 2;
    }
    else
    {
        // Third-group entries are packed 10 bits each, low bits first, so the position comes from
        // the index, not from entry_offset. The second starts at bit 10: byte 1, shift 2. The
        // shift is 0, 2, 4 or 6, so two bytes hold a whole entry.
        const std::uint32_t bit = (i - c.counts[0] - c.counts[1]) * 10u;
        const std::uint32_t packed = c.entries_start + c.counts[0] + 2u * c.counts[1];
        const std::uint32_t at = packed + bit / 8;
        const std::uint32_t r = bit % 8;
        status = RoadRefsRead(wa, at, c.next_block, b, (r + 10 + 7) / 8);
        const std::uint32_t v = ((b[0] | static_cast<std::uint32_t>(b[1]) << 8) >> r) & 0x3FF;
        // The low 8 bits are the link index, the top 2 the feature index less one: 0x305 gives
        // link 5, feature 4.
        c.link_index = static_cast<std::uint8_t>(v);
        c.feature_index = static_cast<std::uint8_t>((v >> 8) + 1);
        c.entry_offset = at + (r + 10) / 8;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    ++c.entry_index;
    ++c.number;
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Accepts block 0 or the successor of the loaded block in the same subdivision, since a block's
// start is known only from the previous one's end. The cursor is written after all checks, so a
// failed call leaves it unchanged.
int mdb_get_road_ref_blk(MDB_work_area_tag_type* wa, std::uint16_t block)
{
    MDB_road_ref_cursor_type& c = wa->road_ref;
    const MDB_rgn_section_type& sec = wa->subdiv.sections[MDB_SECTION_ROAD_REFS];
    if (c.link_blocks == 0 || c.link_blocks > 0x1000000)
        return MDB_STATUS_FAILURE;
    if (sec.length == 0)
        return MDB_STATUS_NOTHING;
    if (block > 0 && (c.block + 1 != block || c.subdiv != wa->tre.subdiv_number))
        return MDB_STATUS_FAILURE;
    const std::uint32_t at = block == 0 ? 0 : c.next_block;
    if (at >= sec.length)
        return MDB_STATUS_NOTHING;
    std::uint8_t b[8] = {};
    int status = RoadRefsRead(wa, at, sec.length, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t n = mdb_var_sz_len(b[0]);
    status = RoadRefsRead(wa, at, sec.length, b, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t m = mdb_var_sz_value(b[0] | static_cast<std::uint32_t>(b[1]) << 8 |
                                             static_cast<std::uint32_t>(b[2]) << 16 |
                                             static_cast<std::uint32_t>(b[3]) << 24);
    const std::uint32_t body = at + n;
    if (std::uint64_t{body} + m > sec.length)
        return MDB_STATUS_FAILURE;
    const std::uint32_t end = body + m;
    // The link block number takes as few bytes as the highest number needs: 1 for 0x100 blocks, 2
    // for 0x101.
    const std::uint32_t w = c.link_blocks <= 0x100 ? 1 : c.link_blocks <= 0x10000 ? 2 : 3;
    status = RoadRefsRead(wa, body, end, b, w + 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t widths[3];
    for (unsigned k = 0; k < 3; ++k)
        widths[k] = gcRoadRefsWidths[(b[0] >> (2 * k)) & 3];
    std::uint32_t link_block = 0;
    for (std::uint32_t k = 0; k < w; ++k)
        link_block |= static_cast<std::uint32_t>(b[1 + k]) << (8 * k);
    const std::uint32_t count_bytes = (widths[0] + widths[1] + widths[2] + 7) / 8;
    std::uint8_t raw[4] = {};
    status = RoadRefsRead(wa, body + w + 1, end, raw, count_bytes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t field = raw[0] | static_cast<std::uint32_t>(raw[1]) << 8 |
                          static_cast<std::uint32_t>(raw[2]) << 16 |
                          static_cast<std::uint32_t>(raw[3]) << 24;
    std::uint16_t counts[3] = {};
    for (unsigned k = 0; k < 3; ++k)
    {
        // Counts are stored less one. Header byte 0x06 selects widths 8, 4 and 0; count bytes 03
        // 02 then give 4, 3 and 0 entries, which need 4 + 2 * 3 = 10 bytes.
        if (widths[k] != 0)
            counts[k] = static_cast<std::uint16_t>((field & ((1u << widths[k]) - 1)) + 1);
        field >>= widths[k];
    }
    const std::uint32_t entries = body + w + 1 + count_bytes;
    const std::uint64_t needed =
        std::uint64_t{counts[0]} + 2u * counts[1] + (std::uint64_t{counts[2]} * 10 + 7) / 8;
    if (entries + needed > end)
        return MDB_STATUS_FAILURE;
    c.subdiv = wa->tre.subdiv_number;
    c.block = block;
    c.link_block = link_block;
    c.block_start = at;
    c.next_block = end;
    c.counts[0] = counts[0];
    c.counts[1] = counts[1];
    c.counts[2] = counts[2];
    c.total = static_cast<std::uint16_t>(counts[0] + counts[1] + counts[2]);
    c.entries_start = entries;
    c.entry_offset = entries;
    c.entry_index = 0;
    // The number runs on across blocks, so only block 0 resets it.
    if (block == 0)
        c.number = 0;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_nxt_road_ref(MDB_work_area_tag_type* wa)
{
    MDB_road_ref_cursor_type& c = wa->road_ref;
    // Loops because a block may hold no entries.
    while (c.entry_index >= c.total || c.entry_offset >= c.next_block)
    {
        const int status = mdb_get_road_ref_blk(wa, static_cast<std::uint16_t>(c.block + 1));
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return RoadRefsEntry(wa);
}

int mdb_get_road_ref(MDB_work_area_tag_type* wa, std::uint32_t index)
{
    if (index == 0)
        return MDB_STATUS_NOTHING;
    MDB_road_ref_cursor_type& c = wa->road_ref;
    int status = mdb_get_road_ref_blk(wa, 0);
    std::uint32_t before = 0;
    // Entry totals are known only from the headers, so the search starts at block 0. With totals 5
    // and 7, index 8 stops in the second block with before 5, giving i = 2.
    while (status == MDB_STATUS_SUCCESS && index > before + c.total)
    {
        before += c.total;
        // The next block number would wrap to 0 and restart the section.
        if (c.block == 0xFFFF)
            return MDB_STATUS_NOTHING;
        status = mdb_get_road_ref_blk(wa, static_cast<std::uint16_t>(c.block + 1));
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t i = index - before - 1;
    if (i < c.counts[0])
        c.entry_offset = c.entries_start + i;
    else if (i < c.counts[0] + c.counts[1])
        c.entry_offset = c.entries_start + c.counts[0] + 2 * (i - c.counts[0]);
    else
        c.entry_offset = c.entries_start + c.counts[0] + 2u * c.counts[1] +
                         (i - c.counts[0] - c.counts[1]) * 10 / 8;
    c.entry_index = static_cast<std::uint16_t>(i);
    // RoadRefsEntry adds one, so number ends equal to index.
    c.number = index - 1;
    return RoadRefsEntry(wa);
}
