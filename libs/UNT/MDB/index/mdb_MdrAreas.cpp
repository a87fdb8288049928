#include "UNT/MDB/index/mdb_MdrRecords.h"

#include "GLO/glo_Exception.h"
#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using mdb_mdr_detail::Record_t;

std::uint8_t MdrAreaW(const MDB_mdr_tbl_type& t)
{
    return mdb_mdr_get_rnum_fld_sz(t.count);
}

int MdrAreaDone(int status, const Record_t& r)
{
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return r.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The info byte: own-name flag (bit 7), neutral flag (bit 6), language (bits 0-5).
template <typename Lang_t>
void MdrAreaInfo(std::uint32_t b, Lang_t* lang, std::uint8_t* own, std::uint8_t* neutral)
{
    *own = static_cast<std::uint8_t>(b >> 7 & 1);
    *neutral = static_cast<std::uint8_t>(b >> 6 & 1);
    *lang = static_cast<Lang_t>(b & 0x3F);
}

// An address format field: a record number when the table has 2 or more records, else 1 or 0
// without bytes.
std::uint32_t MdrAreaAddrFrmt(const MDB_mdr_work_area_type* wa, Record_t& r)
{
    const std::uint32_t count = wa->addr_frmt_tbl.count;
    return count >= 2 ? r.Take(mdb_mdr_get_rnum_fld_sz(count)) : count;
}

// The location field of a city record whose blocks are bit-packed (flags bit 11) holds a block
// offset, or for another name of a city the primary city's place: it is as wide as a record
// number for the larger of the city location table's size and the city count. Records sized
// for the table alone, one field narrower, are told apart by the record size.
std::uint32_t MdrAreaCityLlocPosW(const MDB_mdr_work_area_type* wa, std::uint32_t index_width)
{
    const std::uint32_t f = wa->city_tbl.flags;
    const std::uint32_t narrow = mdb_mdr_get_rnum_fld_sz(wa->city_lloc_tbl.size);
    const std::uint32_t wide =
        mdb_mdr_get_rnum_fld_sz(std::max(wa->city_lloc_tbl.size, wa->city_tbl.count));
    const std::uint32_t count = wa->addr_frmt_tbl.count;
    const std::uint32_t others =
        wa->map_rnum_size + index_width + 3 + ((f & 0x4) ? 2 : 0) +
        ((f & 0x8) ? wa->str_offset_size : 0) +
        ((f & 0x400) ? (wa->state_spell_tbl.count != 0 ? MdrAreaW(wa->state_spell_tbl)
                                                       : MdrAreaW(wa->cntry_spell_tbl))
                     : 0) +
        ((f & 0x1000) ? 1 : 0) + ((f & 0x2000) && count >= 2 ? mdb_mdr_get_rnum_fld_sz(count) : 0);
    return wa->city_tbl.rec_size == others + narrow ? narrow : wide;
}

int MdrAreaIdList(MDB_mdr_work_area_type* wa, const MDB_mdr_tbl_type& t, std::uint32_t n,
                  std::uint32_t* value)
{
    if (!wa || !value)
        return MDB_STATUS_FAILURE;
    *value = 0;
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, n, &r);
    if (status == MDB_STATUS_SUCCESS)
        *value = r.Take(t.rec_size);
    return MdrAreaDone(status, r);
}

int MdrAreaBitList(MDB_mdr_work_area_type* wa, const MDB_mdr_tbl_type& t, std::uint32_t n,
                   std::uint32_t* value)
{
    if (!wa || !value)
        return MDB_STATUS_FAILURE;
    *value = 0;
    if (n == 0 || n > t.count || t.rec_size > 32)
        return MDB_STATUS_FAILURE;
    mdb_mdr_detail::Bits_t bits;
    const int status = mdb_mdr_detail::ReadBits(wa, t.offset, std::uint64_t{n - 1} * t.rec_size,
                                                t.rec_size, &bits);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = bits.Lsb(t.rec_size);
    return bits.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The alpha records of a spell record: first and count (to the next spell record's first
// alpha record, or to the alpha table's end for the last).
int MdrAreaCntryAlphaRun(MDB_mdr_work_area_type* wa, std::uint32_t country, std::uint32_t* first,
                         std::uint32_t* count, MDB_mdr_ucntry_alpha_spl_type* spell)
{
    int status = MDB_mdr_get_cntry_alpha_spl(wa, spell, country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = spell->first_alpha;
    std::uint32_t end = wa->cntry_alpha_tbl.count + 1;
    if (country < wa->cntry_spell_tbl.count)
    {
        MDB_mdr_ucntry_alpha_spl_type next;
        status = MDB_mdr_get_cntry_alpha_spl(wa, &next, country + 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        end = next.first_alpha;
    }
    *count = end > *first ? end - *first : 0;
    return MDB_STATUS_SUCCESS;
}

int MdrAreaAlphaCompare(const void* a, const void* b)
{
    const std::uint32_t x = static_cast<const MDB_mdr_ucntry_alpha_type*>(a)->map_rnum;
    const std::uint32_t y = static_cast<const MDB_mdr_ucntry_alpha_type*>(b)->map_rnum;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Reads count alpha records from first into list + at.
int MdrAreaReadAlphas(MDB_mdr_work_area_type* wa, std::uint32_t first, std::uint32_t count,
                      MDB_mdr_ucntry_alpha_type* list)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const int status = MDB_mdr_get_cntry_alpha(wa, &list[i], first + i);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

struct MdrAreaZoneSearch_t
{
    MDB_mdr_work_area_type* wa;
    std::uint32_t zone;
    int status;
};

mdb_bscf_rslt_type MdrAreaZoneCompare(void* context, std::int32_t index)
{
    auto* s = static_cast<MdrAreaZoneSearch_t*>(context);
    std::uint32_t v[2];
    s->status = MDB_mdr_get_cntry_zone(s->wa, static_cast<std::uint32_t>(index), v);
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    return s->zone == v[1] ? MDB_BSCF_MATCH : s->zone < v[1] ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

int MdrAreaZoneAlphas(MDB_mdr_work_area_type* wa, std::uint32_t country,
                      MDB_mdr_ucntry_alpha_type** list, std::uint32_t* count)
{
    const std::uint32_t zones = wa->cntry_zone_tbl.count;
    if (zones == 0 || zones > 0x7FFFFFFF)
        return MDB_STATUS_NOTHING;
    MdrAreaZoneSearch_t search{wa, country, MDB_STATUS_SUCCESS};
    std::int32_t position = 0;
    const std::uint32_t matches = mdb_binary_search(MdrAreaZoneCompare, &search, 1,
                                                    static_cast<std::int32_t>(zones), &position);
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    if (matches == 0)
        return MDB_STATUS_NOTHING;
    std::uint64_t total = 0;
    MDB_mdr_ucntry_alpha_spl_type spell;
    for (std::uint32_t z = 0; z < matches; ++z)
    {
        std::uint32_t v[2], first = 0, n = 0;
        int status = MDB_mdr_get_cntry_zone(wa, static_cast<std::uint32_t>(position) + z, v);
        if (status == MDB_STATUS_SUCCESS)
            status = MdrAreaCntryAlphaRun(wa, v[0], &first, &n, &spell);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        total += n;
    }
    if (total == 0)
        return MDB_STATUS_NOTHING;
    // The members' runs are slices of the alpha table that do not overlap: more records than
    // the table holds name one country twice.
    if (total > wa->cntry_alpha_tbl.count)
        return MDB_STATUS_FAILURE;
    auto* out = static_cast<MDB_mdr_ucntry_alpha_type*>(
        std::malloc(static_cast<std::size_t>(total) * sizeof(MDB_mdr_ucntry_alpha_type)));
    if (!out)
        return MDB_STATUS_LIMIT;
    std::uint32_t at = 0;
    for (std::uint32_t z = 0; z < matches; ++z)
    {
        std::uint32_t v[2], first = 0, n = 0;
        int status = MDB_mdr_get_cntry_zone(wa, static_cast<std::uint32_t>(position) + z, v);
        if (status == MDB_STATUS_SUCCESS)
            status = MdrAreaCntryAlphaRun(wa, v[0], &first, &n, &spell);
        if (status == MDB_STATUS_SUCCESS && at + n > total)
            status = MDB_STATUS_FAILURE;
        if (status == MDB_STATUS_SUCCESS)
            status = MdrAreaReadAlphas(wa, first, n, out + at);
        if (status != MDB_STATUS_SUCCESS)
        {
            std::free(out);
            return status;
        }
        at += n;
    }
    std::qsort(out, at, sizeof *out, MdrAreaAlphaCompare);
    *list = out;
    *count = at;
    return MDB_STATUS_SUCCESS;
}

// The map record number and the 16-bit index after it of a record of the kind, and for
// cities its mark bit.
int MdrAreaOmapProbe(MDB_mdr_work_area_type* wa, std::uint8_t kind, std::uint32_t n,
                     std::uint32_t* map, std::uint32_t* item, std::uint8_t* mark)
{
    *mark = 0;
    switch (kind)
    {
    case MDB_MDR_OMAP_CITY:
    {
        MDB_mdr_ucity_type c;
        const int status = MDB_mdr_get_city(wa, &c, n);
        *map = c.map_rnum;
        *item = c.city_ndx;
        *mark = c.mark;
        return status;
    }
    case MDB_MDR_OMAP_PCODE:
    {
        MDB_mdr_upcode_type p;
        const int status = MDB_mdr_get_pcode(wa, &p, n);
        *map = p.map_rnum;
        *item = p.pcode_ndx;
        return status;
    }
    case MDB_MDR_OMAP_STATE:
    {
        MDB_mdr_ustate_alpha_type s;
        const int status = MDB_mdr_get_state_alpha(wa, &s, n);
        *map = s.map_rnum;
        *item = s.state_cntry_ndx & 0xFFFF;
        return status;
    }
    default:
    {
        MDB_mdr_ucntry_alpha_type c;
        const int status = MDB_mdr_get_cntry_alpha(wa, &c, n);
        *map = c.map_rnum;
        *item = c.cntry_ndx;
        return status;
    }
    }
}
} // namespace

int MDB_mdr_get_city(MDB_mdr_work_area_type* wa, MDB_mdr_ucity_type* city, std::uint32_t n)
{
    if (!wa || !city)
        return MDB_STATUS_FAILURE;
    *city = {};
    city->str_offset = gcMdrNone;
    city->own_name = city->neutral = 1;
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->city_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t f = wa->city_tbl.flags;
    city->map_rnum = r.Take(wa->map_rnum_size);
    const std::uint32_t width = (f & 3) + 1;
    city->city_ndx = r.Take(width);
    if (f & 0x200)
    {
        const std::uint32_t top = 1u << (8 * width - 1);
        city->mark = (city->city_ndx & top) ? 1 : 0;
        city->city_ndx &= ~top;
    }
    city->map_lbl = r.Take(3);
    if (f & 0x4)
        city->region_ref = r.Take(2);
    if (f & 0x8)
        city->str_offset = r.Take(wa->str_offset_size);
    if (f & 0x100)
        city->lloc_rnum =
            r.Take(mdb_mdr_get_rnum_fld_sz(std::max(wa->city_tbl.count, wa->city_lloc_tbl.count)));
    else if (f & 0x800)
        city->lloc_pos = r.Take(MdrAreaCityLlocPosW(wa, width));
    if (f & 0x400)
        city->spell_rnum = r.Take(wa->state_spell_tbl.count != 0 ? MdrAreaW(wa->state_spell_tbl)
                                                                 : MdrAreaW(wa->cntry_spell_tbl));
    const bool info = (f & 0x1000) != 0;
    if (info)
        MdrAreaInfo(r.Take(1), &city->lang, &city->own_name, &city->neutral);
    if (f & 0x2000)
        city->addr_frmt = MdrAreaAddrFrmt(wa, r);
    if (!info || city->own_name)
        city->primary_rnum = n;
    else if (f & 0x100)
    {
        city->primary_rnum = city->lloc_rnum;
        city->lloc_rnum = 0;
    }
    else if (f & 0x800)
        city->primary_rnum = city->lloc_pos;
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_country(MDB_mdr_work_area_type* wa, MDB_mdr_ucountry_type* country, std::uint32_t n)
{
    if (!wa || !country)
        return MDB_STATUS_FAILURE;
    *country = {0, 0, gcMdrNone};
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->cntry_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    country->map_rnum = r.Take(wa->map_rnum_size);
    country->cntry_ndx = r.Take(2);
    country->str_offset = r.Take(wa->str_offset_size);
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_state(MDB_mdr_work_area_type* wa, MDB_mdr_ustate_type* state, std::uint32_t n)
{
    if (!wa || !state)
        return MDB_STATUS_FAILURE;
    *state = {0, 0, gcMdrNone};
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->state_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    state->map_rnum = r.Take(wa->map_rnum_size);
    state->state_cntry_ndx = r.Take(2);
    state->state_cntry_ndx |= r.Take(2) << 16;
    state->str_offset = r.Take(wa->str_offset_size);
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_cntry_alpha(MDB_mdr_work_area_type* wa, MDB_mdr_ucntry_alpha_type* alpha,
                            std::uint32_t n)
{
    if (!wa || !alpha)
        return MDB_STATUS_FAILURE;
    *alpha = {};
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->cntry_alpha_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    alpha->map_rnum = r.Take(wa->map_rnum_size);
    alpha->cntry_ndx = r.Take(2);
    alpha->map_lbl = r.Take(3);
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_state_alpha(MDB_mdr_work_area_type* wa, MDB_mdr_ustate_alpha_type* alpha,
                            std::uint32_t n)
{
    if (!wa || !alpha)
        return MDB_STATUS_FAILURE;
    *alpha = {};
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->state_alpha_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    alpha->map_rnum = r.Take(wa->map_rnum_size);
    alpha->state_cntry_ndx = r.Take(2);
    alpha->state_cntry_ndx |= r.Take(2) << 16;
    alpha->map_lbl = r.Take(3);
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_cntry_alpha_spl(MDB_mdr_work_area_type* wa, MDB_mdr_ucntry_alpha_spl_type* spell,
                                std::uint32_t n)
{
    if (!wa || !spell)
        return MDB_STATUS_FAILURE;
    *spell = {};
    spell->str_offset = gcMdrNone;
    spell->own_name = spell->neutral = 1;
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->cntry_spell_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t g = wa->cntry_spell_tbl.flags;
    spell->first_alpha = r.Take(MdrAreaW(wa->cntry_alpha_tbl));
    if (g & 0x1)
        spell->str_offset = r.Take(wa->str_offset_size);
    if (g & 0x2)
        spell->lloc_ref = r.Take(
            (g & 0x80) ? std::max(MdrAreaW(wa->cntry_lloc_tbl), MdrAreaW(wa->cntry_spell_tbl))
                       : MdrAreaW(wa->cntry_lloc_tbl));
    if (g & 0x4)
        spell->city_list_start = r.Take(wa->cntry_city_tbl.rec_size);
    if (g & 0x8)
        spell->state_list_start = r.Take(wa->cntry_state_tbl.rec_size);
    spell->acc_start = r.Take(g >> 4 & 3);
    if (g & 0x40)
        spell->acc_format = static_cast<std::uint16_t>(r.Take(2));
    const bool info = (g & 0x80) != 0;
    if (info)
        MdrAreaInfo(r.Take(1), &spell->lang, &spell->own_name, &spell->neutral);
    if (g & 0x100)
        spell->pcode_fndr_start = r.Take(MdrAreaW(wa->pcode_fndr_tbl));
    if (g & 0x200)
        spell->lloc_ref2 = r.Take(MdrAreaW(wa->cntry_lloc_tbl));
    if (info && !spell->own_name)
    {
        spell->primary_rnum = spell->lloc_ref;
        spell->lloc_ref = 0;
    }
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_state_alpha_spl(MDB_mdr_work_area_type* wa, MDB_mdr_ustate_alpha_spl_type* spell,
                                std::uint32_t n)
{
    if (!wa || !spell)
        return MDB_STATUS_FAILURE;
    *spell = {};
    spell->str_offset = gcMdrNone;
    spell->own_name = spell->neutral = 1;
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->state_spell_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t h = wa->state_spell_tbl.flags;
    spell->first_alpha = r.Take(MdrAreaW(wa->state_alpha_tbl));
    if (h & 0x1)
        spell->str_offset = r.Take(wa->str_offset_size);
    if (h & 0x2)
        spell->lloc_ref = r.Take(
            (h & 0x40) ? std::max(MdrAreaW(wa->state_lloc_tbl), MdrAreaW(wa->state_spell_tbl))
                       : MdrAreaW(wa->state_lloc_tbl));
    if (h & 0x4)
        spell->city_list_start = r.Take(wa->state_city_tbl.rec_size);
    spell->acc_start = r.Take(h >> 3 & 3);
    if (h & 0x20)
        spell->acc_format = static_cast<std::uint16_t>(r.Take(2));
    const bool info = (h & 0x40) != 0;
    if (info)
        MdrAreaInfo(r.Take(1), &spell->lang, &spell->own_name, &spell->neutral);
    if (h & 0x80)
        spell->pcode_fndr_start = r.Take(MdrAreaW(wa->pcode_fndr_tbl));
    if (h & 0x100)
        spell->addr_frmt = MdrAreaAddrFrmt(wa, r);
    if (info && !spell->own_name)
    {
        spell->primary_rnum = spell->lloc_ref;
        spell->lloc_ref = 0;
    }
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_cntry_city_id(MDB_mdr_work_area_type* wa, std::uint32_t n, std::uint32_t* city)
{
    return MdrAreaIdList(wa, wa ? wa->cntry_city_tbl : MDB_mdr_tbl_type{}, n, city);
}

int MDB_mdr_get_state_city_id(MDB_mdr_work_area_type* wa, std::uint32_t n, std::uint32_t* city)
{
    return MdrAreaIdList(wa, wa ? wa->state_city_tbl : MDB_mdr_tbl_type{}, n, city);
}

int MDB_mdr_get_cntry_state_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                               std::uint32_t* state_spell)
{
    return MdrAreaIdList(wa, wa ? wa->cntry_state_tbl : MDB_mdr_tbl_type{}, n, state_spell);
}

int MDB_mdr_get_cntry_pcode_fndr_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                    std::uint32_t* finder)
{
    return MdrAreaBitList(wa, wa ? wa->cntry_pcode_fndr_tbl : MDB_mdr_tbl_type{}, n, finder);
}

int MDB_mdr_get_state_pcode_fndr_id(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                    std::uint32_t* finder)
{
    return MdrAreaBitList(wa, wa ? wa->state_pcode_fndr_tbl : MDB_mdr_tbl_type{}, n, finder);
}

int MDB_mdr_get_cntry_zone(MDB_mdr_work_area_type* wa, std::uint32_t n, std::uint32_t values[2])
{
    if (!wa || !values)
        return MDB_STATUS_FAILURE;
    values[0] = values[1] = 0;
    if (n == 0 || n > wa->cntry_zone_tbl.count)
        return MDB_STATUS_NOTHING;
    Record_t r;
    const int status = mdb_mdr_detail::ReadPhoneRecord(wa, wa->cntry_zone_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t z = wa->cntry_zone_tbl.flags;
    const std::uint8_t w = MdrAreaW(wa->cntry_spell_tbl);
    if (z & 1)
        values[1] = r.Take(w);
    if (z & 2)
        values[0] = r.Take(w);
    return MdrAreaDone(status, r);
}

int MDB_mdr_get_addr_frmt_info(MDB_mdr_work_area_type* wa, std::uint32_t n, std::uint32_t values[2])
{
    if (!wa || !values)
        return MDB_STATUS_FAILURE;
    values[0] = values[1] = 0;
    if (n == 0 || n > wa->addr_frmt_tbl.count)
        return MDB_STATUS_NOTHING;
    Record_t r;
    const int status = mdb_mdr_detail::ReadPhoneRecord(wa, wa->addr_frmt_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (wa->addr_frmt_tbl.flags & 1)
        values[0] = r.Take(4);
    if (wa->addr_frmt_tbl.flags & 2)
        values[1] = r.Take(4);
    return MdrAreaDone(status, r);
}

int mdb_mdr_get_state_spell_range(MDB_mdr_work_area_type* wa, std::uint32_t state,
                                  std::uint32_t* first, std::uint32_t* count)
{
    if (!wa || !first || !count)
        return MDB_STATUS_FAILURE;
    *first = *count = 0;
    MDB_mdr_ustate_alpha_spl_type spell;
    int status = MDB_mdr_get_state_alpha_spl(wa, &spell, state);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = spell.first_alpha;
    std::uint32_t end = wa->state_alpha_tbl.count + 1;
    if (state < wa->state_spell_tbl.count)
    {
        MDB_mdr_ustate_alpha_spl_type next;
        status = MDB_mdr_get_state_alpha_spl(wa, &next, state + 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        end = next.first_alpha;
    }
    *count = end > *first ? end - *first : 0;
    return *count == 0 ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int mdb_mdr_get_cntry_alpha_range(MDB_mdr_work_area_type* wa, std::uint32_t country,
                                  MDB_mdr_ucntry_alpha_type** list, std::uint32_t* count)
{
    glo::Assert(list != nullptr, __FILE__, __LINE__);
    *list = nullptr;
    if (!wa || !count)
        return MDB_STATUS_FAILURE;
    *count = 0;
    MDB_mdr_ucntry_alpha_spl_type spell;
    std::uint32_t first = 0, n = 0;
    const int status = MdrAreaCntryAlphaRun(wa, country, &first, &n, &spell);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (spell.lloc_ref == 0 && spell.lloc_ref2 != 0)
        return MdrAreaZoneAlphas(wa, country, list, count);
    if (n == 0)
        return MDB_STATUS_FAILURE;
    auto* out =
        static_cast<MDB_mdr_ucntry_alpha_type*>(std::malloc(n * sizeof(MDB_mdr_ucntry_alpha_type)));
    if (!out)
        return MDB_STATUS_LIMIT;
    const int read = MdrAreaReadAlphas(wa, first, n, out);
    if (read != MDB_STATUS_SUCCESS)
    {
        std::free(out);
        return read;
    }
    *list = out;
    *count = n;
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_get_cntry_state_range(MDB_mdr_work_area_type* wa, std::uint32_t country,
                                  std::uint32_t* first, std::uint32_t* last)
{
    if (!wa || !first || !last)
        return MDB_STATUS_FAILURE;
    if (country == gcMdrNone)
    {
        *first = *last = gcMdrNone;
        return MDB_STATUS_SUCCESS;
    }
    *first = *last = 0;
    MDB_mdr_ucntry_alpha_spl_type spell;
    int status = MDB_mdr_get_cntry_alpha_spl(wa, &spell, country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (spell.state_list_start == 0)
        return MDB_STATUS_NOTHING;
    *first = spell.state_list_start;
    *last = wa->cntry_state_tbl.count;
    for (std::uint32_t next = country + 1; next <= wa->cntry_spell_tbl.count; ++next)
    {
        status = MDB_mdr_get_cntry_alpha_spl(wa, &spell, next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (spell.state_list_start != 0)
        {
            *last = spell.state_list_start - 1;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_get_omap_id_for_map(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                std::uint32_t first, std::uint32_t count, std::uint32_t* item,
                                std::uint8_t kind, std::uint8_t* mark, std::uint32_t* first_match,
                                std::uint32_t* match_count)
{
    if (!wa || !item)
        return MDB_STATUS_FAILURE;
    if (kind != MDB_MDR_OMAP_CITY && kind != MDB_MDR_OMAP_PCODE && kind != MDB_MDR_OMAP_STATE &&
        kind != MDB_MDR_OMAP_CNTRY)
        return MDB_STATUS_FAILURE;
    *item = gcMdrNone;
    if (match_count)
        *match_count = 0;
    std::uint8_t found_mark = 0;
    std::uint64_t lo = first;
    std::uint64_t hi = std::uint64_t{first} + count; // exclusive
    while (lo < hi)
    {
        const std::uint32_t mid = static_cast<std::uint32_t>(lo + (hi - lo) / 2);
        std::uint32_t map = 0, value = 0;
        int status = MdrAreaOmapProbe(wa, kind, mid, &map, &value, &found_mark);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (map < map_rnum)
            lo = std::uint64_t{mid} + 1;
        else if (map > map_rnum)
            hi = mid;
        else
        {
            std::uint32_t at = mid;
            std::uint32_t run = 1;
            if (kind == MDB_MDR_OMAP_CITY)
            {
                // Back to the first city of the map's run, then count the whole run.
                while (at > first)
                {
                    std::uint8_t m = 0;
                    std::uint32_t v = 0;
                    status = MdrAreaOmapProbe(wa, kind, at - 1, &map, &v, &m);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                    if (map != map_rnum)
                        break;
                    --at;
                    value = v;
                    found_mark = m;
                }
                for (std::uint64_t next = std::uint64_t{at} + 1;
                     next < std::uint64_t{first} + count; ++next, ++run)
                {
                    std::uint8_t m = 0;
                    std::uint32_t v = 0;
                    status =
                        MdrAreaOmapProbe(wa, kind, static_cast<std::uint32_t>(next), &map, &v, &m);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                    if (map != map_rnum)
                        break;
                }
            }
            *item = value;
            if (mark)
                *mark = found_mark;
            if (first_match)
                *first_match = at;
            if (match_count)
                *match_count = run;
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_get_omap_cntry_ids_for_maps(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                        const MDB_mdr_ucntry_alpha_type* list,
                                        std::uint32_t list_count, std::uint32_t* first,
                                        std::uint32_t* last)
{
    if (!wa || !list || !first || !last)
        return MDB_STATUS_FAILURE;
    const MDB_mdr_ucntry_alpha_type* end = list + list_count;
    const MDB_mdr_ucntry_alpha_type* lo = std::lower_bound(
        list, end, map_rnum,
        [](const MDB_mdr_ucntry_alpha_type& a, std::uint32_t m) { return a.map_rnum < m; });
    if (lo == end || lo->map_rnum != map_rnum)
        return MDB_STATUS_NOTHING;
    const MDB_mdr_ucntry_alpha_type* hi = std::upper_bound(
        lo, end, map_rnum,
        [](std::uint32_t m, const MDB_mdr_ucntry_alpha_type& a) { return m < a.map_rnum; });
    *first = static_cast<std::uint32_t>(lo - list);
    *last = static_cast<std::uint32_t>(hi - list) - 1;
    return MDB_STATUS_SUCCESS;
}
