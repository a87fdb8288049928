#include "UNT/MDB/index/mdb_MdrLloc.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrAccel.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// The raw record of a level, without following its reference.
int MdrLlocRaw(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* s, std::uint32_t n,
               std::uint8_t level)
{
    switch (level)
    {
    case gcMdrLevelStreet:
        return MDB_mdr_get_street(wa, s, n);
    case gcMdrLevelCity:
        return MDB_mdr_get_city_lloc(wa, s, n);
    case gcMdrLevelState:
        return MDB_mdr_get_state_lloc(wa, s, n);
    case gcMdrLevelCountry:
        return MDB_mdr_get_cntry_lloc(wa, s, n);
    default:
        return MDB_STATUS_FAILURE;
    }
}

// A state or country street-location record, followed to the street when its table says so.
int MdrLlocUpper(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* s, std::uint32_t n,
                 std::uint8_t level)
{
    int status = MdrLlocRaw(wa, s, n, level);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!(mdb_mdr_lloc_tbl(wa, level)->flags & 0x1000))
        return MDB_STATUS_SUCCESS;
    if (s->ref == 0)
        return MDB_STATUS_NOTHING;
    return MDB_mdr_get_street(wa, s, s->ref);
}

// The level (2 or 3) that the city level's upward references name; 0 when neither has records.
std::uint8_t MdrLlocUpperLevel(const MDB_mdr_work_area_type* wa)
{
    if (wa->state_lloc_tbl.count != 0)
        return gcMdrLevelState;
    if (wa->cntry_lloc_tbl.count != 0)
        return gcMdrLevelCountry;
    return 0;
}

// The end of a slice that starts at a spell record's reference: the next spell record with a
// reference and its own-name flag gives that reference - 2, else the table's last record.
struct MdrLlocSpell_t
{
    std::uint32_t ref;
    std::uint32_t ref2;
    std::uint8_t own;
};

int MdrLlocSpellAt(MDB_mdr_work_area_type* wa, bool country, std::uint32_t n, MdrLlocSpell_t* out)
{
    if (country)
    {
        MDB_mdr_ucntry_alpha_spl_type s;
        const int status = MDB_mdr_get_cntry_alpha_spl(wa, &s, n);
        *out = {s.lloc_ref, s.lloc_ref2, s.own_name};
        return status;
    }
    MDB_mdr_ustate_alpha_spl_type s;
    const int status = MDB_mdr_get_state_alpha_spl(wa, &s, n);
    *out = {s.lloc_ref, 0, s.own_name};
    return status;
}

int MdrLlocOwnerRange(MDB_mdr_work_area_type* wa, bool country, std::uint32_t owner,
                      std::int32_t* first, std::int32_t* last)
{
    const MDB_mdr_tbl_type& spell = country ? wa->cntry_spell_tbl : wa->state_spell_tbl;
    const MDB_mdr_tbl_type& lloc = country ? wa->cntry_lloc_tbl : wa->state_lloc_tbl;
    MdrLlocSpell_t s;
    int status = MdrLlocSpellAt(wa, country, owner, &s);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A zone country: its second reference into the range that the header closes.
    const bool zone = s.ref == 0 && country && s.ref2 != 0;
    const std::uint32_t ref = zone ? s.ref2 : s.ref;
    if (ref == 0 || lloc.count == 0)
        return MDB_STATUS_NOTHING;
    *first = static_cast<std::int32_t>(ref - 1);
    std::int64_t end = zone ? std::int64_t{wa->cntry_range_end} - 1 : std::int64_t{lloc.count} - 1;
    for (std::uint32_t n = owner + 1; n <= spell.count; ++n)
    {
        MdrLlocSpell_t next;
        status = MdrLlocSpellAt(wa, country, n, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t r = zone ? (next.ref == 0 ? next.ref2 : 0) : next.ref;
        if (r != 0 && next.own)
        {
            end = std::int64_t{r} - 2;
            break;
        }
    }
    *last = static_cast<std::int32_t>(end);
    return MDB_STATUS_SUCCESS;
}

// The street-location reference of a city record (the table keeps it as a record number or
// as a position).
std::uint32_t MdrLlocCityRef(const MDB_mdr_work_area_type* wa, const MDB_mdr_ucity_type& c)
{
    return (wa->city_tbl.flags & 0x100) ? c.lloc_rnum : c.lloc_pos;
}

int MdrLlocCityRange(MDB_mdr_work_area_type* wa, std::uint32_t city, std::int32_t* first,
                     std::int32_t* last)
{
    if (wa->city_tbl.count == 0)
        return MDB_STATUS_NOTHING;
    MDB_mdr_ucity_type c;
    int status = MDB_mdr_get_city(wa, &c, city);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t ref = MdrLlocCityRef(wa, c);
    if (ref == 0)
        return MDB_STATUS_NOTHING;
    *first = static_cast<std::int32_t>(ref - 1);
    std::uint32_t group = 0;
    std::uint32_t count = 0;
    status = MDB_mdr_find_exact_city_matches(wa, city, &group, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::int64_t end = std::int64_t{wa->city_lloc_tbl.count} - 1;
    for (std::uint32_t n = std::max(group + count, city + 1); n <= wa->city_tbl.count; ++n)
    {
        status = MDB_mdr_get_city(wa, &c, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t r = MdrLlocCityRef(wa, c);
        if (r != 0 && c.own_name)
        {
            end = std::int64_t{r} - 2;
            break;
        }
    }
    *last = static_cast<std::int32_t>(end);
    return MDB_STATUS_SUCCESS;
}
} // namespace

const MDB_mdr_tbl_type* mdb_mdr_lloc_tbl(const MDB_mdr_work_area_type* wa, std::uint8_t level)
{
    switch (level)
    {
    case gcMdrLevelStreet:
        return &wa->street_tbl;
    case gcMdrLevelCity:
        return &wa->city_lloc_tbl;
    case gcMdrLevelState:
        return &wa->state_lloc_tbl;
    case gcMdrLevelCountry:
        return &wa->cntry_lloc_tbl;
    default:
        return nullptr;
    }
}

int MDB_mdr_get_lloc_rec(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street,
                         std::uint32_t rnum, std::uint8_t level, std::uint8_t block_mode,
                         const MDB_mdr_city_lloc_blk_info_type* block)
{
    if (!wa || !street)
        return MDB_STATUS_FAILURE;
    *street = {};
    street->str_offset = gcMdrNone;
    const std::uint32_t cf = wa->city_lloc_tbl.flags;
    if (level == gcMdrLevelCity && block_mode)
    {
        if (!block || !(cf & 0x20000) || rnum == 0 || rnum > block->entries)
            return MDB_STATUS_FAILURE;
        std::uint32_t value = 0;
        const int status = MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(wa, &value, block->start, 0,
                                                                 block->entry_bits, rnum - 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint8_t upper = wa->state_tbl.count != 0 || wa->state_spell_tbl.count != 0
                                       ? gcMdrLevelState
                                       : gcMdrLevelCountry;
        return MdrLlocUpper(wa, street, value + block->base, upper);
    }
    if (level == gcMdrLevelState || level == gcMdrLevelCountry)
        return MdrLlocUpper(wa, street, rnum, level);
    int status = MdrLlocRaw(wa, street, rnum, level);
    if (status != MDB_STATUS_SUCCESS || level != gcMdrLevelCity)
        return status;
    if (cf & 0x20000)
    {
        const std::uint8_t upper = MdrLlocUpperLevel(wa);
        if (upper == 0)
            return MDB_STATUS_FAILURE;
        if (street->ref == 0)
            return MDB_STATUS_NOTHING;
        return MdrLlocUpper(wa, street, street->ref, upper);
    }
    if (!(cf & 0x800))
        return MDB_STATUS_SUCCESS;
    if (street->ref == 0)
        return MDB_STATUS_NOTHING;
    return MDB_mdr_get_street(wa, street, street->ref);
}

int MDB_mdr_get_csc_lloc_range(MDB_mdr_work_area_type* wa, std::uint32_t owner, std::uint8_t level,
                               std::int32_t* first, std::int32_t* last)
{
    if (!wa || !first || !last)
        return MDB_STATUS_FAILURE;
    *first = *last = -1;
    int status = MDB_STATUS_SUCCESS;
    std::uint32_t count = wa->street_tbl.count;
    if (level == gcMdrLevelCity)
    {
        status = MdrLlocCityRange(wa, owner, first, last);
        count = wa->city_lloc_tbl.count;
    }
    else if (level == gcMdrLevelState || level == gcMdrLevelCountry)
    {
        status = MdrLlocOwnerRange(wa, level == gcMdrLevelCountry, owner, first, last);
        count = mdb_mdr_lloc_tbl(wa, level)->count;
    }
    else
    {
        *first = 0;
        *last = static_cast<std::int32_t>(count) - 1;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (*last < *first || static_cast<std::uint32_t>(*first) >= count)
        return MDB_STATUS_NOTHING;
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_city_lloc_blk_info(MDB_mdr_work_area_type* wa, std::uint32_t city,
                                   MDB_mdr_city_lloc_blk_info_type* block)
{
    if (!wa || !block)
        return MDB_STATUS_FAILURE;
    *block = {};
    const std::uint32_t lf = wa->city_lloc_tbl.flags;
    const std::uint32_t cf = wa->city_tbl.flags;
    if (city == 0 || city > wa->city_tbl.count || (lf & 0x60000) != 0x60000 ||
        (cf & 0xC10) != 0xC10)
        return MDB_STATUS_FAILURE;
    MDB_mdr_ucity_type c;
    int status = MDB_mdr_get_city(wa, &c, city);
    if (status == MDB_STATUS_SUCCESS && !c.own_name)
        status = MDB_mdr_get_city(wa, &c, c.primary_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    block->start = c.lloc_pos;
    block->owner = c.spell_rnum;
    std::uint32_t end = wa->city_lloc_tbl.size;
    for (std::uint32_t n = city + 1; n <= wa->city_tbl.count; ++n)
    {
        MDB_mdr_ucity_type next;
        status = MDB_mdr_get_city(wa, &next, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if ((next.map_lbl & 0x800000) && next.own_name)
        {
            end = next.lloc_pos;
            break;
        }
    }
    if (end < block->start)
        return MDB_STATUS_FAILURE;
    block->bytes = end - block->start;
    const bool country = wa->state_spell_tbl.count == 0;
    const MDB_mdr_tbl_type& lloc = country ? wa->cntry_lloc_tbl : wa->state_lloc_tbl;
    std::int32_t first = 0;
    std::int32_t last = 0;
    status = MdrLlocOwnerRange(wa, country, block->owner, &first, &last);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t records =
        last >= first ? static_cast<std::uint32_t>(last - first + 1) : lloc.count;
    block->base = static_cast<std::uint32_t>(first) + 1;
    block->entry_bits = mdb_mdr_get_offset_bit_sz(records);
    if (block->entry_bits == 0)
        return MDB_STATUS_FAILURE;
    block->entries =
        static_cast<std::uint32_t>(std::uint64_t{block->bytes} * 8 / block->entry_bits);
    if (block->entry_bits > 7)
        return MDB_STATUS_SUCCESS;
    // A last byte's fill bits read as zero entries.
    while (block->entries > 1)
    {
        std::uint32_t value = 0;
        status = MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(wa, &value, block->start, 0,
                                                       block->entry_bits, block->entries - 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (value != 0)
            break;
        --block->entries;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_find_exact_strt_mtch_msb(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                     std::uint8_t level, std::int32_t* first, std::uint32_t* count)
{
    if (!wa || !first || !count || level > gcMdrLevelCountry)
        return MDB_STATUS_FAILURE;
    *first = -1;
    *count = 0;
    const MDB_mdr_tbl_type* t = mdb_mdr_lloc_tbl(wa, level);
    if (!(t->flags & 0x2))
        return MDB_STATUS_FAILURE;
    MDB_mdr_ustreet_type s;
    int status = MdrLlocRaw(wa, &s, rnum, level);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t start = rnum;
    while (!(s.map_lbl & 0x800000) && start > 1)
    {
        status = MdrLlocRaw(wa, &s, --start, level);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::uint32_t end = rnum + 1;
    for (; end <= t->count; ++end)
    {
        status = MdrLlocRaw(wa, &s, end, level);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (s.map_lbl & 0x800000)
            break;
    }
    *first = static_cast<std::int32_t>(start - 1);
    *count = end - start;
    return MDB_STATUS_SUCCESS;
}

std::uint32_t mdb_mdr_get_lloc_acc_tbl_num(const MDB_mdr_work_area_type* wa, std::uint8_t level)
{
    if (!wa)
        return 0;
    switch (level)
    {
    case gcMdrLevelStreet:
        return wa->street_tbl.flags >> 2 & 7;
    case gcMdrLevelCity:
        return wa->city_lloc_tbl.flags >> 12 & 7;
    case gcMdrLevelState:
        return wa->state_lloc_tbl.flags >> 13 & 7;
    case gcMdrLevelCountry:
    {
        const std::uint32_t n = wa->cntry_lloc_tbl.flags >> 13 & 7;
        return n != 0 ? n : wa->cntry_lloc_tbl.flags >> 18 & 7;
    }
    default:
        return 0;
    }
}

int mdb_mdr_lloc_accel_range(MDB_mdr_work_area_type* wa, std::uint8_t level, std::uint32_t owner,
                             const char* text, std::uint32_t elements, std::int32_t* first,
                             std::int32_t* last)
{
    if (!wa || !text || !first || !last)
        return MDB_STATUS_FAILURE;
    const std::uint32_t number = mdb_mdr_get_lloc_acc_tbl_num(wa, level);
    const MDB_mdr_tbl_type* table = mdb_mdr_lloc_tbl(wa, level);
    if (number == 0 || !table || level == gcMdrLevelCity || elements == 0)
        return MDB_STATUS_NOTHING;
    MDB_mdr_splfnd_tbl_type accel;
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    int status = mdb_mdr_get_splfnd_tbl(wa, number, table->count, &accel);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (level == gcMdrLevelStreet)
        status = mdb_mdr_accel_srch(wa, &accel, &at, &count, nullptr, text, elements, false);
    else
        status = mdb_mdr_csc_accel_srch(
            wa, &accel, &at, &count, nullptr, text, elements, owner,
            level == gcMdrLevelState ? gcMdrAccelState : gcMdrAccelCountry, false);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // 0-based, in the signed range of the searches (formed in 64 bits: an entry number from
    // the file may lie anywhere in 32).
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    *first = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{at} - 1, top));
    *last =
        count == 0
            ? *first
            : static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{at} + count - 2, top));
    return MDB_STATUS_SUCCESS;
}

namespace
{
// An entry of the street name index: its prefix length (flag bits 8-15) and its street.
int MdrLlocNdxEntry(MDB_mdr_work_area_type* wa, std::uint32_t entry, char* key, std::uint32_t size,
                    std::uint32_t* street)
{
    const MDB_mdr_tbl_type& t = wa->lloc_ndx_tbl;
    const std::uint32_t length = t.flags >> 8 & 0xFF;
    if (entry == 0 || entry > t.count || length > t.rec_size)
        return MDB_STATUS_FAILURE;
    mdb_mdr_detail::Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, entry, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length > r.length)
        return MDB_STATUS_FAILURE;
    if (key)
    {
        const std::uint32_t n = std::min(length, size - 1);
        std::memcpy(key, r.bytes, n);
        key[n] = '\0';
    }
    r.at = length;
    *street = r.Take(t.rec_size - length);
    return r.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_mdr_get_lloc_ndx_lloc_ids(MDB_mdr_work_area_type* wa, std::uint32_t entry,
                                  std::uint32_t* first, std::uint32_t* end)
{
    if (!wa || !first || !end)
        return MDB_STATUS_FAILURE;
    *first = *end = 0;
    int status = MdrLlocNdxEntry(wa, entry, nullptr, 0, first);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (entry == wa->lloc_ndx_tbl.count)
    {
        *end = wa->street_tbl.count;
        return MDB_STATUS_SUCCESS;
    }
    return MdrLlocNdxEntry(wa, entry + 1, nullptr, 0, end);
}

int mdb_mdr_get_lloc_ndx_key(MDB_mdr_work_area_type* wa, std::uint32_t entry, char* key,
                             std::uint32_t size)
{
    if (!wa || !key || size == 0)
        return MDB_STATUS_FAILURE;
    std::uint32_t street = 0;
    return MdrLlocNdxEntry(wa, entry, key, size, &street);
}
