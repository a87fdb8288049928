/*
 * Reads the index of point types that each subdivision may have in the RGN file, either to step
 * through the point ranges of the types a filter wants or to collect the types present in a box.
 * mdb_pti_exists tells whether the records can be decoded, PtiSubdivRecords locates those of a
 * subdivision and PtiRead unpacks one. mdb_pti_get_next_point_range keeps its place in the
 * caller's state, which must be reset before another subdivision or filter is used.
 * MDB_pti_get_types_in_bbox instead walks the subdivisions through the search state of the work
 * area.
 */
#include "UNT/MDB/tile/mdb_FeatureTypesIndex.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include <iterator>

namespace
{
constexpr std::uint16_t gcPtiPresent = 0x8000;
// Fewer records than this are scanned.
constexpr std::uint32_t gcPtiSearchFrom = 10;

// One unpacked record. A short read leaves offset, index and count unset. The binary search needs
// the records ascending by low, the type without its ninth bit, so types 0x2C and 0x12C fall into
// the same run.
struct PtiRecord_t
{
    std::uint16_t type; // 9 bits
    std::uint8_t low;
    std::uint8_t subtype;
    std::uint32_t offset, index, count;
};

// Widths are stored less one, so a field has at least one bit; a width of 0 would make PtiRead
// shift by 64.
std::uint32_t PtiWidth(std::uint32_t word, unsigned shift, std::uint32_t mask)
{
    return (word >> shift & mask) + 1;
}

// The subdivision's records: first index and count (its extra section 4). Records that would
// lie past the end of the RGN file are refused (1) before any is read.
int PtiSubdivRecords(MDB_work_area_tag_type* wa, std::uint16_t subdiv, std::uint32_t* first,
                     std::uint32_t* count)
{
    int status = MDB_STATUS_SUCCESS;
    // Loads the subdivision when another one is current, or just its extra sections when only
    // those are missing, so the section 4 values read below belong to the requested subdivision.
    if (wa->tre.subdiv_number != subdiv)
        status = mdb_get_rlrec(wa, subdiv, true);
    else if (!wa->subdiv.aux.loaded)
        status = mdb_get_aux_lctn_rec(wa, subdiv);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = wa->subdiv.aux.offset[MDB_AUX_EXTRA4];
    *count = wa->subdiv.aux.length[MDB_AUX_EXTRA4];
    const std::uint64_t end =
        wa->rgn.ext_values2[1] + (std::uint64_t{*first} + *count) * wa->rgn.ext_value30;
    // An empty section is not checked, because its offset is never used to read.
    if (*count != 0 && end > mdb_aux_rgn_size(wa))
        return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}

// Reads the whole record, or only the two bytes that hold type and subtype, which is enough to
// search and filter. Call it only after mdb_pti_exists has accepted the map: that keeps the record
// size between 2 and 8, the size of the buffer.
int PtiRead(MDB_work_area_tag_type* wa, std::uint32_t record, bool whole, PtiRecord_t* out)
{
    const std::uint32_t size = wa->rgn.ext_value30;
    const std::uint64_t at = wa->rgn.ext_values2[1] + std::uint64_t{record} * size;
    const std::uint32_t n = whole ? size : 2;
    if (at + n > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    std::uint8_t b[8] = {};
    const int status = mdb_fread(wa->rgn.rgn_file, static_cast<std::int32_t>(at), b,
                                 static_cast<std::uint16_t>(n), nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    out->low = b[0];
    // Bit 7 of the second byte is the ninth type bit: bytes 2C 84 (hex) give type 0x12C and
    // subtype 1.
    out->type = static_cast<std::uint16_t>(b[0] | (b[1] >> 7) << 8);
    out->subtype = b[1] >> 2 & 0x1F;
    if (whole)
    {
        // The record becomes one number with its first byte on top, so fields that cross byte
        // borders come out with two shifts. A shorter record leaves zeros at the bottom.
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 8; ++i)
            bits = bits << 8 | b[i];
        const std::uint32_t word = wa->rgn.ext_values2[2];
        // Eight low type bits, the ninth type bit and five subtype bits are already taken; the
        // last two bits of the second byte start the offset.
        unsigned used = 14;
        const auto take = [&bits, &used](std::uint32_t width)
        {
            const auto value = static_cast<std::uint32_t>(bits << used >> (64 - width));
            used += width;
            return value;
        };
        // Each call moves on by its width, so these three must keep the stored order.
        out->offset = take(PtiWidth(word, 0, 0x1F));
        out->index = take(PtiWidth(word, 5, 0xF));
        out->count = take(PtiWidth(word, 9, 0xF));
    }
    return MDB_STATUS_SUCCESS;
}

// Builds ids with the subdivision in the upper 16 bits, bit 15 for extended types and a 12-bit
// index. Index 5 with count 3 in subdivision 2 gives 0x20005 to 0x20007; a count of 0 is taken as
// 1. The subdivision comes from *first_id, so it is saved before that is overwritten.
void PtiOutputs(const PtiRecord_t& r, std::uint32_t* first_id, std::uint32_t* last_id,
                std::uint32_t* offset)
{
    const std::uint32_t subdiv = *first_id & 0xFFFF0000u;
    const std::uint32_t extended = r.type >= 256 ? 0x8000u : 0u;
    const std::uint32_t count = r.count == 0 ? 1 : r.count;
    *first_id = subdiv | extended | (r.index & 0xFFF);
    *last_id = subdiv | extended | ((r.index + count - 1) & 0xFFF);
    *offset = r.offset;
}

// The first record at or after `from` whose low type byte is not below `low`.
int PtiLowerBound(MDB_work_area_tag_type* wa, std::uint32_t first, std::uint32_t count,
                  std::uint8_t low, std::uint32_t* at)
{
    // The answer stays within lo to hi, and hi starts at count, which is the result when every
    // record is below low.
    std::uint32_t lo = 0;
    std::uint32_t hi = count;
    while (lo < hi)
    {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        PtiRecord_t r = {};
        const int status = PtiRead(wa, first + mid, false, &r);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (r.low < low)
            lo = mid + 1;
        else
            hi = mid;
    }
    *at = lo;
    return MDB_STATUS_SUCCESS;
}
} // namespace

bool mdb_pti_exists(const MDB_work_area_tag_type* wa)
{
    const MDB_rgn_block_type& rgn = wa->rgn;
    // Sizes outside 2 to 8 would not fit the reads of PtiRead.
    if (!(rgn.ext_value68 & gcPtiPresent) || rgn.ext_value30 < 2 || rgn.ext_value30 > 8)
        return false;
    const std::uint32_t word = rgn.ext_values2[2];
    // The 14 fixed bits and the three fields must fit in a record. A word of 0x489 gives widths
    // 10, 5 and 3, 32 bits in all, so it needs records of at least 4 bytes.
    return 14 + PtiWidth(word, 0, 0x1F) + PtiWidth(word, 5, 0xF) + PtiWidth(word, 9, 0xF) <=
           8u * rgn.ext_value30;
}

void mdb_pti_reset_sws(MDB_pti_sws_type* state)
{
    *state = {};
}

// Hands out one matching record per call. The upper half of *first_id selects the subdivision and
// is kept in the result, so the same variable can be passed again.
int mdb_pti_get_next_point_range(MDB_work_area_tag_type* wa, const mpl::Filter_t* filter,
                                 MDB_pti_sws_type* sws, std::uint32_t* first_id,
                                 std::uint32_t* last_id, std::uint32_t* offset)
{
    if (!wa || !filter || !sws || !first_id || !last_id || !offset)
        return MDB_STATUS_FAILURE;
    if (!filter->exclusive() && filter->size() == 0)
        return MDB_STATUS_NOTHING;
    if (!mdb_pti_exists(wa))
        return MDB_STATUS_NOTHING;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int status = PtiSubdivRecords(wa, static_cast<std::uint16_t>(*first_id >> 16), &first, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0)
        return MDB_STATUS_NOTHING;
    PtiRecord_t r = {};
    // Short lists are scanned, and so are lists under an exclusive filter, which is asked about
    // each record. Here the state's record is the last one visited, while in the search below it
    // is the next one to read.
    if (count < gcPtiSearchFrom || filter->exclusive())
    {
        for (std::uint32_t i = sws->started ? sws->record + 1 : 0; i < count; ++i)
        {
            sws->started = 1;
            sws->record = i;
            status = PtiRead(wa, first + i, false, &r);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (!filter->has(r.type, r.subtype))
                continue;
            // The short read left out the range, so only a match costs a second read.
            status = PtiRead(wa, first + i, true, &r);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            sws->type = r.type;
            sws->subtype = r.subtype;
            PtiOutputs(r, first_id, last_id, offset);
            return MDB_STATUS_SUCCESS;
        }
        sws->started = 1;
        // Further calls start beyond the end and report no more records again.
        sws->record = count;
        return MDB_STATUS_NOTHING;
    }
    for (;;)
    {
        // Within the element's run: the next record that matches.
        while (sws->started && sws->record < sws->run_last)
        {
            // Advanced before the read, so the next call goes on behind a match. run_last is the
            // first record after the run.
            const std::uint32_t i = sws->record++;
            status = PtiRead(wa, first + i, false, &r);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // The run was found by the low byte alone and may mix types such as 0x2C and 0x12C, so
            // the ninth bit has to be compared too.
            const bool extended = sws->type >= 256;
            if (r.subtype < 32 && (sws->mask >> r.subtype & 1) && (r.type >= 256) == extended)
            {
                status = PtiRead(wa, first + i, true, &r);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                sws->subtype = r.subtype;
                PtiOutputs(r, first_id, last_id, offset);
                return MDB_STATUS_SUCCESS;
            }
        }
        // The next filter element and its run of records.
        const std::uint32_t element = sws->started ? sws->element + 1 : 0;
        sws->started = 1;
        sws->element = element;
        if (element >= filter->size())
        {
            // An empty run skips the loop above on further calls, which then report the end again.
            sws->record = sws->run_last = 0;
            return MDB_STATUS_NOTHING;
        }
        const auto it = std::next(filter->begin(), static_cast<std::ptrdiff_t>(element));
        sws->type = it->Type();
        sws->mask = it->Mask();
        const auto low = static_cast<std::uint8_t>(it->Type() & 0xFF);
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        status = PtiLowerBound(wa, first, count, low, &lo);
        // The run ends where the next low byte would begin. For 0xFF that value would wrap to 0,
        // so the run goes to the last record.
        if (status == MDB_STATUS_SUCCESS && low < 0xFF)
            status = PtiLowerBound(wa, first, count, static_cast<std::uint8_t>(low + 1), &hi);
        else if (status == MDB_STATUS_SUCCESS)
            hi = count;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sws->record = lo;
        sws->run_last = hi;
    }
}

// Adds to the table passed in: *count rows must already be there in ascending type order, and
// out_box must hold their box unless *count is 0. On success *count and out_box cover old and new
// rows together.
int MDB_pti_get_types_in_bbox(MDB_work_area_tag_type* wa, std::uint16_t* types,
                              std::uint32_t* masks, std::uint16_t capacity, std::uint16_t* count,
                              const MDB_bbox_type* box, MDB_bbox_type* out_box)
{
    if (!wa || !types || !masks || !count || !box || !out_box)
        return MDB_STATUS_FAILURE;
    if (!mdb_pti_exists(wa))
        return MDB_STATUS_NOTHING;
    MDB_search_state_type& s = wa->search;
    bool empty_box = *count == 0;
    const MDB_bbox_type outer = s.srch_bbox.outer;
    const std::uint32_t mask = s.region_mask;
    std::uint16_t walk[gcMdbLevelCount];
    // The walk positions are saved and cleared, so this walk starts from the beginning and the
    // caller's own can go on afterwards.
    for (unsigned i = 0; i < gcMdbLevelCount; ++i)
    {
        walk[i] = s.subdiv_walk[i];
        s.subdiv_walk[i] = 0;
    }
    s.srch_bbox.outer = *box;
    s.srch_bbox.inner = *MDB_get_invalid_bbox();
    s.region_mask = 0;
    int status = MDB_STATUS_SUCCESS;
    while ((status = mdb_get_nxt_rgn(wa, s.rsltn_level)) == MDB_STATUS_SUCCESS)
    {
        const std::uint16_t subdiv = wa->tre.subdiv_number;
        const MDB_bbox_type subdiv_box = wa->subdiv.bbox;
        std::uint32_t first = 0;
        std::uint32_t n = 0;
        status = PtiSubdivRecords(wa, subdiv, &first, &n);
        if (status != MDB_STATUS_SUCCESS)
            break;
        bool contributed = false;
        std::uint16_t last = 0;
        for (std::uint32_t i = 0; i < n && status == MDB_STATUS_SUCCESS; ++i)
        {
            PtiRecord_t r = {};
            status = PtiRead(wa, first + i, false, &r);
            if (status != MDB_STATUS_SUCCESS)
                break;
            // The subtype has five bits, so the shift stays below 32.
            const std::uint32_t bit = 1u << r.subtype;
            // Tries the row of the previous record first, which saves the search while records of
            // one type follow each other.
            std::uint16_t at = last;
            if (!(at < *count && types[at] == r.type))
            {
                at = 0;
                while (at < *count && types[at] < r.type)
                    ++at;
                if (at == *count || types[at] != r.type)
                {
                    // A full table drops the new type but goes on, since later records may still
                    // add subtypes to the types it has.
                    if (*count >= capacity)
                        continue;
                    // Moves the rows up from the end to open a gap, which keeps the types
                    // ascending for the search above.
                    for (std::uint16_t j = *count; j > at; --j)
                    {
                        types[j] = types[j - 1];
                        masks[j] = masks[j - 1];
                    }
                    types[at] = r.type;
                    masks[at] = 0;
                    ++*count;
                }
            }
            masks[at] |= bit;
            last = at;
            contributed = true;
        }
        if (status != MDB_STATUS_SUCCESS)
            break;
        if (contributed)
        {
            // With no earlier rows the old out_box means nothing, so the first subdivision that
            // adds a type replaces it and later ones extend it.
            if (empty_box)
                *out_box = subdiv_box;
            else
                MDB_add_bbxs(out_box, out_box, &subdiv_box);
            empty_box = false;
        }
    }
    // Errors leave the loop by break, not by return, so the saved values are put back on failure
    // too.
    s.srch_bbox.outer = outer;
    s.region_mask = mask;
    for (unsigned i = 0; i < gcMdbLevelCount; ++i)
        s.subdiv_walk[i] = walk[i];
    // Running out of subdivisions is the normal end of the walk, even when no type was found.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}
