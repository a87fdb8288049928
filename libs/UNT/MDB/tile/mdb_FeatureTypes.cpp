/*
 * Turns the stored type lists of a map into type tables sorted by type, each row carrying a mask
 * of its subtypes. The three MDB_get functions share FlistKindList, which reads the basic list and
 * then the extended list into one table. For each list mdb_read_flist_file decodes and filters the
 * entries, FlistAdd merges them into the table and FlistSort orders the result. The arrays belong
 * to the caller; the table only tracks how far they are filled. mdb_type_in_map searches such a
 * table by halves and so depends on the sort.
 */
#include "UNT/MDB/tile/mdb_FeatureTypes.h"

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_StadiumTypes.h"

#include <algorithm>

namespace
{
// Mask of a type from a list without subtypes: any nonzero mask tested against it matches.
constexpr std::uint32_t kFlistAllSubtypes = 0xFFFFFFFFu;
// Compared after FlistMapType, so the stored byte of this type is 0x0D.
constexpr std::uint16_t kFlistStadiumType = 0x10D;
constexpr std::uint8_t kFlistStadiumSubtype = 22;

// Decides whether the third byte of an entry is a subtype, and so where the bytes after it lie.
bool FlistHasSubtypes(std::uint8_t kind)
{
    return kind != MDB_FLIST_LINES && kind != MDB_FLIST_AREAS && kind != MDB_FLIST_MDR_AREAS;
}

std::uint16_t FlistMapType(std::uint8_t kind, std::uint8_t byte)
{
    switch (kind)
    {
    case MDB_FLIST_LINES:
        return byte & 0x3F;
    case MDB_FLIST_EXT_POINTS:
    case MDB_FLIST_MDR_EXT_POINTS:
        return static_cast<std::uint16_t>(byte + 256);
    case MDB_FLIST_EXT_LINES:
        return static_cast<std::uint16_t>(byte + 64);
    case MDB_FLIST_EXT_AREAS:
    case MDB_FLIST_MDR_EXT_AREAS:
        return static_cast<std::uint16_t>(byte + 128);
    default:
        return byte & 0x7F;
    }
}

// Each basic kind has its own flag bit and the extended kinds share bit 9. The search index kinds
// also end up at bit 9, so their flags must have it clear when the entries carry no region byte.
bool FlistHasRegionByte(std::uint8_t kind, std::uint32_t flags)
{
    switch (kind)
    {
    case MDB_FLIST_POINTS:
        return flags >> 8 & 1;
    case MDB_FLIST_LINES:
        return flags >> 6 & 1;
    case MDB_FLIST_AREAS:
        return flags >> 7 & 1;
    default:
        return flags >> 9 & 1;
    }
}

// Subtypes from 32 up have no bit in the mask. Returning 0 avoids a shift by the full width, which
// is undefined.
std::uint32_t FlistSubtypeBit(std::uint8_t subtype)
{
    return subtype < 32 ? 1u << subtype : 0u;
}

// Merges an entry into the table: a known type only gains a subtype bit, so type 5 with subtypes 1
// and 3 takes one row with mask 0x0A. Returns the limit status when a new row has no room; rows
// added before that stay.
int FlistAdd(MDB_type_tbl_type* t, bool with_subtypes, std::uint16_t type, std::uint8_t subtype,
             std::uint8_t region)
{
    const std::uint32_t bit = with_subtypes ? FlistSubtypeBit(subtype) : kFlistAllSubtypes;
    int at = t->count - 1;
    while (at >= 0 && t->types[at] != type)
        --at;
    if (at < 0)
    {
        if (t->count >= t->capacity)
            return MDB_STATUS_LIMIT;
        at = t->count++;
        t->types[at] = type;
        // The caller's array may hold anything, so a new row starts from a known mask before the
        // bit is merged below.
        if (t->masks)
            t->masks[at] = with_subtypes ? 0 : kFlistAllSubtypes;
    }
    if (t->masks)
        t->masks[at] |= bit;
    // The stored region is one-based with 0 for none, and the entry keeps it zero-based: 3 becomes
    // 2. Rows are unique by type and region together, so one type may have several.
    if (t->regions && region != 0)
    {
        int r = 0;
        while (r < t->rgn_count &&
               (t->regions[r].type != type || t->regions[r].region != region - 1))
            ++r;
        if (r == t->rgn_count)
        {
            if (t->rgn_count >= t->rgn_capacity)
                return MDB_STATUS_LIMIT;
            t->regions[r] = {type, static_cast<std::uint8_t>(region - 1), 0};
            ++t->rgn_count;
        }
        t->regions[r].mask |= bit;
    }
    return MDB_STATUS_SUCCESS;
}

// Sorts the (type, mask) pairs by type when they are not strictly ascending (stable, in place).
void FlistSort(MDB_type_tbl_type* t)
{
    // An insertion sort, a single pass of comparisons when the table is already in order. Each
    // mask moves with its type; region entries name their own type and need no reordering.
    for (std::uint16_t i = 1; i < t->count; ++i)
    {
        if (t->types[i - 1] < t->types[i])
            continue;
        const std::uint16_t type = t->types[i];
        const std::uint32_t mask = t->masks ? t->masks[i] : 0;
        std::uint16_t j = i;
        for (; j > 0 && t->types[j - 1] > type; --j)
        {
            t->types[j] = t->types[j - 1];
            if (t->masks)
                t->masks[j] = t->masks[j - 1];
        }
        t->types[j] = type;
        if (t->masks)
            t->masks[j] = mask;
    }
}

int FlistKindList(MDB_work_area_tag_type* wa, std::uint8_t basic_kind, std::uint16_t* types,
                  std::int16_t capacity, std::uint16_t* count, std::uint32_t* masks,
                  MDB_rgn_fltr_type* regions, std::uint16_t rgn_capacity, std::uint16_t* rgn_count)
{
    // The capacity is signed here but unsigned in the table, so a negative one must be refused
    // before the cast.
    if (!wa || !types || !count || capacity < 0)
        return MDB_STATUS_FAILURE;
    const MDB_tre_block_type& tre = wa->tre;
    const MDB_flist_info_type* basic = basic_kind == MDB_FLIST_POINTS  ? &tre.point_types
                                       : basic_kind == MDB_FLIST_LINES ? &tre.line_types
                                                                       : &tre.area_types;
    const MDB_flist_info_type* extended = basic_kind == MDB_FLIST_POINTS  ? &tre.ext_point_types
                                          : basic_kind == MDB_FLIST_LINES ? &tre.ext_line_types
                                                                          : &tre.ext_area_types;
    const mpl::Filter_t* filter = basic_kind == MDB_FLIST_POINTS  ? &wa->point_filter
                                  : basic_kind == MDB_FLIST_LINES ? &wa->line_filter
                                                                  : &wa->area_filter;
    MDB_type_tbl_type table = {
        types, masks, static_cast<std::uint16_t>(capacity), 0, regions, rgn_capacity, 0};
    *count = 0;
    if (rgn_count)
        *rgn_count = 0;
    int status = mdb_read_flist(wa, basic_kind, basic, wa->search.rsltn_level, filter, &table);
    if (status == MDB_STATUS_SUCCESS)
    {
        // Each extended kind is its basic kind plus 3 in the enumeration, and this sum relies on
        // it. The second read appends to the rows of the first and sorts them all again.
        status = mdb_read_flist(wa, static_cast<std::uint8_t>(basic_kind + 3), extended,
                                wa->search.rsltn_level, filter, &table);
        // Only a missing extended list is forgiven; a missing basic list has already skipped this
        // block.
        if (status == MDB_STATUS_NOTHING)
            status = MDB_STATUS_SUCCESS;
    }
    *count = table.count;
    // Counts are handed out on failure too, covering the rows stored so far, but only a successful
    // status promises that they are sorted.
    if (rgn_count)
        *rgn_count = table.rgn_count;
    return status;
}
} // namespace

// The same word holds the 0x8000 flag that mdb_pti_exists tests, so the other bits are masked off.
std::uint8_t mdb_stadium_flags(const MDB_work_area_tag_type* wa)
{
    return static_cast<std::uint8_t>(wa->rgn.ext_value68 & 7);
}

int mdb_read_flist(MDB_work_area_tag_type* wa, std::uint8_t kind, const MDB_flist_info_type* info,
                   std::uint8_t level, const mpl::Filter_t* filter, MDB_type_tbl_type* table)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    return mdb_read_flist_file(wa->tre.tre_file, kind, info, wa->tre.ext_ofs_flags,
                               mdb_stadium_flags(wa), level, filter, table);
}

// An entry is a type byte, a level byte, then a subtype, a region and two override bytes, each
// part only when the kind and flags call for it. Stops at the first failing read or full table,
// leaving the rows added by then unsorted.
int mdb_read_flist_file(MDB_file_hndl_type file, std::uint8_t kind, const MDB_flist_info_type* info,
                        std::uint32_t flags, std::uint8_t stadium, std::uint8_t level,
                        const mpl::Filter_t* filter, MDB_type_tbl_type* table)
{
    if (!info || !table || !table->types)
        return MDB_STATUS_FAILURE;
    if (info->offset == 0)
        return MDB_STATUS_NOTHING;
    const bool with_subtypes = FlistHasSubtypes(kind);
    const bool region_byte = FlistHasRegionByte(kind, flags);
    const bool override = kind == MDB_FLIST_EXT_POINTS && (flags >> 22 & 1);
    // At most 2 + 1 + 1 + 2 = 6 bytes, the size of the entry buffer below. Longer records are
    // fine, since the loop steps by the record size and ignores the rest.
    const std::uint32_t needed = 2u + with_subtypes + region_byte + 2u * override;
    // With shorter records the optional fields would be taken from the next record; an empty list
    // has nothing to misread.
    if (info->rec_size < needed)
        return info->count == 0 ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    // File positions are signed 32-bit. Summing in 64 bits first makes sure that the 32-bit
    // products in the loop cannot wrap.
    if (info->offset + std::uint64_t{info->count} * info->rec_size > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    std::uint8_t buffer[255];
    mdb_fbuf_type reader;
    int status = mdb_fbuf_init(&reader, file, static_cast<std::int32_t>(info->offset), buffer,
                               sizeof buffer);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < info->count; ++i)
    {
        mdb_fbuf_seek(&reader, static_cast<std::int32_t>(info->offset + i * info->rec_size));
        std::uint8_t entry[6] = {};
        status = mdb_fbuf_fetch(&reader, entry, static_cast<std::uint16_t>(needed), nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The override bytes (extended points) name types no reader of this engine knows
        // yet, so no entry is left out for them.
        const std::uint16_t type = FlistMapType(kind, entry[0]);
        const std::uint8_t subtype = with_subtypes ? entry[2] : 0;
        // The region follows the subtype when there is one: offset 3 with subtypes, 2 without.
        const std::uint8_t region = region_byte ? entry[2 + with_subtypes] : 0;
        // An entry stays only when its level byte is at least the requested level: byte 3 passes
        // level 2 but not level 4.
        if (entry[1] < level || (filter && !filter->has(type, subtype)))
            continue;
        status = FlistAdd(table, with_subtypes, type, subtype, region);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The stadium entry also brings in the types its flags stand for, in the same region:
        // flags 5 add mapping rows 0 and 2. These rows do not go through the filter, only the
        // stadium entry did.
        if (kind == MDB_FLIST_EXT_POINTS && type == kFlistStadiumType &&
            subtype == kFlistStadiumSubtype)
            for (unsigned bit = 0; bit < 3; ++bit)
                if (stadium >> bit & 1)
                {
                    const mdb_stadium_mapping_type& row = mdb_stadium_poi_flags_type_mappings[bit];
                    status = FlistAdd(table, true, row.type, row.subtype, region);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                }
    }
    // Covers the whole table, including rows that an earlier list left in it.
    FlistSort(table);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_pnt_flist(MDB_work_area_tag_type* wa, std::uint16_t* types, std::int16_t capacity,
                      std::uint16_t* count, std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                      std::uint16_t rgn_capacity, std::uint16_t* rgn_count)
{
    return FlistKindList(wa, MDB_FLIST_POINTS, types, capacity, count, masks, regions, rgn_capacity,
                         rgn_count);
}

int MDB_get_line_flist(MDB_work_area_tag_type* wa, std::uint16_t* types, std::int16_t capacity,
                       std::uint16_t* count, std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                       std::uint16_t rgn_capacity, std::uint16_t* rgn_count)
{
    return FlistKindList(wa, MDB_FLIST_LINES, types, capacity, count, masks, regions, rgn_capacity,
                         rgn_count);
}

int MDB_get_area_flist(MDB_work_area_tag_type* wa, std::uint16_t* types, std::int16_t capacity,
                       std::uint16_t* count, std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                       std::uint16_t rgn_capacity, std::uint16_t* rgn_count)
{
    return FlistKindList(wa, MDB_FLIST_AREAS, types, capacity, count, masks, regions, rgn_capacity,
                         rgn_count);
}

int mdb_type_in_map(std::uint16_t type, std::uint32_t mask, const std::uint16_t* types,
                    const std::uint32_t* masks, std::uint16_t count, std::uint16_t* index)
{
    if (!types)
        return MDB_STATUS_NOTHING;
    // Works only on ascending types. Searching 8 in 3, 7, 12 lands on 12, which the comparison
    // then rejects.
    const std::uint16_t* found = std::lower_bound(types, types + count, type);
    if (found == types + count || *found != type)
        return MDB_STATUS_NOTHING;
    const auto at = static_cast<std::uint16_t>(found - types);
    // One common bit is enough: a row with 0x0A matches mask 0x08 but not 0x04.
    if (masks && (masks[at] & mask) == 0)
        return MDB_STATUS_NOTHING;
    if (index)
        *index = at;
    return MDB_STATUS_SUCCESS;
}
