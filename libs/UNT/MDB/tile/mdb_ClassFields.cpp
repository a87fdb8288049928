#include "UNT/MDB/tile/mdb_ClassFields.h"

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_Marine.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include <cstring>

namespace
{
struct ClassRow_t
{
    std::uint8_t group;
    std::uint16_t first_type, last_type;
    std::uint8_t cls;
    std::uint32_t mask;
};

constexpr std::uint32_t kClassAll = 0xFFFFFFFFu;
constexpr ClassRow_t gcClassTable[] = {
    {2, 0x81, 0x81, 3, 0x20},          {2, 0x83, 0x83, 2, 0x1FF7C},
    {2, 0x81, 0x81, 11, 0x10},         {2, 0x81, 0x81, 11, 0x80},
    {2, 0x87, 0x87, 12, 0x12},         {2, 0x86, 0x86, 5, 0x800402},
    {2, 0x86, 0x86, 16, 0x280000},     {2, 0x8E, 0x8E, 12, 0x20000},
    {2, 0x8D, 0x8D, 17, 0x8},          {2, 0x92, 0x92, 18, 0x1},
    {2, 0x93, 0x93, 19, 0x780},        {12, 0x41, 0x41, 3, 0xE0},
    {12, 0x43, 0x43, 2, 0x7E},         {12, 0x44, 0x46, 4, kClassAll},
    {12, 0x41, 0x41, 6, 0x100},        {12, 0x41, 0x41, 11, 0x200},
    {18, 0x103, 0x103, 2, 0x3002},     {18, 0x103, 0x103, 3, 0xFFFFCFFD},
    {18, 0x13B, 0x13B, 3, kClassAll},  {18, 0x105, 0x105, 5, kClassAll},
    {18, 0x101, 0x101, 7, kClassAll},  {18, 0x102, 0x102, 8, kClassAll},
    {18, 0x104, 0x104, 9, kClassAll},  {18, 0x109, 0x109, 10, 0x8},
    {18, 0x108, 0x108, 12, kClassAll}, {18, 0x109, 0x109, 12, 0x4},
    {18, 0x10B, 0x111, 14, kClassAll}, {18, 0x114, 0x114, 14, kClassAll},
    {18, 0x135, 0x137, 14, kClassAll}, {18, 0x107, 0x107, 15, 0x2000},
    {18, 0x139, 0x139, 14, 0x7},       {18, 0x13A, 0x13A, 14, kClassAll},
    {18, 0x13D, 0x13D, 20, 0x3},       {18, 0x13E, 0x143, 14, kClassAll},
};

// Data bytes a decoder may look at; longer blocks are skipped beyond them.
constexpr std::uint32_t gcClassDataMax = 64;

void ClassPut32(MDB_aux_info_tag_type* info, std::uint32_t at, std::uint32_t value)
{
    std::memcpy(info->block + at, &value, 4);
}

std::uint32_t ClassBitLength(std::uint32_t value)
{
    std::uint32_t n = 0;
    for (; value != 0; value >>= 1)
        ++n;
    return n;
}

// Most-significant-first bits of the data bytes.
struct ClassBits_t
{
    const std::uint8_t* data;
    std::uint32_t bit;

    std::uint32_t Take(std::uint32_t n)
    {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < n; ++i, ++bit)
            value =
                value << 1 | (bit / 8 < gcClassDataMax ? data[bit / 8] >> (7 - bit % 8) & 1u : 0u);
        return value;
    }
};

int ClassDecode(const MDB_work_area_tag_type* wa, std::uint8_t b, std::uint32_t size, bool variable,
                const std::uint8_t* data, std::uint32_t data_offset, MDB_aux_info_tag_type* info)
{
    const std::uint32_t w = mdb_get_ndx_fld_sz(wa->lbl.photo_tbl.count);
    switch (info->cls)
    {
    case 5:
        if (size == 0)
            info->block[0] = b & 0x0F;
        else
            info->cls = 1;
        return MDB_STATUS_SUCCESS;
    case 10:
        if (size == 0)
            ClassPut32(info, 0, b & 0x7Fu);
        else if (size <= 2)
            ClassPut32(info, 0, (b & 0x1Fu) + 32 * mdb_le(data, size));
        else
            info->cls = 1;
        return MDB_STATUS_SUCCESS;
    case 12:
        if (size == 0)
            ClassPut32(info, 0, b & 0x7Fu);
        else if (size <= 3)
            ClassPut32(info, 0, mdb_le(data, size) | (b & 0x1Fu) << 8 * size);
        else
            info->cls = 1;
        return MDB_STATUS_SUCCESS;
    case 14:
        ClassPut32(info, 0,
                   b & 1 ? data_offset | 0x80000000u
                         : mdb_le(data, size < 3 ? size : 3) & 0x3FFFFF);
        return MDB_STATUS_SUCCESS;
    case 15:
    {
        if (size == 0)
            return MDB_STATUS_FAILURE;
        info->block[0] = b & 1;
        info->block[1] = b >> 1 & 1;
        std::uint32_t at = 0;
        ClassPut32(info, 4, mdb_le(data, w));
        at += w;
        info->block[8] = data[at++];
        if (info->block[1])
            ClassPut32(info, 12, static_cast<std::uint32_t>(data[at++]) << 24);
        ClassPut32(info, 16, data_offset + at);
        return MDB_STATUS_SUCCESS;
    }
    case 16:
    {
        if (size == 0)
            return MDB_STATUS_FAILURE;
        if (b & 1)
        {
            info->block[0] = static_cast<std::uint8_t>(0x18 + (b >> 1 & 3));
            info->block[1] = static_cast<std::uint8_t>(0x18 + (b >> 3 & 3));
        }
        else if (b >> 3 & 3)
        {
            info->block[0] = static_cast<std::uint8_t>(25 + (b >> 1 & 3));
            info->block[1] = static_cast<std::uint8_t>(25 + (b >> 3 & 3));
        }
        ClassPut32(info, 4, mdb_le(data, w));
        const unsigned values = w + 16 < size ? 5 : 4;
        for (unsigned i = 0; i < values && w + 4 * i + 4 <= gcClassDataMax; ++i)
            ClassPut32(info, 8 + 4 * i, mdb_le(data + w + 4 * i, 4));
        return MDB_STATUS_SUCCESS;
    }
    case 18:
    {
        std::uint32_t value = b & 0x7Fu;
        if (variable)
        {
            const std::uint32_t countries = wa->lbl.country_tbl.count;
            const std::uint32_t n = countries < 0x100       ? 1
                                    : countries < 0x10000   ? 2
                                    : countries < 0x1000000 ? 3
                                                            : 4;
            value = mdb_le(data, n < size ? n : size);
        }
        else if (size != 0)
            value = mdb_le(data, size);
        ClassPut32(info, 0, value);
        return MDB_STATUS_SUCCESS;
    }
    case 19:
    {
        if (size == 0)
            return MDB_STATUS_FAILURE;
        ClassBits_t bits = {data, 0};
        ClassPut32(info, 0, bits.Take(ClassBitLength(wa->lbl.region_tbl.count)));
        const std::uint32_t widths[] = {7, 1, 2, 9, 1, 2, 9, b & 1 ? 10u : 6u};
        for (unsigned i = 0; i < 8; ++i)
            ClassPut32(info, 4 + 4 * i, bits.Take(widths[i]));
        info->block[36] = b >> 1 & 1;
        return MDB_STATUS_SUCCESS;
    }
    case 20:
    {
        const std::uint32_t n = variable ? (b & 3u) + 1 : size;
        if (n > 2)
        {
            info->cls = 1;
            return MDB_STATUS_FAILURE;
        }
        const std::uint32_t value = n == 0 ? b & 0x7Fu : mdb_le(data, n);
        info->block[0] = static_cast<std::uint8_t>(value);
        info->block[1] = static_cast<std::uint8_t>(value >> 8);
        return MDB_STATUS_SUCCESS;
    }
    default:
        return MDB_STATUS_SUCCESS;
    }
}

// The marine classes go to their decoders; 3 for every other class.
int ClassMarine(MDB_work_area_tag_type* wa, std::uint8_t b, std::uint32_t size, bool variable,
                std::uint32_t at, MDB_aux_info_tag_type* info)
{
    switch (info->cls)
    {
    case 2:
    case 3:
        return mdb_get_depth_height_data(wa, at, b, size, info);
    case 4:
        return mdb_get_color_linestyle_data(wa, at, b, size, info);
    case 6:
        return mdb_get_rcmnd_route_data(wa, at, b, size, variable, info);
    case 7:
        return mdb_get_marine_light_data(wa, at, b, size, info);
    case 8:
        return mdb_get_marine_buoy_data(wa, at, b, size, info);
    case 9:
        return mdb_get_isolated_danger_data(wa, at, b, size, info);
    case 11:
        return mdb_get_chart_id_data(wa, at, b, size, info);
    case 17:
        return mdb_get_marine_route_data(wa, at, b, size, variable, info);
    default:
        return MDB_STATUS_NOTHING;
    }
}

date_type ClassDate(const std::uint8_t* b)
{
    const std::uint32_t word = b[0] | static_cast<std::uint32_t>(b[1]) << 8;
    return {static_cast<std::uint8_t>(word >> 12), 1, static_cast<std::uint16_t>(word & 0xFFF)};
}
} // namespace

std::uint8_t mdb_get_class(std::uint8_t group, std::uint16_t type, std::uint8_t subtype)
{
    if (subtype >= 32)
        return 1;
    for (const ClassRow_t& row : gcClassTable)
        if (row.group == group && row.first_type <= type && type <= row.last_type &&
            (row.mask >> subtype & 1))
            return row.cls;
    return 1;
}

int mdb_get_class_flds(MDB_work_area_tag_type* wa, std::uint8_t group, std::uint16_t type,
                       std::uint8_t subtype, std::uint32_t* offset, MDB_aux_info_tag_type* info)
{
    if (!wa || !offset || *offset > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    MDB_file_hndl_type file = wa->rgn.rgn_file;
    // The first byte and the size prefix come through the extended readers' window.
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, *offset, 0x7FFFFFFF);
    std::uint8_t b = 0;
    int status = mdb_aux_span_bytes(&span, &b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t size = 0;
    const bool variable = b >> 5 == 7;
    if (variable)
    {
        status = mdb_aux_span_var_size(&span, &size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    else if (b >= 0x80)
        size = (b >> 5) - 3u;
    const std::uint32_t at = span.pos;
    if (at > 0x7FFFFFFF || size > 0x7FFFFFFF - at)
        return MDB_STATUS_FAILURE;
    int result = MDB_STATUS_SUCCESS;
    if (info)
    {
        *info = {};
        info->cls = mdb_get_class(group, type, subtype);
        info->field_end = at + size;
        result = ClassMarine(wa, b, size, variable, at, info);
        if (result == MDB_STATUS_NOTHING)
        {
            std::uint8_t data[gcClassDataMax] = {};
            const std::uint32_t n = size < gcClassDataMax ? size : gcClassDataMax;
            if (n > 0)
            {
                status = mdb_fread(file, static_cast<std::int32_t>(at), data,
                                   static_cast<std::uint16_t>(n), nullptr);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            result = ClassDecode(wa, b, size, variable, data, at, info);
        }
    }
    *offset = at + size;
    return result;
}

int MDB_get_chart_metadata(MDB_work_area_tag_type* wa, MDB_chart_meta_tag_type* record)
{
    const MDB_tbl_desc_type& table = wa->lbl.tbl208;
    if (record->number == 0 || table.rec_size == 0 || record->number > table.size / table.rec_size)
        return MDB_STATUS_NOTHING;
    const std::uint32_t n = table.rec_size < 46 ? table.rec_size : 46;
    const std::uint64_t at = table.offset + std::uint64_t{record->number - 1} * table.rec_size;
    if (at + n > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    std::uint8_t b[46] = {};
    const int status = mdb_fread(wa->lbl.lbl_file, static_cast<std::int32_t>(at), b,
                                 static_cast<std::uint16_t>(n), nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto label = [&b](unsigned i) { return mdb_le(b + i, 3) & 0x3FFFFF; };
    record->code = b[0] & 3;
    const unsigned second = b[0] >> 2 & 3;
    if (second != 3)
        record->second_code = static_cast<std::uint8_t>(2 * second);
    record->name_label = label(1);
    record->second_label = label(4);
    for (unsigned i = 0; i < 6; ++i)
        record->coords[i] = static_cast<std::int32_t>(mdb_le(b + 7 + 3 * i, 3) << 8);
    record->value25 = mdb_le(b + 25, 4);
    record->third_label = label(29);
    record->fourth_label = label(32);
    record->first_date = ClassDate(b + 35);
    record->second_date = ClassDate(b + 37);
    record->third_date = ClassDate(b + 39);
    record->third_date.day = static_cast<std::uint8_t>(b[41] + (table.flags & 1));
    record->value42 = b[42];
    record->value43 = mdb_le(b + 43, 3);
    return MDB_STATUS_SUCCESS;
}
