#include "UNT/MDB/tile/mdb_Csc.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Points.h"

namespace
{
constexpr std::uint32_t gcCscNone = 0xFFFFFFFF;

// Bytes of a reference into a table of n entries (or bytes): by n + 1.
std::uint32_t CscRefWidth(std::uint32_t n)
{
    const std::uint64_t v = std::uint64_t{n} + 1;
    return v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x1000000 ? 3 : 4;
}

const MDB_tbl_desc_type* CscTable(const MDB_work_area_tag_type* wa, std::uint8_t kind)
{
    switch (kind)
    {
    case MDB_CSC_CITY:
        return &wa->lbl.city_tbl;
    case MDB_CSC_REGION:
        return &wa->lbl.region_tbl;
    case MDB_CSC_COUNTRY:
        return &wa->lbl.country_tbl;
    default:
        return nullptr;
    }
}

// Reads count bytes (at most 12) of record `index` of the table.
int CscRead(MDB_work_area_tag_type* wa, const MDB_tbl_desc_type& t, std::uint32_t index,
            std::uint8_t* bytes, std::uint32_t count)
{
    if (index == 0 || index > t.count)
        return MDB_STATUS_NOTHING;
    if (count > t.rec_size)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = t.offset + std::uint64_t{index - 1} * t.rec_size;
    if (at + count > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fread(wa->lbl.lbl_file, static_cast<std::int32_t>(at), bytes, count, nullptr);
}

int csc_get_city(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, bool extension, bool code_index)
{
    const std::uint32_t code_width = CscRefWidth(wa->lbl.region_code_tbl.count);
    std::uint8_t b[12] = {};
    const std::uint32_t count = 5 + (extension ? 2 : 0) + (code_index ? code_width : 0);
    const int status = CscRead(wa, wa->lbl.city_tbl, r->index, b, count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->region_ref = mdb_le(b + 3, 2);
    r->second = gcCscNone;
    if (r->region_ref & 0x8000)
    {
        r->region_ref &= 0x7FFF;
        r->second = b[0] | mdb_le(b + 1, 2) << 16;
    }
    else
        r->label = mdb_le(b, 3) & 0x3FFFFF;
    std::uint32_t at = 5;
    if (extension)
    {
        const std::uint32_t ext = mdb_le(b + 5, 2);
        at += 2;
        r->language = ext & 0x3F;
        r->variant = ext >> 6 & 3;
        r->group = static_cast<std::uint8_t>(ext >> 14);
        const std::uint32_t n = (ext & 0x1F00) | (r->second & 0xFFF);
        if (n > 0xFFF)
            return MDB_STATUS_FAILURE;
        r->second = (r->second & ~0xFFFu) | n;
        if (ext & 0x2000)
            r->second |= 0x8000;
    }
    if (code_index)
        r->extra = mdb_le(b + at, code_width);
    return MDB_STATUS_SUCCESS;
}

int csc_get_state(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, bool language)
{
    std::uint8_t b[6] = {};
    const int status = CscRead(wa, wa->lbl.region_tbl, r->index & 0x3FFF, b, language ? 6 : 5);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->second = mdb_le(b, 2);
    r->label = mdb_le(b + 2, 2) | std::uint32_t{b[4] & 0x3Fu} << 16;
    r->group = b[4] >> 6;
    if (language)
    {
        r->language = b[5] & 0x3F;
        r->variant = b[5] >> 6;
    }
    return MDB_STATUS_SUCCESS;
}

int csc_get_country(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, bool language, bool info)
{
    const std::uint32_t info_width = CscRefWidth(wa->lbl.country_info_tbl.size);
    std::uint8_t b[8] = {};
    const std::uint32_t count = 3 + (language ? 1 : 0) + (info ? info_width : 0);
    const int status = CscRead(wa, wa->lbl.country_tbl, r->index & 0x3FFF, b, count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t value = mdb_le(b, 3);
    r->label = value & 0x3FFFFF;
    r->group = static_cast<std::uint8_t>(value >> 22);
    std::uint32_t at = 3;
    if (language)
    {
        r->language = b[3] & 0x3F;
        r->variant = b[3] >> 6;
        ++at;
    }
    r->second = gcCscNone;
    if (info)
    {
        const std::uint32_t offset = mdb_le(b + at, info_width);
        if (offset != 0)
            r->second = offset - 1;
    }
    return MDB_STATUS_SUCCESS;
}

// The label of the record of the language in a record's group.
int CscLangLabel(MDB_work_area_tag_type* wa, std::uint8_t kind, std::uint32_t index,
                 std::uint8_t language, std::uint32_t* label, mdb_csc_rec_type* record)
{
    *record = {};
    record->index = index;
    record->kind = kind;
    const int status = mdb_csc_get_lang(wa, record, language);
    if (status == MDB_STATUS_SUCCESS && label)
        *label = record->label;
    return status;
}

// The region reference of a city: *region (0 none) and *country (0 none) indexes.
int CscCityRefs(MDB_work_area_tag_type* wa, std::uint32_t city, mdb_csc_rec_type* record,
                std::uint32_t* region, std::uint32_t* country)
{
    *record = {};
    record->index = city;
    record->kind = MDB_CSC_CITY;
    int status = mdb_csc_get_rec(wa, record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *region = 0;
    *country = 0;
    if (record->region_ref & 0x4000)
    {
        *country = record->region_ref & 0x3FFF;
        return MDB_STATUS_SUCCESS;
    }
    *region = record->region_ref & 0x3FFF;
    if (*region == 0)
        return MDB_STATUS_SUCCESS;
    mdb_csc_rec_type state{};
    state.index = *region;
    state.kind = MDB_CSC_REGION;
    status = mdb_csc_get_rec(wa, &state);
    if (status == MDB_STATUS_SUCCESS)
        *country = state.second;
    return status;
}
} // namespace

int mdb_csc_get_rec(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    r->variant = 0;
    r->language = 0;
    r->group = 0;
    r->label = gcCscNone;
    switch (r->kind)
    {
    case MDB_CSC_CITY:
        return csc_get_city(wa, r, wa->lbl.city_tbl.flags & 1, wa->lbl.city_tbl.flags & 2);
    case MDB_CSC_REGION:
        return csc_get_state(wa, r, wa->lbl.region_tbl.flags & 1);
    case MDB_CSC_COUNTRY:
        return csc_get_country(wa, r, wa->lbl.country_tbl.flags & 1, wa->lbl.country_tbl.flags & 2);
    default:
        return MDB_STATUS_FAILURE;
    }
}

int mdb_csc_get_nxt_prv(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, bool forward)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    if (r->group == MDB_CSC_ALONE || r->group == (forward ? MDB_CSC_LAST : MDB_CSC_FIRST))
        return MDB_STATUS_NOTHING;
    if (!forward && r->index == 0)
        return MDB_STATUS_NOTHING;
    mdb_csc_rec_type next{};
    next.kind = r->kind;
    next.index = forward ? r->index + 1 : r->index - 1;
    const int status = mdb_csc_get_rec(wa, &next);
    if (status == MDB_STATUS_SUCCESS)
        *r = next;
    return status;
}

int mdb_csc_get_base_or_last_rec(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, bool to_base)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type* t = CscTable(wa, r->kind);
    if (!t)
        return MDB_STATUS_FAILURE;
    for (std::uint32_t i = 0; i < t->count; ++i)
    {
        const int status = mdb_csc_get_nxt_prv(wa, r, !to_base);
        if (status == MDB_STATUS_NOTHING)
            return MDB_STATUS_SUCCESS;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_csc_get_lang(MDB_work_area_tag_type* wa, mdb_csc_rec_type* r, std::uint8_t language)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    const std::uint8_t wanted = language == 0 ? MDB_get_language() : language;
    int status = mdb_csc_get_rec(wa, r);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_csc_get_base_or_last_rec(wa, r, true);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_tbl_desc_type* t = CscTable(wa, r->kind);
    mdb_csc_rec_type step = *r;
    for (std::uint32_t i = 0; i < t->count && step.language != wanted; ++i)
    {
        status = mdb_csc_get_nxt_prv(wa, &step, true);
        if (status == MDB_STATUS_NOTHING)
            return MDB_STATUS_SUCCESS;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (step.language == wanted)
        *r = step;
    return MDB_STATUS_SUCCESS;
}

int mdb_csc_get_lang_lbl_ids(MDB_work_area_tag_type* wa, std::uint32_t city, std::uint32_t* point,
                             std::uint32_t* city_label, std::uint32_t* region_label,
                             std::uint32_t* country_label, std::uint8_t language)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    mdb_csc_rec_type record{};
    std::uint32_t region = 0, country = 0;
    int status = CscCityRefs(wa, city, &record, &region, &country);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_csc_rec_type chosen{};
    if (point || city_label)
    {
        status = CscLangLabel(wa, MDB_CSC_CITY, city, language, city_label, &chosen);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (point)
            *point = chosen.second;
    }
    if (region_label && region != 0)
    {
        status = CscLangLabel(wa, MDB_CSC_REGION, region, language, region_label, &chosen);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (country_label && country != 0)
        status = CscLangLabel(wa, MDB_CSC_COUNTRY, country, language, country_label, &chosen);
    return status;
}

int MDB_get_city_info(MDB_work_area_tag_type* wa, MDB_ucity_type* info, bool current_language)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    info->point = gcCscNone;
    info->label = gcCscNone;
    info->region_label = 0;
    info->country_label = 0;
    mdb_csc_rec_type city{};
    city.index = info->city;
    city.kind = MDB_CSC_CITY;
    int status = mdb_csc_get_rec(wa, &city);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->label = city.label;
    info->point = city.second;
    status = current_language
                 ? mdb_csc_get_lang_lbl_ids(wa, info->city, &info->point, &info->label,
                                            &info->region_label, &info->country_label, 0)
                 : mdb_csc_get_lang_lbl_ids(wa, info->city, nullptr, nullptr, &info->region_label,
                                            &info->country_label, city.language);
    if (status != MDB_STATUS_SUCCESS || info->label != gcCscNone || info->point == gcCscNone)
        return status;
    // A city given by a point takes the point's label.
    MDB_upnt_type point;
    MDB_init_pnt(&point, info->point);
    status = MDB_get_pnt(wa, &point, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (point.label != -1)
    {
        info->label = static_cast<std::uint32_t>(point.label);
        return MDB_STATUS_SUCCESS;
    }
    return point.info_offset == -1
               ? MDB_STATUS_SUCCESS
               : mdb_pinfo2lbl_id(wa, static_cast<std::uint32_t>(point.info_offset), &info->label);
}

int mdb_get_city_sc_info(MDB_work_area_tag_type* wa, std::uint32_t city, std::uint16_t* region,
                         std::uint16_t* country)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    if (region)
        *region = 0;
    if (country)
        *country = 0;
    mdb_csc_rec_type record{};
    std::uint32_t region_index = 0, country_index = 0;
    const int status = CscCityRefs(wa, city, &record, &region_index, &country_index);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (region)
        *region = static_cast<std::uint16_t>(region_index);
    if (country)
        *country = static_cast<std::uint16_t>(country_index);
    return MDB_STATUS_SUCCESS;
}

int MDB_csc_get_cntry_info(MDB_work_area_tag_type* wa, std::uint32_t offset,
                           MDB_cntry_info_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {};
    const MDB_tbl_desc_type& t = wa->lbl.country_info_tbl;
    if (offset == gcCscNone || offset >= t.size)
        return MDB_STATUS_NOTHING;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_fbitbuf_init(wa->lbl.lbl_file, t.offset + offset, 0, &reader);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_fbitbuf_make_msb_first(&reader);
    std::uint32_t flags = 0, v = 0;
    const auto take = [&](std::uint32_t bits, std::uint32_t* value)
    {
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_fbitbuf_get_bits_msb(&reader, value, bits);
    };
    take(8, &flags);
    take(4, &v);
    info->first_code = static_cast<std::uint8_t>(v);
    take(22, &info->label);
    take(3, &v);
    info->second_code = static_cast<std::uint8_t>(v);
    take(16, &v);
    info->value16 = static_cast<std::uint16_t>(v);
    if (flags & 1)
    {
        take(8, &v);
        info->pair_count = static_cast<std::uint8_t>(v + 1);
        if (info->pair_count != 0)
        {
            take(8, &v);
            info->pair_value8 = static_cast<std::uint8_t>(v);
            take(4, &v);
            info->pair_value4 = static_cast<std::uint8_t>(v);
        }
    }
    if (t.flags & 1)
    {
        take(24, &v);
        info->value24_low = static_cast<std::uint16_t>(v);
        info->value24_high = static_cast<std::uint8_t>(v >> 16);
    }
    if (t.flags & 2)
    {
        take(16, &v);
        info->value16b = static_cast<std::uint16_t>(v);
    }
    if (t.flags & 4)
    {
        take(10, &v);
        info->value10 = static_cast<std::uint16_t>(v);
    }
    return status;
}

int MDB_csc_get_region_iso_code(MDB_work_area_tag_type* wa, std::uint32_t index,
                                MDB_region_iso_code_rec_type* code)
{
    if (!wa || !code)
        return MDB_STATUS_FAILURE;
    *code = {};
    const MDB_tbl_desc_type& t = wa->lbl.region_code_tbl;
    if (index == 0)
        return MDB_STATUS_NOTHING;
    if (std::uint64_t{index} * t.rec_size > t.size || t.rec_size < 3)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader;
    int status = mdb_fbitbuf_init(
        wa->lbl.lbl_file,
        static_cast<std::uint32_t>(t.offset + std::uint64_t{index - 1} * t.rec_size), 0, &reader);
    std::uint32_t v = 0;
    if (status == MDB_STATUS_SUCCESS)
    {
        mdb_fbitbuf_make_msb_first(&reader);
        status = mdb_fbitbuf_get_bits_msb(&reader, &v, 24);
    }
    if (status == MDB_STATUS_SUCCESS)
        *code = {static_cast<std::uint16_t>(v), static_cast<std::uint8_t>(v >> 16)};
    return status;
}

int mdb_get_st_cntry_ex(MDB_work_area_tag_type* wa, std::uint32_t region_ref,
                        std::uint32_t* country_label, std::uint32_t* region_label,
                        bool use_language)
{
    if (!wa || !country_label || !region_label)
        return MDB_STATUS_FAILURE;
    *country_label = gcCscNone;
    *region_label = gcCscNone;
    const std::uint32_t index = region_ref & 0x3FFF;
    std::uint32_t country = index;
    mdb_csc_rec_type record{};
    int status = MDB_STATUS_SUCCESS;
    if ((region_ref & 0x4000) == 0)
    {
        record.index = index;
        record.kind = MDB_CSC_REGION;
        status = use_language ? mdb_csc_get_lang(wa, &record, 0) : mdb_csc_get_rec(wa, &record);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *region_label = record.label;
        country = record.second;
    }
    else
        *region_label = 0;
    record = {};
    record.index = country;
    record.kind = MDB_CSC_COUNTRY;
    status = use_language ? mdb_csc_get_lang(wa, &record, 0) : mdb_csc_get_rec(wa, &record);
    if (status == MDB_STATUS_SUCCESS)
        *country_label = record.label;
    return status;
}

int mdb_get_st_cntry(MDB_work_area_tag_type* wa, std::uint32_t region_ref,
                     std::uint32_t* country_label, std::uint32_t* region_label)
{
    return mdb_get_st_cntry_ex(wa, region_ref, country_label, region_label, false);
}
