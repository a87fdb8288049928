/*
 * Decodes Huffman-coded coordinate deltas into map positions, either a whole line or one point of
 * a group. The line path borrows a table, sets up a bit state over the record and hands both to a
 * loop that reads an optional header and then longitude and latitude deltas, adding them to the
 * line's first point. The point path reads one delta pair from the group's end downward and moves
 * the position and bit count kept in the work area, so successive calls must follow the stream's
 * order. Both paths release the table before they return a decoding result.
 */
#include "UNT/MDB/graph/mdb_RteGeomAux.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include <algorithm>

namespace
{
// How the values of one line are coded. The defaults mean no values, which is what a continuation
// record uses, as it has no header.
struct GeoAuxValues_t
{
    bool present = false; // points carry values
    bool flagged = false; // each value is preceded by a presence bit
    bool huffman = false;
    // Bits of a raw value, 1 to 8; unused when the value is a Huffman symbol.
    std::uint32_t width = 0;
};

// Reads the fields in stream order: longitude sign, latitude sign, presence bit, then the value
// coding if values are present. A field read out of turn would shift the rest of the record.
int GeoAuxHeader(mdb_rte_huff_state_type* s, std::uint32_t aux_flags, mdb_huff_sign_type signs[2],
                 GeoAuxValues_t* v)
{
    int status = mdb_huff_sign_mode(s, &signs[0], false);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_huff_sign_mode(s, &signs[1], false);
    std::uint32_t bit = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_rte_huff_bits(s, 1, &bit, false);
    v->present = bit != 0;
    // Default coding from bits 5-7 of the flags: 0x60 gives 3, so 4-bit values, while 0xE0 gives
    // 7, so width 8, which here stands for Huffman symbols.
    v->width = (aux_flags >> 5 & 7) + 1;
    v->huffman = v->width == 8;
    if (status != MDB_STATUS_SUCCESS || !v->present)
        return status;
    std::uint32_t given = 0;
    status = mdb_rte_huff_bits(s, 1, &bit, false);
    v->flagged = bit != 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_rte_huff_bits(s, 1, &given, false);
    // Without a coding of its own the record keeps the default taken from the flags.
    if (status != MDB_STATUS_SUCCESS || !given)
        return status;
    status = mdb_rte_huff_bits(s, 1, &bit, false);
    v->huffman = bit != 0;
    if (status == MDB_STATUS_SUCCESS && !v->huffman)
    {
        // Three bits hold the width less one. An explicit 8 means eight raw bits, unlike the
        // default 8, because the Huffman choice was already read from its own bit.
        status = mdb_rte_huff_bits(s, 3, &v->width, false);
        ++v->width;
    }
    return status;
}

// A point's value (0 when its presence bit is clear).
int GeoAuxValue(mdb_rte_huff_state_type* s, const GeoAuxValues_t& v, std::uint32_t* value)
{
    *value = 0;
    std::uint32_t present = 1;
    int status = MDB_STATUS_SUCCESS;
    if (v.flagged)
        status = mdb_rte_huff_bits(s, 1, &present, false);
    if (status != MDB_STATUS_SUCCESS || !present)
        return status;
    return v.huffman ? mdb_decode_huff_sym_frwd(s, value)
                     : mdb_rte_huff_bits(s, v.width, value, false);
}

// ORs a value into the point's latitude when the line marks values; 1 when it does not fit
// the free bits.
int GeoAuxMark(scposn_type* point, std::uint32_t value, std::uint32_t free_bits, bool mark)
{
    if (!mark || value == 0)
        return MDB_STATUS_SUCCESS;
    // The value must stay below the coordinate's used bits: with 8 free bits 255 fits and 256
    // fails. The test against 32 avoids a shift by the full word width, which is undefined.
    if (free_bits < 32 && value >> free_bits != 0)
        return MDB_STATUS_FAILURE;
    point->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(point->lat) | value);
    return MDB_STATUS_SUCCESS;
}

// Expects the start point in items[0] and appends to the line. Points appended before a failure
// stay in it.
int GeoAuxDecode(mdb_rte_huff_state_type* s, std::uint32_t aux_flags, std::uint32_t shift,
                 std::uint8_t precision, mdb_ual_type_tag* line, std::uint32_t limit,
                 bool continuation)
{
    mdb_huff_sign_type signs[2] = {};
    GeoAuxValues_t values;
    int status = continuation ? MDB_STATUS_SUCCESS : GeoAuxHeader(s, aux_flags, signs, &values);
    const bool mark = (limit & gcMdbGeoNodeMark) != 0;
    // The low 15 bits count the start point too, so a limit of 0 or 1 reads no deltas.
    const std::uint32_t most = limit & 0x7FFF;
    // The position without the values marked into it: deltas add to this one.
    scposn_type at = line->points.items[0];
    std::uint32_t value = 0;
    // The extra precision bits of the start come first, longitude before latitude. With 16 level
    // bits and precision 2 the shift is 14, so symbol 3 sets bits 14 and 15, just below the
    // level's bits. The box is then reset to the refined point.
    if (status == MDB_STATUS_SUCCESS && precision != 0)
    {
        std::uint32_t low[2] = {};
        status = mdb_decode_huff_sym_frwd(s, &low[0]);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_decode_huff_sym_frwd(s, &low[1]);
        at.lon =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lon) |
                                      static_cast<std::uint32_t>(std::uint64_t{low[0]} << shift));
        at.lat =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lat) |
                                      static_cast<std::uint32_t>(std::uint64_t{low[1]} << shift));
        line->points.items[0] = at;
        line->box = {at.lat, at.lon, at.lat, at.lon};
    }
    if (status == MDB_STATUS_SUCCESS && values.present)
        status = GeoAuxValue(s, values, &value);
    if (status == MDB_STATUS_SUCCESS)
        status = GeoAuxMark(&line->points.items[0], value, shift, mark);
    // A zero pair ends the line once it holds this many points; before that it is stored as a
    // repeated point. A new line of one point thus gets its second point even when both deltas are
    // 0.
    const std::uint32_t keepZeros = continuation ? 3 : 2;
    while (status == MDB_STATUS_SUCCESS && most >= 2 && line->points.count < most &&
           !s->out_of_data)
    {
        std::int32_t dlon = 0, dlat = 0;
        status = mdb_huff_delta(s, signs[0], shift, false, &dlon);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_huff_delta(s, signs[1], shift, false, &dlat);
        // A pair cut short by the end of the data is dropped, and the line ends with success.
        if (status != MDB_STATUS_SUCCESS || s->out_of_data)
            break;
        if (dlon == 0 && dlat == 0 && line->points.count >= keepZeros)
            break;
        // Added as unsigned so that a sum past the 32-bit range wraps; signed overflow would be
        // undefined.
        at.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lat) +
                                           static_cast<std::uint32_t>(dlat));
        at.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(at.lon) +
                                           static_cast<std::uint32_t>(dlon));
        MDB_update_bbox(&line->box, &at);
        scposn_type point = at;
        // The value is read even when marking is off, since its bits lie before the next delta. It
        // goes into a copy, which keeps it out of later sums.
        if (values.present && (status = GeoAuxValue(s, values, &value)) == MDB_STATUS_SUCCESS)
            status = GeoAuxMark(&point, value, shift, mark);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_posn_list_append(&line->points, point);
    }
    return status;
}
} // namespace

int mdb_fetch_aux_huff_geo_frmt2(MDB_work_area_tag_type* wa, std::uint32_t offset,
                                 std::uint8_t shift, std::uint8_t precision, std::uint32_t length,
                                 mdb_ual_type_tag* line, std::uint32_t limit,
                                 std::uint8_t continuation)
{
    if (!wa || !line || line->points.count == 0 || !line->points.items)
        return MDB_STATUS_FAILURE;
    // Deltas are symbols shifted up over the bits the level and its extra precision leave.
    const std::uint32_t used = std::uint32_t{shift} + precision;
    // Bits 1-4 hold the table number plus one; 0 means no table and fails.
    const std::uint32_t record = wa->rgn.rgn_flags >> 1 & 0xF;
    // The length test keeps the bit count, length * 8, within 32 bits.
    if (used == 0 || used > 32 || record == 0 || length > 0xFFFFFFFFu / 8)
        return MDB_STATUS_FAILURE;
    // An empty record is valid and leaves the line as it was given.
    if (length == 0)
        return MDB_STATUS_SUCCESS;
    MDB_huffman_tbl_type table{};
    // A table the map does not hold is bad data like any other.
    int status = mdb_get_huffman_tbl(wa, record - 1, &table);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_rte_huff_state_type s{};
    s.limit = length * 8;
    s.table = &table;
    status = mdb_fbitbuf_init(wa->rgn.rgn_file, offset, 0, &s.reader);
    if (status == MDB_STATUS_SUCCESS)
    {
        mdb_fbitbuf_make_msb_first(&s.reader);
        status = GeoAuxDecode(&s, wa->rgn.rgn_flags, 32 - used, precision, line, limit,
                              continuation != 0);
    }
    mdb_release_huffman_tbl(&table);
    return status;
}

// Position and bit count change only after both deltas decode, so a failed call leaves them as
// they were.
int mdb_fetch_aux_pnt_huff_frmt2(MDB_work_area_tag_type* wa)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    MDB_lpl_state_type& p = wa->aux.lpl;
    // The stream lies between the group's type list and its end, read from the end down.
    const std::uint64_t start = std::uint64_t{p.type_list} + p.count;
    // A list that reaches or passes the group's end gives 0 bits, which the next test rejects,
    // instead of a wrapped difference.
    const std::uint64_t bits = p.group_end > start ? (p.group_end - start) * 8 : 0;
    const std::uint32_t used = std::uint32_t{wa->subdiv.bits} + wa->subdiv.precision;
    if (p.consumed_bits >= bits || used == 0 || used > 32)
        return MDB_STATUS_FAILURE;
    MDB_huffman_tbl_type table{};
    // Here the four bits are the table index itself, without the offset of one used for lines.
    int status = mdb_get_huffman_tbl(wa, wa->net.net_flags >> 2 & 0xF, &table);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_rte_huff_state_type s{};
    s.limit =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(bits - p.consumed_bits, 0xFFFFFFFFu));
    s.table = &table;
    std::int32_t dlon = 0, dlat = 0;
    status = mdb_fbitbuf_rev_init(wa->rgn.rgn_file, p.group_end - 1, p.consumed_bits, &s.reader);
    // A sign code of 0 has a sign bit after each nonzero delta; else it is the sign of all.
    const mdb_huff_sign_type signs[2] = {
        {p.signs[0] != 0, p.signs[0] < 0},
        {p.signs[1] != 0, p.signs[1] < 0},
    };
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_huff_delta(&s, signs[0], 32 - used, true, &dlon);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_huff_delta(&s, signs[1], 32 - used, true, &dlat);
    mdb_release_huffman_tbl(&table);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A point cut short by the stream's end is bad data.
    if (s.out_of_data)
        return MDB_STATUS_FAILURE;
    p.position.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.position.lat) +
                                               static_cast<std::uint32_t>(dlat));
    p.position.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.position.lon) +
                                               static_cast<std::uint32_t>(dlon));
    // Bits taken from the reader but still pending are not counted, so the next call starts right
    // after this point's code.
    p.consumed_bits += s.consumed - s.pending;
    return MDB_STATUS_SUCCESS;
}
