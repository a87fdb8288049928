/*
 * Decodes a tile's subdivision records and walks them level by level for those that meet the
 * search window. Decoded records stay in a cache in the work area, so loading a subdivision again
 * can copy instead of read. The walk keeps one cursor per level, takes its next parent from the
 * level above when the children run out, and skips runs whose common box misses the window.
 * Loading has two steps: mdb_get_rlrec fills the record and marks it current in tre.subdiv_number,
 * then mdb_get_rrec lays out its RGN sections. The work area holds one loaded subdivision, so
 * loading another replaces it.
 */
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// One subdivision as its records decode: the TRE record's fields, and once read, its
// extended-section locations and its RGN sections' layout. Only successful reads are kept.
struct SubdivCacheEntry_t
{
    std::uint16_t number; // 0 = empty
    // Says whether aux below is filled. It is set after a successful location read, and decoding
    // another subdivision into the slot clears it.
    bool has_aux;
    bool has_sections;
    std::uint8_t level, bits, kinds, last_child, precision;
    std::uint16_t first_child;
    std::uint32_t rgn_offset, rgn_length;
    scposn_type centre;
    MDB_bbox_type bbox;
    // The raw record, copied back into tre.subdiv_record on a cache hit. For a 14-byte record the
    // last two bytes already belong to what follows it.
    std::uint8_t record[16];
    MDB_aux_lctn_type aux;
    // Both count from the subdivision's own RGN data, not from the start of the file.
    std::uint32_t section_start[5], section_length[5];
};

// A run of gcSubdivRunLength consecutive subdivisions (the last run may be shorter) as the
// walk sees it: the box around all their boxes, and which of them end a walk step (the last
// child of its parent, or the last of its level). Boxed only when every one decodes (with its
// locations where its loading reads them) and none crosses 180 degrees.
struct SubdivRun_t
{
    std::uint8_t state; // 0 not yet looked at, 1 boxed, 2 not boxed
    // Bit n stands for the run's subdivision n, counted from 0, and is meaningful once the run is
    // boxed.
    std::uint16_t ends;
    MDB_bbox_type box;
};

// Direct-mapped by subdivision number over a power of two of slots: a tile of more
// subdivisions than slots shares them. The runs cover every subdivision of the tile. The point
// lists are taken in turn, the one used last first looked at.
struct MDB_subdiv_cache_type
{
    std::vector<SubdivCacheEntry_t> entries;
    std::vector<SubdivRun_t> runs;
    MDB_subdiv_points_type point_lists[gcMdbSubdivPointLists];
    // points_kept is the sum of the point lists' capacities, not of the points in them.
    std::uint32_t point_list_used = 0, point_list_next = 0, points_kept = 0;
    bool keep_points = false;
};

namespace
{
constexpr std::uint32_t gcSubdivMaxOffset = 0x7FFFFFFF;
// Location record flags: second streams and extra sections 1-3 need one of bits 11-13.
constexpr std::uint32_t gcSubdivSecondStreams = 0x3800;
constexpr std::uint32_t gcSubdivRunLength = 16;
static_assert(gcSubdivRunLength <= 16, "a run's ends are 16 bits");
enum : std::uint8_t
{
    SUBDIV_RUN_UNKNOWN = 0,
    SUBDIV_RUN_BOXED = 1,
    SUBDIV_RUN_OPEN = 2,
};

// The three little-endian bytes land in the top 24 bits, so bit 23 becomes the sign without a
// separate extension: FF FF FF gives 0xFFFFFF00, which is -256.
std::int32_t SubdivS24Shifted(const std::uint8_t* b)
{
    return static_cast<std::int32_t>(
        (b[0] | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16)
        << 8);
}

// Reads count bytes at a position given as 64 bits, refusing positions beyond 2 GiB.
int SubdivRead(MDB_file_hndl_type file, std::uint64_t at, void* destination, std::uint16_t count)
{
    // The sum is taken in 64 bits and so cannot wrap. Once it passes, the narrowing cast below
    // keeps the value.
    if (at + count > gcSubdivMaxOffset)
        return MDB_STATUS_FAILURE;
    return mdb_fread(file, static_cast<std::int32_t>(at), destination, count, nullptr);
}

// The widths of the location record's values, in slot order, by the table's flags; the region
// mask (slot 10 here) comes between the first three and the second streams.
struct SubdivLayout_t
{
    // width is indexed by slot while order is indexed by place in the record, so a reader goes
    // through order first and looks the width up from there.
    std::uint8_t width[11];
    std::uint8_t order[11];
    std::uint8_t count;
    std::uint32_t bytes;
};

// Builds the record's field list from the flags alone. Bits 0-2, bit 10 and a value of 1 in bits
// 4-5 give 4 + 4 + 4 + 2 = 14 bytes. With all flags set it comes to 11 values and 44 bytes, which
// is what the arrays here and the buffers in SubdivReadLocations are sized for.
SubdivLayout_t SubdivLocationLayout(std::uint32_t flags)
{
    SubdivLayout_t layout = {};
    const auto add = [&layout](std::uint8_t slot, std::uint8_t width)
    {
        layout.order[layout.count++] = slot;
        layout.width[slot] = width;
        layout.bytes += width;
    };
    for (std::uint8_t slot = 0; slot < 3; ++slot)
        if (flags >> slot & 1)
            add(slot, 4);
    // The mask is one to four bytes wide, from bits 4-5 plus one.
    if (flags >> 10 & 1)
        add(10, static_cast<std::uint8_t>((flags >> 4 & 3) + 1));
    if (flags & gcSubdivSecondStreams)
    {
        for (std::uint8_t slot = 0; slot < 3; ++slot)
            if (flags >> slot & 1)
                add(static_cast<std::uint8_t>(MDB_AUX_AREAS2 + slot), 4);
        for (std::uint8_t bit = 14; bit <= 16; ++bit)
            if (flags >> bit & 1)
                add(static_cast<std::uint8_t>(MDB_AUX_EXTRA1 + bit - 14), 4);
    }
    if (flags >> 17 & 1)
        add(MDB_AUX_EXTRA4, 4);
    return layout;
}

// The next level above with subdivisions, or gcMdbLevelCount for none.
unsigned SubdivParentLevel(const MDB_tre_block_type& tre, unsigned level)
{
    for (unsigned l = level + 1; l <= tre.max_level && l < gcMdbLevelCount; ++l)
        if (tre.level_subdiv_count[l] > 0)
            return l;
    return gcMdbLevelCount;
}

// number is 32 bits wide so that callers can pass a subdivision's number plus one without wrapping
// at 65535.
bool SubdivInLevel(const MDB_tre_block_type& tre, unsigned level, std::uint32_t number)
{
    const std::uint32_t first = tre.level_first_subdiv[level];
    return first != 0 && number >= first && number < first + tre.level_subdiv_count[level];
}

// Reads subdivision number's extended-section locations.
int SubdivReadLocations(const MDB_tre_block_type& tre, std::uint16_t number, MDB_aux_lctn_type* out)
{
    MDB_aux_lctn_type& aux = *out;
    aux = {};
    // Set before the early returns, so a subdivision without a location record counts as loaded
    // with empty values and is not looked up again.
    aux.loaded = 1;
    const std::uint16_t first = tre.ext_ofs_first_subdiv;
    if (first == 0 || number < first)
        return MDB_STATUS_SUCCESS;
    // Each length needs the following record too, so the index must stay below the last one. With
    // a first subdivision of 5 and a last index of 10, number 14 reads records 9 and 10, while
    // number 15 is refused.
    if (static_cast<std::uint32_t>(number - first) >= tre.ext_ofs_last_index)
        return MDB_STATUS_FAILURE;
    const SubdivLayout_t layout = SubdivLocationLayout(tre.ext_ofs_flags);
    if (layout.count == 0)
        return MDB_STATUS_SUCCESS;
    // A record may be longer than the known fields; the rest is stepped over by ext_ofs_rec_size
    // and not read.
    if (layout.bytes > tre.ext_ofs_rec_size)
        return MDB_STATUS_FAILURE;
    std::uint8_t records[2][44] = {};
    const std::uint64_t at =
        tre.ext_ofs_offset + static_cast<std::uint64_t>(number - first) * tre.ext_ofs_rec_size;
    for (unsigned r = 0; r < 2; ++r)
    {
        const int status = SubdivRead(tre.tre_file, at + r * std::uint64_t{tre.ext_ofs_rec_size},
                                      records[r], static_cast<std::uint16_t>(layout.bytes));
        if (status != MDB_STATUS_SUCCESS)
        {
            // A failed read leaves loaded at 0, unlike the bad-data returns, which leave it at 1
            // with empty values.
            aux = {};
            return status;
        }
    }
    std::uint32_t place = 0;
    for (std::uint8_t i = 0; i < layout.count; ++i)
    {
        const std::uint8_t slot = layout.order[i];
        const std::uint8_t width = layout.width[slot];
        const std::uint32_t value = mdb_le(records[0] + place, width);
        // The region mask is a plain value of this record; the other slots are offsets whose
        // lengths come from the next record.
        if (slot == 10)
            aux.region_mask = value;
        else
        {
            const std::uint32_t next = mdb_le(records[1] + place, width);
            // An offset that goes backwards would make the unsigned subtraction below wrap to a
            // huge length.
            if (next < value)
            {
                aux = {};
                aux.loaded = 1;
                return MDB_STATUS_FAILURE;
            }
            aux.offset[slot] = value;
            aux.length[slot] = next - value;
        }
        place += width;
    }
    return MDB_STATUS_SUCCESS;
}

// The work area's cache, made on first use.
MDB_subdiv_cache_type& SubdivCache(MDB_work_area_tag_type* wa)
{
    // The sizes come from tre.subdiv_count at first use, and the vectors are not resized
    // afterwards, so references into them stay good. 100 subdivisions need (100 + 15) / 16 = 7
    // runs. A count of 0 still gives one slot, because bit_ceil(0) is 1.
    if (!wa->subdiv_cache)
    {
        wa->subdiv_cache = std::make_shared<MDB_subdiv_cache_type>();
        wa->subdiv_cache->entries.resize(
            std::bit_ceil(std::min<std::uint32_t>(wa->tre.subdiv_count, gcMdbSubdivCacheSlots)));
        wa->subdiv_cache->runs.resize((wa->tre.subdiv_count + gcSubdivRunLength - 1) /
                                      gcSubdivRunLength);
    }
    return *wa->subdiv_cache;
}

// The slot of subdivision number (1..subdiv_count).
SubdivCacheEntry_t& SubdivCacheSlot(MDB_work_area_tag_type* wa, std::uint16_t number)
{
    std::vector<SubdivCacheEntry_t>& entries = SubdivCache(wa).entries;
    // The slot count is a power of two, so the mask acts as a remainder: with 128 slots,
    // subdivisions 1 and 129 both use slot 0.
    return entries[(number - 1u) & (entries.size() - 1)];
}

// The cached entry of subdivision number, or null.
SubdivCacheEntry_t* SubdivCached(MDB_work_area_tag_type* wa, std::uint16_t number)
{
    if (number == 0 || number > wa->tre.subdiv_count)
        return nullptr;
    SubdivCacheEntry_t& entry = SubdivCacheSlot(wa, number);
    // The number has to be compared because another subdivision may hold the shared slot.
    return entry.number == number ? &entry : nullptr;
}

// Decodes subdivision number's TRE record into entry (the loaded record untouched).
int SubdivDecodeEntry(const MDB_work_area_tag_type* wa, std::uint16_t number,
                      SubdivCacheEntry_t* out)
{
    const MDB_tre_block_type& tre = wa->tre;
    unsigned level = 0;
    // Takes the lowest level whose first number is not above the wanted one, which relies on
    // coarser levels having the lower numbers. If levels 0, 1 and 2 start at 20, 5 and 1, number 7
    // belongs to level 1.
    while (level < gcMdbLevelCount &&
           (tre.level_first_subdiv[level] == 0 || tre.level_first_subdiv[level] > number))
        ++level;
    if (level >= gcMdbLevelCount)
        return MDB_STATUS_FAILURE;
    const std::uint8_t bits = tre.level_bits[level];
    // Keeps the later shift of 32 - bits within 0 to 31; a 32-bit value must not be shifted by 32.
    if (bits == 0 || bits > 32)
        return MDB_STATUS_FAILURE;

    // Records of the most detailed level have no first-child field and take 14 bytes instead of
    // 16. They follow all the 16-byte ones, so with a first number of 20, subdivision 22 lies at
    // 16 * 19 + 14 * 2 = 332 bytes into the table.
    const bool detailed = level == tre.min_level;
    const std::uint16_t first = tre.level_first_subdiv[level];
    const std::uint32_t size = detailed ? 14 : 16;
    const std::uint64_t at =
        detailed ? tre.subdiv_offset + 16ull * (first - 1u) + 14ull * (number - first)
                 : tre.subdiv_offset + 16ull * (number - 1u);
    std::uint8_t record[20] = {};
    // The extra four bytes are the start of what follows the record, whose offset ends this
    // subdivision's data. Even the last record therefore needs four readable bytes after it.
    const int status = SubdivRead(tre.tre_file, at, record, static_cast<std::uint16_t>(size + 4));
    if (status != MDB_STATUS_SUCCESS)
        return status;

    const std::uint32_t word = mdb_le(record, 4);
    const std::uint32_t offset = word & 0x0FFFFFFF;
    const std::uint32_t next = mdb_le(record + size, 4) & 0x0FFFFFFF;
    // The data ends where the next record's begins: never backwards, never past the area.
    if (next < offset || next - offset > 0xFFFF || next > wa->rgn.rgn_data_size)
        return MDB_STATUS_FAILURE;

    SubdivCacheEntry_t entry = {};
    entry.number = number;
    // These are the same flag bits that enable the second streams. A value other than 0 makes
    // mdb_get_rlrec read the locations along with the record.
    entry.precision = detailed ? static_cast<std::uint8_t>(tre.ext_ofs_flags >> 11 & 7) : 0;
    entry.level = static_cast<std::uint8_t>(level);
    entry.bits = bits;
    entry.rgn_offset = offset;
    entry.rgn_length = next - offset;
    const std::uint32_t width_word = mdb_le(record + 10, 2);
    const std::uint32_t height_word = mdb_le(record + 12, 2);
    // Kinds 0-3 come from the top four bits of the offset word and kind 4 from the top bit of the
    // height. Top bits 0010 with the height bit set give 10010, that is kinds 1 and 4.
    entry.kinds = static_cast<std::uint8_t>(word >> 28 | (height_word >> 15) << 4);
    entry.centre.lon = SubdivS24Shifted(record + 4);
    entry.centre.lat = SubdivS24Shifted(record + 7);
    const std::uint32_t shift = 32u - bits;
    const std::uint32_t stored_w = width_word & 0x7FFF;
    const std::uint32_t stored_h = height_word & 0x7FFF;
    // The stored value is half the box's width in units of the level's resolution, and a stored 0
    // counts as 0x8000. At 24 bits the shift is 8, so a stored 0x10 becomes 0x1000. The shift is
    // done in 64 bits before the result is cut to 32.
    const auto half_w = static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(stored_w ? stored_w : 0x8000) << shift);
    const auto half_h = static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(stored_h ? stored_h : 0x8000) << shift);
    // The edges are computed unsigned because signed overflow is undefined. A box across 180
    // degrees wraps and ends up with east below west, which SubdivBoxRun tests for.
    const auto lat = static_cast<std::uint32_t>(entry.centre.lat);
    const auto lon = static_cast<std::uint32_t>(entry.centre.lon);
    entry.bbox.north = static_cast<std::int32_t>(lat + half_h);
    entry.bbox.south = static_cast<std::int32_t>(lat - half_h);
    // A half width of 0x80000000 spans the full circle, and both edges would fall on the same
    // value. Taking one off keeps them apart: around longitude 0, east becomes 0x7FFFFFFF and west
    // 0x80000000.
    entry.bbox.east = static_cast<std::int32_t>(lon + half_w - (half_w == 0x80000000u ? 1u : 0u));
    entry.bbox.west = static_cast<std::int32_t>(lon - half_w);
    entry.last_child = static_cast<std::uint8_t>(width_word >> 15);
    // In a 14-byte record these two bytes are the start of the next record, so they must not be
    // read as a child number.
    entry.first_child = detailed ? 0 : static_cast<std::uint16_t>(mdb_le(record + 14, 2));
    std::memcpy(entry.record, record, 16);
    *out = entry;
    return MDB_STATUS_SUCCESS;
}

// The cache entry of subdivision number (1..subdiv_count), decoded into its slot when absent.
int SubdivEntry(MDB_work_area_tag_type* wa, std::uint16_t number, SubdivCacheEntry_t** out)
{
    SubdivCacheEntry_t& slot = SubdivCacheSlot(wa, number);
    if (slot.number != number)
    {
        // Decoding goes into a local first, so a failure leaves the slot's earlier subdivision
        // usable. The copy on success also clears has_aux and has_sections, which belonged to that
        // earlier one.
        SubdivCacheEntry_t entry;
        const int status = SubdivDecodeEntry(wa, number, &entry);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        slot = entry;
    }
    *out = &slot;
    return MDB_STATUS_SUCCESS;
}

// Loads the record of a cached subdivision as its decoding did.
void SubdivRestore(MDB_work_area_tag_type* wa, const SubdivCacheEntry_t& entry)
{
    MDB_subdiv_type& sd = wa->subdiv;
    sd.level = entry.level;
    sd.bits = entry.bits;
    sd.kinds = entry.kinds;
    sd.last_child = entry.last_child;
    sd.precision = entry.precision;
    sd.first_child = entry.first_child;
    sd.rgn_offset = entry.rgn_offset;
    sd.rgn_length = entry.rgn_length;
    sd.centre = entry.centre;
    sd.bbox = entry.bbox;
    std::memcpy(wa->tre.subdiv_record, entry.record, 16);
}

// The start and length of each RGN section kind of the loaded subdivision (offsets from its
// data); an absent kind is empty at the next present start.
int SubdivSectionLayout(MDB_work_area_tag_type* wa, std::uint32_t* start_out,
                        std::uint32_t* length_out)
{
    // The data opens with one 2-byte pointer for each present kind but the first, whose section
    // starts right after the pointers. With kinds 1 and 2 present, 100 bytes of data and a pointer
    // of 40, kind 1 covers 2 to 40 and kind 2 covers 40 to 100.
    const MDB_subdiv_type& sd = wa->subdiv;
    unsigned present = 0;
    for (unsigned kind = 0; kind < 5; ++kind)
        present += sd.kinds >> kind & 1;
    const std::uint32_t pointer_bytes = present > 1 ? 2 * (present - 1) : 0;
    if (pointer_bytes > sd.rgn_length)
        return MDB_STATUS_FAILURE;
    // Five kinds need at most four pointers, hence eight bytes.
    std::uint8_t pointers[8] = {};
    if (pointer_bytes > 0)
    {
        const int status =
            SubdivRead(wa->rgn.rgn_file, std::uint64_t{wa->rgn.rgn_data_offset} + sd.rgn_offset,
                       pointers, static_cast<std::uint16_t>(pointer_bytes));
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Starts of the present kinds, then each kind's end is the next present start.
    std::uint32_t start[5] = {};
    bool has[5] = {};
    unsigned seen = 0;
    std::uint32_t previous = pointer_bytes;
    for (unsigned kind = 0; kind < 5; ++kind)
    {
        has[kind] = (sd.kinds >> kind & 1) != 0;
        if (!has[kind])
            continue;
        start[kind] = seen == 0 ? pointer_bytes : mdb_le(pointers + 2 * (seen - 1), 2);
        // Starts that never go backwards and stay inside the data keep the length subtractions
        // below from wrapping.
        if (start[kind] < previous || start[kind] > sd.rgn_length)
            return MDB_STATUS_FAILURE;
        previous = start[kind];
        ++seen;
    }
    // Going from the last kind down carries the next present start along. In the example above,
    // kinds 3 and 4 come out empty at 100 and kind 0 empty at 2.
    std::uint32_t following = sd.rgn_length;
    for (int kind = 4; kind >= 0; --kind)
    {
        start_out[kind] = has[kind] ? start[kind] : following;
        length_out[kind] = has[kind] ? following - start[kind] : 0;
        following = start_out[kind];
    }
    return MDB_STATUS_SUCCESS;
}

// Reloads when another subdivision has taken the work area since. A reload also clears
// sections_of, so the section layout has to be made again.
int SubdivEnsureLoaded(MDB_work_area_tag_type* wa, std::uint16_t number)
{
    return wa->tre.subdiv_number == number ? MDB_STATUS_SUCCESS : mdb_get_rlrec(wa, number, false);
}

// The first child of the parent level's next qualifying subdivision.
int SubdivFirstChild(MDB_work_area_tag_type* wa, unsigned level, std::uint16_t* child)
{
    // Advances the parent level's own walk, which may in turn advance the level above it. Each
    // step goes to a higher level, so the recursion ends at the top one. The parent stays loaded
    // on return, not the child.
    const unsigned parent = SubdivParentLevel(wa->tre, level);
    for (;;)
    {
        const int status = mdb_get_nxt_rgn(wa, static_cast<std::uint8_t>(parent));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint16_t first = wa->subdiv.first_child;
        // A parent without children is passed over, and the loop asks for the next one.
        if (first != 0)
        {
            // A child number outside the walked level would send the walk into another level's
            // records.
            if (!SubdivInLevel(wa->tre, level, first))
                return MDB_STATUS_FAILURE;
            *child = first;
            return MDB_STATUS_SUCCESS;
        }
    }
}

int SubdivQualifies(MDB_work_area_tag_type* wa, bool* qualifies)
{
    *qualifies = mdb_bbox_in_search_bbox(&wa->subdiv.bbox, &wa->search.srch_bbox) != 0;
    // A search mask of 0 turns the region test off. The window test comes first so that locations
    // are not read for a subdivision that is rejected anyway.
    if (!*qualifies || wa->search.region_mask == 0)
        return MDB_STATUS_SUCCESS;
    if (!wa->subdiv.aux.loaded)
    {
        const int status = mdb_get_aux_lctn_rec(wa, wa->tre.subdiv_number);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *qualifies = (wa->subdiv.aux.region_mask & wa->search.region_mask) != 0;
    return MDB_STATUS_SUCCESS;
}
// Looks at every subdivision of run r as the walk's loading would, and boxes the run.
void SubdivBoxRun(MDB_work_area_tag_type* wa, std::uint32_t r)
{
    const MDB_tre_block_type& tre = wa->tre;
    // The early returns store this open state. The run is then not examined again, and the walk
    // loads its subdivisions one by one and meets any read error itself.
    SubdivRun_t run = {SUBDIV_RUN_OPEN, 0, {}};
    const std::uint32_t first = r * gcSubdivRunLength + 1;
    const std::uint32_t last =
        std::min<std::uint32_t>(first + gcSubdivRunLength - 1, tre.subdiv_count);
    std::int32_t north = INT32_MIN, south = INT32_MAX, east = INT32_MIN, west = INT32_MAX;
    for (std::uint32_t number = first; number <= last; ++number)
    {
        SubdivCacheEntry_t* entry = nullptr;
        if (SubdivEntry(wa, static_cast<std::uint16_t>(number), &entry) != MDB_STATUS_SUCCESS)
        {
            wa->subdiv_cache->runs[r] = run;
            return;
        }
        // mdb_get_rlrec reads the locations of such a subdivision and can fail on them, so they
        // must be read here before the run may be skipped.
        if (entry->precision != 0 && !entry->has_aux)
        {
            MDB_aux_lctn_type aux;
            if (SubdivReadLocations(tre, entry->number, &aux) != MDB_STATUS_SUCCESS)
            {
                wa->subdiv_cache->runs[r] = run;
                return;
            }
            entry->aux = aux;
            entry->has_aux = true;
        }
        const MDB_bbox_type& box = entry->bbox;
        // A box that wraps cannot be merged by the minimum and maximum below; the result would not
        // contain it.
        if (box.east < box.west)
        {
            wa->subdiv_cache->runs[r] = run;
            return;
        }
        north = std::max(north, box.north);
        south = std::min(south, box.south);
        east = std::max(east, box.east);
        west = std::min(west, box.west);
        // The level test also catches a run that spans two levels, where the last subdivision of
        // the first level has to end a step.
        if (entry->last_child || !SubdivInLevel(tre, entry->level, number + 1))
            run.ends = static_cast<std::uint16_t>(run.ends | 1u << (number - first));
    }
    run.state = SUBDIV_RUN_BOXED;
    run.box.north = north;
    run.box.south = south;
    run.box.east = east;
    run.box.west = west;
    wa->subdiv_cache->runs[r] = run;
}

// The last subdivision from number on that the walk of number's level would load one by one
// and find outside the search window, up to the first that ends a step (then *ends_step); 0
// when number itself may qualify. A run's box holds every box in it, so a run whose box lies
// outside the window is passed over whole; else a subdivision is looked at alone, when its
// record is cached with all that loading it would read.
std::uint16_t SubdivMissedUpTo(MDB_work_area_tag_type* wa, std::uint16_t number, bool* ends_step)
{
    *ends_step = false;
    const MDB_tre_block_type& tre = wa->tre;
    if (number == 0 || number > tre.subdiv_count)
        return 0;
    std::vector<SubdivRun_t>& runs = SubdivCache(wa).runs;
    const MDB_dbl_bbox_type& window = wa->search.srch_bbox;
    std::uint32_t missed = 0;
    // n moves by whole runs or by single subdivisions, and missed trails it as the last number
    // known to lie outside.
    for (std::uint32_t n = number; n <= tre.subdiv_count;)
    {
        const std::uint32_t r = (n - 1) / gcSubdivRunLength;
        if (runs[r].state == SUBDIV_RUN_UNKNOWN)
            SubdivBoxRun(wa, r);
        const SubdivRun_t& run = runs[r];
        if (run.state == SUBDIV_RUN_BOXED && !mdb_bbox_in_search_bbox(&run.box, &window))
        {
            const std::uint32_t first = r * gcSubdivRunLength + 1;
            // Shifting drops the ends before n, and the count of trailing zeros is then the
            // distance to the next one. In the run 33 to 48 with an end at 38 (bit 5), n = 35
            // leaves bit 3 lowest and gives 35 + 3 = 38.
            const std::uint32_t ends = static_cast<std::uint32_t>(run.ends) >> (n - first);
            if (ends != 0)
            {
                *ends_step = true;
                return static_cast<std::uint16_t>(n + std::countr_zero(ends));
            }
            missed = std::min<std::uint32_t>(first + gcSubdivRunLength - 1, tre.subdiv_count);
            n = missed + 1;
            continue;
        }
        // Looks in the cache without reading, so an absent record stops the skipping here and is
        // left to the walk's normal load, which reports its errors.
        const SubdivCacheEntry_t* entry = SubdivCached(wa, static_cast<std::uint16_t>(n));
        if (!entry || (entry->precision != 0 && !entry->has_aux) ||
            mdb_bbox_in_search_bbox(&entry->bbox, &window))
            break;
        missed = n;
        if (entry->last_child || !SubdivInLevel(tre, entry->level, n + 1))
        {
            *ends_step = true;
            break;
        }
        ++n;
    }
    return static_cast<std::uint16_t>(missed);
}
} // namespace

void mdb_keep_subdiv_points(MDB_work_area_tag_type* wa, bool keep)
{
    // Switching keeping off does not create a cache merely to hold the flag, and it does not drop
    // the lists already kept.
    if (keep || wa->subdiv_cache)
        SubdivCache(wa).keep_points = keep;
}

// Returns the list kept for the subdivision, or gives it one whose points are empty and to be
// filled by the caller. Null means that keeping is off or the number is out of range. The pointer
// stays with this subdivision until its list is taken for another one.
MDB_subdiv_points_type* mdb_subdiv_points(MDB_work_area_tag_type* wa, std::uint16_t number,
                                          std::uint32_t room)
{
    if (!wa->subdiv_cache || !wa->subdiv_cache->keep_points || number == 0 ||
        number > wa->tre.subdiv_count)
        return nullptr;
    MDB_subdiv_cache_type& cache = *wa->subdiv_cache;
    MDB_subdiv_points_type* list = &cache.point_lists[cache.point_list_used];
    if (list->number == number)
        return list;
    for (std::uint32_t i = 0; i < gcMdbSubdivPointLists; ++i)
        if (cache.point_lists[i].number == number)
        {
            cache.point_list_used = i;
            return &cache.point_lists[i];
        }
    // Lists are replaced in strict turn, whichever was used last.
    cache.point_list_used = cache.point_list_next;
    cache.point_list_next = (cache.point_list_next + 1) % gcMdbSubdivPointLists;
    list = &cache.point_lists[cache.point_list_used];
    std::vector<MDB_subdiv_point_type>& points = list->points;
    // Storage is kept for the next subdivision when it has the room and fits the bound.
    cache.points_kept -= static_cast<std::uint32_t>(points.capacity());
    points.clear();
    // This list's capacity has already been taken off points_kept, so the sum tests what the total
    // would be if its storage stayed.
    if (points.capacity() < room || cache.points_kept + points.capacity() > gcMdbSubdivPointsKept)
    {
        // clear() keeps the capacity; swapping with an empty vector is what releases the storage.
        std::vector<MDB_subdiv_point_type>().swap(points);
        if (cache.points_kept + room <= gcMdbSubdivPointsKept)
            points.reserve(room);
    }
    // Counts the capacity as it stands here, so filling the list must stay within it for the
    // subtraction at the next reuse to match. If room did not fit the bound, the list comes back
    // with no capacity.
    cache.points_kept += static_cast<std::uint32_t>(points.capacity());
    list->number = number;
    return list;
}

int mdb_get_rlrec(MDB_work_area_tag_type* wa, std::uint16_t number, bool with_locations)
{
    MDB_tre_block_type& tre = wa->tre;
    MDB_subdiv_type& sd = wa->subdiv;
    // Nothing counts as loaded until the number is set at the end. A failure in between thus
    // leaves 0, and a later call for a subdivision loads it afresh.
    tre.subdiv_number = 0;
    sd.aux.loaded = 0;
    sd.sections_of = 0;
    sd.buffer_length = 0;
    if (number == 0 || number > tre.subdiv_count)
        return MDB_STATUS_FAILURE;

    SubdivCacheEntry_t* entry = nullptr;
    const int decoded = SubdivEntry(wa, number, &entry);
    if (decoded != MDB_STATUS_SUCCESS)
        return decoded;
    SubdivRestore(wa, *entry);

    if (with_locations || sd.precision != 0)
    {
        const int status = mdb_get_aux_lctn_rec(wa, number);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    else if (sd.aux_written)
    {
        // Only a location record leaves values to clear.
        sd.aux = {};
        sd.aux_written = 0;
    }
    tre.subdiv_number = number;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_aux_lctn_rec(MDB_work_area_tag_type* wa, std::uint16_t number)
{
    const MDB_tre_block_type& tre = wa->tre;
    MDB_aux_lctn_type& aux = wa->subdiv.aux;
    // Set before the read, because even a failed one writes to aux; mdb_get_rlrec uses this to
    // know that there are values to clear.
    wa->subdiv.aux_written = 1;
    SubdivCacheEntry_t* entry = SubdivCached(wa, number);
    if (entry && entry->has_aux)
    {
        aux = entry->aux;
        return MDB_STATUS_SUCCESS;
    }
    const int status = SubdivReadLocations(tre, number, &aux);
    // If the slot holds another subdivision, entry is null and the locations are returned without
    // being kept.
    if (status == MDB_STATUS_SUCCESS && entry)
    {
        entry->aux = aux;
        entry->has_aux = true;
    }
    return status;
}

int mdb_get_rrec(MDB_work_area_tag_type* wa)
{
    MDB_subdiv_type& sd = wa->subdiv;
    const std::uint16_t number = wa->tre.subdiv_number;
    if (number == 0)
        return MDB_STATUS_FAILURE;
    // A repeated call leaves next_number and next_offset where reading has got to. Starting the
    // sections over needs sections_of cleared first, as a reload does.
    if (sd.sections_of == number)
        return MDB_STATUS_SUCCESS;
    std::uint32_t start[5] = {};
    std::uint32_t length[5] = {};
    SubdivCacheEntry_t* entry = SubdivCached(wa, number);
    if (entry && entry->has_sections)
    {
        std::memcpy(start, entry->section_start, sizeof start);
        std::memcpy(length, entry->section_length, sizeof length);
    }
    else
    {
        const int status = SubdivSectionLayout(wa, start, length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (entry)
        {
            std::memcpy(entry->section_start, start, sizeof start);
            std::memcpy(entry->section_length, length, sizeof length);
            entry->has_sections = true;
        }
    }
    for (unsigned kind = 0; kind < 5; ++kind)
    {
        MDB_rgn_section_type& section = sd.sections[kind];
        section.start = start[kind];
        section.length = length[kind];
        // Reading starts at element 1 and at the section's first byte.
        section.next_number = 1;
        section.next_offset = start[kind];
    }
    sd.sections_of = number;
    const std::uint32_t flags = wa->tre.ext_ofs_flags;
    // The locations are read when the flags announce section offsets. A table that holds just the
    // region mask is left to SubdivQualifies.
    if (!sd.aux.loaded && ((flags & 7) != 0 || sd.precision != 0 || (flags >> 17 & 1) != 0))
        return mdb_get_aux_lctn_rec(wa, number);
    return MDB_STATUS_SUCCESS;
}

int mdb_get_nxt_rgn(MDB_work_area_tag_type* wa, std::uint8_t from)
{
    const MDB_tre_block_type& tre = wa->tre;
    // A level without subdivisions is replaced by the next one above that has some.
    unsigned level = from;
    while (level <= tre.max_level && level < gcMdbLevelCount && tre.level_subdiv_count[level] == 0)
        ++level;
    if (level > tre.max_level || level >= gcMdbLevelCount)
        return MDB_STATUS_NOTHING;
    // The top level has no parents to follow, so its subdivisions are walked by number alone. On
    // lower levels the order comes from the parents' child lists.
    const bool top = SubdivParentLevel(tre, level) >= gcMdbLevelCount;
    // Holds the last subdivision this level's walk reached, 0 before it starts. Other levels'
    // walks have their own, so advancing a parent does not disturb it.
    std::uint16_t& cursor = wa->search.subdiv_walk[level];
    for (;;)
    {
        std::uint16_t next = 0;
        int status = MDB_STATUS_SUCCESS;
        if (cursor != 0)
        {
            // The parent walk or an outside call may have loaded something else, and last_child
            // below must be the cursor's own.
            status = SubdivEnsureLoaded(wa, cursor);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            const bool last_in_level = !SubdivInLevel(tre, level, cursor + 1u);
            if (top)
            {
                // The cursor stays on the last subdivision, so asking again after the end gives
                // the same answer.
                if (last_in_level)
                    return MDB_STATUS_NOTHING;
                next = static_cast<std::uint16_t>(cursor + 1);
            }
            else if (wa->subdiv.last_child || last_in_level)
                status = SubdivFirstChild(wa, level, &next);
            else
                next = static_cast<std::uint16_t>(cursor + 1);
        }
        else if (top)
            next = tre.level_first_subdiv[level];
        else
            status = SubdivFirstChild(wa, level, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Subdivisions outside the window are passed over as loading them one by one would: on
        // to the next, or to the step's end as loaded.
        bool ends_step = false;
        const std::uint16_t missed = SubdivMissedUpTo(wa, next, &ends_step);
        if (ends_step)
        {
            // The next pass treats the step's end as just visited and goes on to the next parent's
            // first child, or finishes on the top level. With children 20 to 24 all outside the
            // window, the cursor goes straight to 24.
            cursor = missed;
            continue;
        }
        // missed did not end a step, so the number after it is still a child of the same parent.
        // If 20 to 22 lie outside, 23 is loaded next.
        if (missed != 0)
            next = static_cast<std::uint16_t>(missed + 1);
        cursor = next;
        status = mdb_get_rlrec(wa, next, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        bool qualifies = false;
        status = SubdivQualifies(wa, &qualifies);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (qualifies)
            return MDB_STATUS_SUCCESS;
    }
}

int mdb_load_subdiv(MDB_work_area_tag_type* wa, std::uint16_t number)
{
    // Loads by number without touching the walk's cursors, so it can be called between steps of a
    // walk.
    if (wa->tre.subdiv_number == number && wa->subdiv.sections_of == number)
        return MDB_STATUS_SUCCESS;
    if (wa->tre.subdiv_number != number)
    {
        const int status = mdb_get_rlrec(wa, number, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return mdb_get_rrec(wa);
}

int mdb_start_single_subdiv(MDB_work_area_tag_type* wa, std::uint32_t* cursor)
{
    const std::uint16_t single = wa->search.single_subdiv;
    // No single subdivision was asked for: this is a success, and the caller's cursor is left as
    // it was.
    if (single == 0)
        return MDB_STATUS_SUCCESS;
    wa->tre.subdiv_number = 0;
    wa->subdiv.sections_of = 0;
    // Asks for the locations whatever the precision, which the walk's loading does not do.
    int status = mdb_get_rlrec(wa, single, true);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_get_rrec(wa);
    // The number goes into the upper 16 bits and the lower half starts at 0: subdivision 0x12
    // gives 0x00120000. On failure the cursor is not written.
    if (status == MDB_STATUS_SUCCESS)
        *cursor = static_cast<std::uint32_t>(single) << 16;
    return status;
}

int MDB_get_1st_rgn(MDB_work_area_tag_type* wa, std::uint16_t* number)
{
    if (!number)
        return MDB_STATUS_FAILURE;
    // A mask of 0 lets subdivisions qualify by the window alone.
    wa->search.region_mask = 0;
    const int status = mdb_reset_srch_wa(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_get_nxt_rgn(wa, number);
}

int MDB_get_nxt_rgn(MDB_work_area_tag_type* wa, std::uint16_t* number)
{
    if (!number)
        return MDB_STATUS_FAILURE;
    // The end of the walk is returned as MDB_STATUS_NOTHING, and then number is not written.
    const int status = mdb_get_nxt_rgn(wa, wa->search.rsltn_level);
    if (status == MDB_STATUS_SUCCESS)
        *number = wa->tre.subdiv_number;
    return status;
}

int MDB_get_rgn_bbox(MDB_work_area_tag_type* wa, MDB_bbox_type* box, std::uint16_t number)
{
    if (!wa || !box)
        return MDB_STATUS_FAILURE;
    // This may replace the loaded subdivision; a walk in progress reloads its own at the next
    // step.
    const int status = SubdivEnsureLoaded(wa, number);
    if (status == MDB_STATUS_SUCCESS)
        *box = wa->subdiv.bbox;
    return status;
}

// Gives the bytes needed to store an index from 0 to count - 1. It works on count - 1 because that
// is the largest index: 256 items fit in one byte, 257 need two and 65537 need three. A count of 0
// needs no field and is caught first, since count - 1 would wrap.
std::uint8_t mdb_get_ndx_fld_sz(std::uint32_t count)
{
    if (count == 0)
        return 0;
    std::uint8_t bytes = 1;
    for (std::uint32_t rest = (count - 1) >> 8; rest != 0; rest >>= 8)
        ++bytes;
    return bytes;
}
