#include "UNT/MDB/tile/mdb_Japan.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr std::uint32_t gcJapanNone = 0xFFFFFFFFu;

// One parent record (prefecture or prefecture-city) as its table's flags lay it out.
struct JapanParent_t
{
    std::uint32_t label1 = gcJapanNone;
    std::uint32_t label2 = gcJapanNone;
    bool alias = false;
    std::uint32_t child = 0;
    std::uint32_t skey = gcJapanNone;
};

// The two tables of one level of parents: the parents, their children and the sort-key area.
struct JapanLevel_t
{
    const MDB_tbl_desc_type& parents;
    const MDB_tbl_desc_type& children;
    const MDB_tbl_desc_type& skeys;
};

JapanLevel_t JapanCities(const MDB_work_area_tag_type* wa)
{
    return {wa->lbl.tbl236, wa->lbl.tbl250, wa->lbl.tbl346};
}

JapanLevel_t JapanHousingAreas(const MDB_work_area_tag_type* wa)
{
    return {wa->lbl.tbl250, wa->lbl.tbl264, wa->lbl.tbl360};
}

// Bytes needed to hold a count (1 to 4).
std::uint32_t JapanChildFieldSize(std::uint32_t count)
{
    std::uint32_t n = 1;
    while (n < 4 && count >> (8 * n) != 0)
        ++n;
    return n;
}

// 0 when the table can be read at all, else its status.
int JapanTableStatus(const MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& table,
                     std::uint32_t number)
{
    if (!MDB_fopen_chk(wa->lbl.lbl_file) || table.size == 0)
        return MDB_STATUS_NOTHING;
    if (table.rec_size == 0)
        return MDB_STATUS_FAILURE;
    if (number == 0 || number == gcJapanNone || number > mdb_jpn_count(table))
        return MDB_STATUS_NOTHING;
    return MDB_STATUS_SUCCESS;
}

int JapanReadRecord(MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& table,
                    std::uint32_t number, std::uint8_t* bytes, std::uint32_t n)
{
    if (n > table.rec_size)
        return MDB_STATUS_FAILURE;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    const std::uint64_t at = table.offset + std::uint64_t{number - 1} * table.rec_size;
    return mdb_fread_at(wa->lbl.lbl_file, at, bytes, n);
}

// Reads parent record `number` (checked by the caller) of the level.
int JapanReadParent(MDB_work_area_tag_type* wa, const JapanLevel_t& level, std::uint32_t number,
                    JapanParent_t* parent)
{
    const std::uint32_t flags = level.parents.flags;
    const bool has1 = (flags & gcMdbJpnNoLabel1) == 0;
    const bool has2 = (flags & gcMdbJpnNoLabel2) == 0;
    const bool children = (flags & gcMdbJpnNoChildren) == 0;
    const std::uint32_t n = children ? JapanChildFieldSize(std::max(mdb_jpn_count(level.parents),
                                                                    mdb_jpn_count(level.children)))
                                     : 0;
    const std::uint32_t k = flags >> 3 & 7;
    std::uint8_t bytes[3 + 3 + 4 + 7] = {};
    const std::uint32_t size = (has1 ? 3 : 0) + (has2 ? 3 : 0) + n + k;
    const int status = JapanReadRecord(wa, level.parents, number, bytes, size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t at = 0;
    *parent = {};
    if (has1)
    {
        const std::uint32_t v = mdb_le(bytes, 3);
        parent->label1 = v & 0x3FFFFF;
        parent->alias = (v & gcMdbJpnAlias) != 0;
        at += 3;
    }
    if (has2)
    {
        parent->label2 = mdb_le(bytes + at, 3) & 0x3FFFFF;
        at += 3;
    }
    parent->child = mdb_le(bytes + at, n);
    at += n;
    if (k != 0)
        parent->skey = mdb_le(bytes + at, k);
    return MDB_STATUS_SUCCESS;
}

// The child range of parent p of the level.
int JapanRange(MDB_work_area_tag_type* wa, const JapanLevel_t& level, std::uint32_t p,
               mdb_jpn_range_type* range)
{
    if (range == nullptr)
        return MDB_STATUS_FAILURE;
    int status = JapanTableStatus(wa, level.parents, p);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((level.parents.flags & (gcMdbJpnNoLabel1 | gcMdbJpnNoChildren)) != 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t count = mdb_jpn_count(level.parents);
    const std::uint32_t child_count = mdb_jpn_count(level.children);
    JapanParent_t record;
    status = JapanReadParent(wa, level, p, &record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t scanned = p;
    if (record.alias)
    {
        scanned = record.child;
        if (scanned == 0 || scanned > count)
            return MDB_STATUS_FAILURE;
        status = JapanReadParent(wa, level, scanned, &record);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::uint32_t last = child_count;
    std::uint32_t skey_end = level.skeys.size;
    for (std::uint32_t next = scanned + 1; next <= count; ++next)
    {
        JapanParent_t following;
        status = JapanReadParent(wa, level, next, &following);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (following.alias)
            continue;
        if (following.child < 2)
            return MDB_STATUS_FAILURE;
        last = following.child - 1;
        skey_end = following.skey;
        break;
    }
    // A range must lie inside the child table, and its sort-key section inside its area.
    if (record.child == 0 || record.child > last + 1 || last > child_count)
        return MDB_STATUS_FAILURE;
    range->first = record.child;
    range->last = last;
    range->skey_offset = record.skey;
    range->skey_length = 0;
    if (record.skey != gcJapanNone)
    {
        if (skey_end < record.skey || skey_end > level.skeys.size)
            return MDB_STATUS_FAILURE;
        range->skey_length = skey_end - record.skey;
    }
    return MDB_STATUS_SUCCESS;
}

int JapanChildBySkey(MDB_work_area_tag_type* wa, const JapanLevel_t& level, std::uint32_t parent,
                     std::uint32_t j, std::uint32_t* child)
{
    if (child == nullptr)
        return MDB_STATUS_FAILURE;
    mdb_jpn_range_type range;
    int status = JapanRange(wa, level, parent, &range);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (range.last < range.first)
        return MDB_STATUS_NOTHING;
    const std::uint32_t d = range.last - range.first;
    if (j > d)
        return MDB_STATUS_NOTHING;
    std::uint32_t value = 0;
    status = mdb_jpn_skey_value(wa, level.skeys, range, mdb_jpn_skey_bits(d), j, &value);
    if (status == MDB_STATUS_SUCCESS)
        *child = range.first + value - 1;
    return status;
}
} // namespace

std::uint32_t mdb_jpn_skey_bits(std::uint32_t d)
{
    std::uint32_t bits = 1;
    while (bits < 32 && d >> bits != 0)
        ++bits;
    return bits;
}

int mdb_jpn_skey_value(MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& area,
                       const mdb_jpn_range_type& range, std::uint32_t bits, std::uint32_t j,
                       std::uint32_t* value)
{
    if (range.skey_offset == gcJapanNone || bits == 0 || bits > 32)
        return MDB_STATUS_FAILURE;
    const std::uint64_t first_bit = std::uint64_t{j} * bits;
    if (first_bit + bits > std::uint64_t{range.skey_length} * 8 ||
        std::uint64_t{range.skey_offset} + range.skey_length > area.size)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = std::uint64_t{area.offset} + range.skey_offset + first_bit / 8;
    if (at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_fbitbuf_init(wa->lbl.lbl_file, static_cast<std::uint32_t>(at), 0, &reader);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_fbitbuf_make_msb_first(&reader);
    const std::uint32_t skip = static_cast<std::uint32_t>(first_bit % 8);
    std::uint32_t ignored = 0;
    if (skip != 0)
        status = mdb_fbitbuf_get_bits_msb(&reader, &ignored, skip);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_get_bits_msb(&reader, value, bits);
    return status;
}

int get_prefecture_city_range(MDB_work_area_tag_type* wa, std::uint32_t p,
                              mdb_jpn_range_type* range)
{
    return wa == nullptr ? MDB_STATUS_FAILURE : JapanRange(wa, JapanCities(wa), p, range);
}

int get_housing_area_range(MDB_work_area_tag_type* wa, std::uint32_t p, mdb_jpn_range_type* range)
{
    return wa == nullptr ? MDB_STATUS_FAILURE : JapanRange(wa, JapanHousingAreas(wa), p, range);
}

int MDB_get_prefecture_rec(MDB_work_area_tag_type* wa, std::uint32_t number,
                           MDB_unpacked_prefecture_type* record)
{
    if (wa == nullptr || record == nullptr)
        return MDB_STATUS_FAILURE;
    const JapanLevel_t level = JapanCities(wa);
    int status = JapanTableStatus(wa, level.parents, number);
    JapanParent_t parent;
    if (status == MDB_STATUS_SUCCESS)
        status = JapanReadParent(wa, level, number, &parent);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *record = {gcJapanNone, 0, 0, 0, parent.label1, parent.label2};
    mdb_jpn_range_type range;
    status = JapanRange(wa, level, number, &range);
    if (status == MDB_STATUS_SUCCESS)
    {
        record->skey_offset = range.skey_offset;
        record->skey_length = range.skey_length;
        record->first_city = range.first;
        record->last_city = range.last;
    }
    return status;
}

int MDB_get_prefecture_city_rec(MDB_work_area_tag_type* wa, std::uint32_t number,
                                MDB_unpacked_prefecture_city_type* record)
{
    if (wa == nullptr || record == nullptr)
        return MDB_STATUS_FAILURE;
    const JapanLevel_t level = JapanHousingAreas(wa);
    int status = JapanTableStatus(wa, level.parents, number);
    JapanParent_t parent;
    if (status == MDB_STATUS_SUCCESS)
        status = JapanReadParent(wa, level, number, &parent);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *record = {gcJapanNone, 0, parent.label1, parent.label2, 0, 0};
    mdb_jpn_range_type range;
    status = JapanRange(wa, level, number, &range);
    if (status == MDB_STATUS_SUCCESS)
    {
        record->skey_offset = range.skey_offset;
        record->skey_length = range.skey_length;
        record->first_housing_area = range.first;
        record->last_housing_area = range.last;
    }
    return status;
}

int MDB_get_housing_area_rec(MDB_work_area_tag_type* wa, std::uint32_t number,
                             MDB_unpacked_housing_area_type* record)
{
    if (wa == nullptr || record == nullptr)
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type& table = wa->lbl.tbl264;
    int status = JapanTableStatus(wa, table, number);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t flags = table.flags;
    const bool present[4] = {(flags & gcMdbJpnNoLabel1) == 0, (flags & gcMdbJpnNoLabel2) == 0,
                             (flags & gcMdbJpnNoLatitude) == 0, (flags & gcMdbJpnNoLongitude) == 0};
    std::uint32_t size = 0;
    for (bool p : present)
        size += p ? 3 : 0;
    std::uint8_t bytes[12] = {};
    status = JapanReadRecord(wa, table, number, bytes, size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int32_t values[4] = {-1, -1, INT32_MIN, INT32_MIN};
    std::uint32_t at = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!present[i])
            continue;
        const std::uint32_t v = mdb_le(bytes + at, 3);
        at += 3;
        values[i] =
            i < 2 ? static_cast<std::int32_t>(v & 0x3FFFFF) : static_cast<std::int32_t>(v << 8);
    }
    *record = {values[0], values[1], values[2], values[3]};
    return MDB_STATUS_SUCCESS;
}

int MDB_get_pref_city_id_by_skey(MDB_work_area_tag_type* wa, std::uint32_t prefecture,
                                 std::uint32_t j, std::uint32_t* city)
{
    return wa == nullptr ? MDB_STATUS_FAILURE
                         : JapanChildBySkey(wa, JapanCities(wa), prefecture, j, city);
}

int MDB_get_housing_area_id_by_skey(MDB_work_area_tag_type* wa, std::uint32_t city, std::uint32_t j,
                                    std::uint32_t* housing_area)
{
    return wa == nullptr ? MDB_STATUS_FAILURE
                         : JapanChildBySkey(wa, JapanHousingAreas(wa), city, j, housing_area);
}

int mdb_jpn_get_labels(MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& table,
                       std::uint32_t number, std::uint32_t* label1, std::uint32_t* label2)
{
    int status = JapanTableStatus(wa, table, number);
    const bool has1 = (table.flags & gcMdbJpnNoLabel1) == 0;
    const bool has2 = (table.flags & gcMdbJpnNoLabel2) == 0;
    std::uint8_t bytes[6] = {};
    if (status == MDB_STATUS_SUCCESS)
        status = JapanReadRecord(wa, table, number, bytes, (has1 ? 3 : 0) + (has2 ? 3 : 0));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *label1 = has1 ? mdb_le(bytes, 3) & 0x3FFFFF : gcJapanNone;
    *label2 = has2 ? mdb_le(bytes + (has1 ? 3 : 0), 3) & 0x3FFFFF : gcJapanNone;
    return MDB_STATUS_SUCCESS;
}
