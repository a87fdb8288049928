#include "UNT/MDB/tile/mdb_Headers.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"

#include <cstring>

std::uint16_t mdb_hdr_u16(const std::uint8_t* header, std::uint32_t offset)
{
    return static_cast<std::uint16_t>(mdb_le(header + offset, 2));
}

std::uint32_t mdb_hdr_u24(const std::uint8_t* header, std::uint32_t offset)
{
    return mdb_le(header + offset, 3);
}

std::uint32_t mdb_hdr_u32(const std::uint8_t* header, std::uint32_t offset)
{
    return mdb_le(header + offset, 4);
}

std::uint32_t mdb_hdr_le(const std::uint8_t* header, std::uint32_t offset, std::uint32_t n)
{
    return mdb_le(header + offset, n);
}

namespace
{
// A 24-bit semicircle value widened to 32 bits.
std::int32_t HeadersWiden24(const std::uint8_t* header, std::uint32_t offset)
{
    return static_cast<std::int32_t>(mdb_hdr_u24(header, offset) << 8);
}

std::uint32_t HeadersCount(std::uint32_t size, std::uint32_t rec_size)
{
    return rec_size == 0 ? 0 : size / rec_size;
}

MDB_flist_info_type HeadersTypeList(const std::uint8_t* h, std::uint32_t at)
{
    const std::uint32_t size = mdb_hdr_u32(h, at + 4);
    const std::uint16_t rec_size = mdb_hdr_u16(h, at + 8);
    return {mdb_hdr_u32(h, at), static_cast<std::uint16_t>(HeadersCount(size, rec_size)), rec_size};
}

// Offset, size, 16-bit record size and 32-bit flags (14 bytes).
MDB_tbl_desc_type HeadersTable(const std::uint8_t* h, std::uint32_t at)
{
    MDB_tbl_desc_type t{};
    t.offset = mdb_hdr_u32(h, at);
    t.size = mdb_hdr_u32(h, at + 4);
    t.rec_size = mdb_hdr_u16(h, at + 8);
    t.count = HeadersCount(t.size, t.rec_size);
    t.flags = mdb_hdr_u32(h, at + 10);
    return t;
}

// Offset, size and flags (12 bytes).
MDB_tbl_desc_type HeadersNoRecSize(const std::uint8_t* h, std::uint32_t at)
{
    MDB_tbl_desc_type t{};
    t.offset = mdb_hdr_u32(h, at);
    t.size = mdb_hdr_u32(h, at + 4);
    t.flags = mdb_hdr_u32(h, at + 8);
    return t;
}

void HeadersWords(const std::uint8_t* h, std::uint32_t at, std::uint32_t* words, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        words[i] = mdb_hdr_u32(h, at + 4 * i);
}

MDB_aux_table_type HeadersAuxTable(const std::uint8_t* h, std::uint32_t at)
{
    MDB_aux_table_type t{};
    t.offset = mdb_hdr_u32(h, at);
    t.size = mdb_hdr_u32(h, at + 4);
    HeadersWords(h, at + 8, t.words, 5);
    return t;
}
} // namespace

MDB_cmn_hdr_type mdb_cmn_hdr_parse(const std::uint8_t header[gcMdbCmnHdrSize])
{
    MDB_cmn_hdr_type c{};
    c.length = mdb_hdr_u16(header, 0);
    std::memcpy(c.signature, header + 2, sizeof c.signature);
    c.version = header[12];
    c.flags = header[13];
    c.year = mdb_hdr_u16(header, 14);
    c.month = header[16];
    c.day = header[17];
    c.hour = header[18];
    c.minute = header[19];
    c.second = header[20];
    return c;
}

bool mdb_cmn_hdr_is(const MDB_cmn_hdr_type& header, const char* type)
{
    return std::memcmp(header.signature, "ORVELT ", 7) == 0 &&
           std::memcmp(header.signature + 7, type, 3) == 0;
}

bool mdb_tre_version_ok(std::uint16_t version_word)
{
    return version_word == 1 || version_word == 2 || version_word == 32769 || version_word == 32770;
}

bool mdb_omp_version_ok(std::uint16_t version_word)
{
    return (version_word & 0x7FFF) == 1;
}

void mdb_map_class_from_props(std::uint32_t props, std::uint16_t* map_class,
                              std::uint8_t* map_subclass)
{
    *map_class = static_cast<std::uint16_t>((props >> 18 & 0xFF) + ((props >> 26 & 1) ? 64 : 0));
    *map_subclass = static_cast<std::uint8_t>(props >> 13 & 0x1F);
}

void mdb_tre_hdr_parse(const std::uint8_t h[gcMdbTreHdrSize], MDB_tre_block_type* tre,
                       std::uint32_t* map_id_field, MDB_bbox_type* bbox)
{
    const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(h);
    const std::uint32_t length = cmn.length;
    tre->header_length = cmn.length;
    tre->creation_year = cmn.year;
    tre->creation_month = cmn.month;
    tre->creation_day = cmn.day;
    tre->creation_hour = cmn.hour;
    tre->creation_minute = cmn.minute;

    bbox->north = HeadersWiden24(h, 21);
    bbox->east = HeadersWiden24(h, 24);
    bbox->south = HeadersWiden24(h, 27);
    bbox->west = HeadersWiden24(h, 30);
    if (bbox->west == bbox->east)
        bbox->east = static_cast<std::int32_t>(static_cast<std::uint32_t>(bbox->east) - 1);
    tre->level_tbl_offset = mdb_hdr_u32(h, 33);
    tre->level_tbl_size = mdb_hdr_u32(h, 37);
    tre->subdiv_offset = mdb_hdr_u32(h, 41);

    if (length > 62)
    {
        tre->copyright_offset = mdb_hdr_u32(h, 49);
        tre->copyright_size = mdb_hdr_u32(h, 53);
        tre->copyright_rec_size = mdb_hdr_u16(h, 57);
    }
    if (length > 63)
    {
        tre->tre_props = mdb_hdr_u32(h, 63);
        tre->family_series = mdb_hdr_u32(h, 67);
        mdb_map_class_from_props(tre->tre_props, &tre->map_class, &tre->map_subclass);
    }
    if (length > 74)
    {
        tre->line_types = HeadersTypeList(h, 74);
        tre->line_types_flags = h[84] & 0x3F;
    }
    if (length > 88)
    {
        tre->area_types = HeadersTypeList(h, 88);
        tre->area_types_flags = h[98] & 0x3F;
    }
    if (length > 112)
    {
        tre->point_types = HeadersTypeList(h, 102);
        tre->point_types_flags = h[112] & 0x3F;
    }
    *map_id_field = length > 116 ? mdb_hdr_u32(h, 116) : 0;
    if (length > 123)
        tre->scale = mdb_hdr_u32(h, 120);
    if (cmn.year >= 2001 && length > 134)
    {
        tre->ext_ofs_offset = mdb_hdr_u32(h, 124);
        const std::uint32_t size = mdb_hdr_u32(h, 128);
        tre->ext_ofs_rec_size = mdb_hdr_u16(h, 132);
        tre->ext_ofs_flags = mdb_hdr_u32(h, 134);
        if (tre->ext_ofs_rec_size != 0)
            tre->ext_ofs_last_index = static_cast<std::uint16_t>(size / tre->ext_ofs_rec_size - 1);
    }
    if (cmn.year >= 2001 && length > 148)
    {
        const std::uint32_t offset = mdb_hdr_u32(h, 138);
        const std::uint16_t rec_size = mdb_hdr_u16(h, 146);
        const auto lines = static_cast<std::uint16_t>(mdb_hdr_u16(h, 148) & 0xFFF);
        const auto areas = static_cast<std::uint16_t>(mdb_hdr_u16(h, 150) & 0xFFF);
        const auto points = static_cast<std::uint16_t>(mdb_hdr_u16(h, 152) & 0xFFF);
        tre->ext_line_types = {offset, lines, rec_size};
        tre->ext_area_types = {offset + lines * rec_size, areas, rec_size};
        tre->ext_point_types = {offset + (lines + areas) * rec_size, points, rec_size};
    }
    if (length > 206)
        tre->value206 = h[206];
    if (length > 207)
        tre->value207 = mdb_hdr_u32(h, 207);
    if (length > 211)
        tre->value211 = mdb_hdr_u16(h, 211);
    if (length > 223)
        tre->table213 = HeadersTable(h, 213);
    if (length > 237)
        tre->table227 = HeadersTable(h, 227);
    if (length > 272)
    {
        tre->value178 = mdb_hdr_u32(h, 178);
        tre->value174 = tre->value178 != 0 ? mdb_hdr_u32(h, 174) : 0;
        MDB_tbl_desc_type& t = tre->table241;
        t.offset = mdb_hdr_u32(h, 241);
        tre->table241_value16 = mdb_hdr_u16(h, 245);
        tre->table241_value1 = mdb_hdr_u32(h, 247);
        tre->table241_value2 = mdb_hdr_u32(h, 251);
        t.size = mdb_hdr_u32(h, 255);
        t.rec_size = mdb_hdr_u16(h, 259);
        t.count = HeadersCount(t.size, t.rec_size);
        t.flags = mdb_hdr_u32(h, 261);
        tre->table241_tre_base = tre->tre_base;
        tre->table241_header_offset = 241;
    }
}

bool mdb_is_fhs_map(const std::uint8_t h[gcMdbTreHdrSize])
{
    const MDB_cmn_hdr_type cmn = mdb_cmn_hdr_parse(h);
    const std::uint32_t map_id = cmn.length > 116 ? mdb_hdr_u32(h, 116) & 0xFFFFFFF : 0;
    return cmn.year == 2001 && cmn.month == 2 && cmn.day == 2 && map_id != gcMdbFhsExemptMapId &&
           cmn.length > 63 && (mdb_hdr_u32(h, 67) >> 16) == 0x000B;
}

void mdb_rgn_hdr_parse(const std::uint8_t h[gcMdbRgnHdrSize], MDB_rgn_block_type* rgn)
{
    const std::uint32_t length = mdb_hdr_u16(h, 0);
    rgn->rgn_data_offset = mdb_hdr_u32(h, 21);
    rgn->rgn_data_size = mdb_hdr_u32(h, 25);
    if (length > 104)
    {
        rgn->aux_areas = HeadersAuxTable(h, 29);
        rgn->aux_lines = HeadersAuxTable(h, 57);
        rgn->aux_points = HeadersAuxTable(h, 85);
    }
    if (length > 112)
    {
        rgn->huff_recs_offset = mdb_hdr_u32(h, 113);
        rgn->huff_recs_size = mdb_hdr_u32(h, 117);
        rgn->rgn_flags = mdb_hdr_u32(h, 121);
    }
}

void mdb_rgn_ext_parse(const std::uint8_t e[gcMdbRgnExtSize], MDB_rgn_block_type* rgn)
{
    rgn->ext_length = mdb_hdr_u16(e, 0);
    HeadersWords(e, 2, rgn->ext_values2, 7);
    rgn->ext_value30 = mdb_hdr_u16(e, 30);
    HeadersWords(e, 32, rgn->ext_values32, 3);
    rgn->ext_value44 = static_cast<std::uint8_t>((mdb_hdr_u32(e, 44) & 0x1F) + 1);
    HeadersWords(e, 48, rgn->ext_values48, 5);
    rgn->ext_value68 = mdb_hdr_u16(e, 68);
    rgn->ext_value70 = mdb_hdr_u32(e, 70);
}

std::uint8_t mdb_lbl_flag_byte(std::uint32_t country_flags, std::uint32_t region_flags,
                               std::uint32_t city_flags)
{
    return static_cast<std::uint8_t>((city_flags & 1) | ((city_flags >> 31 & 1) ^ 1) << 1 |
                                     (region_flags & 1) << 2 | (country_flags & 3) << 3 |
                                     (city_flags >> 1 & 1) << 5);
}

void mdb_lbl_hdr_parse(const std::uint8_t h[gcMdbLblHdrSize], MDB_lbl_block_type* lbl)
{
    const std::uint32_t length = mdb_hdr_u16(h, 0);
    lbl->code_page = 1252;
    if (length > 30)
    {
        lbl->label_offset = mdb_hdr_u32(h, 21);
        lbl->label_size = mdb_hdr_u32(h, 25);
        lbl->label_shift = h[29];
        lbl->label_encoding = h[30];
    }
    // The table descriptors (14 bytes) and no-record-size descriptors (12 bytes), by offset.
    struct Descriptor_t
    {
        std::uint16_t at;
        bool table;
        MDB_tbl_desc_type MDB_lbl_block_type::*field;
    };
    static constexpr Descriptor_t descriptors[] = {
        {31, true, &MDB_lbl_block_type::country_tbl},
        {45, true, &MDB_lbl_block_type::region_tbl},
        {59, true, &MDB_lbl_block_type::city_tbl},
        {73, true, &MDB_lbl_block_type::point_index_tbl},
        {100, true, &MDB_lbl_block_type::tbl100},
        {114, true, &MDB_lbl_block_type::postcode_tbl},
        {128, true, &MDB_lbl_block_type::highway_tbl},
        {142, true, &MDB_lbl_block_type::tbl142},
        {156, true, &MDB_lbl_block_type::exit_tbl},
        {208, true, &MDB_lbl_block_type::tbl208},
        {236, true, &MDB_lbl_block_type::tbl236},
        {250, true, &MDB_lbl_block_type::tbl250},
        {264, true, &MDB_lbl_block_type::tbl264},
        {278, true, &MDB_lbl_block_type::phonetic_tbl},
        {292, true, &MDB_lbl_block_type::token_tbl},
        {306, true, &MDB_lbl_block_type::tbl306},
        {320, true, &MDB_lbl_block_type::tbl320},
        {346, true, &MDB_lbl_block_type::tbl346},
        {360, true, &MDB_lbl_block_type::tbl360},
        {374, true, &MDB_lbl_block_type::tbl374},
        {410, false, &MDB_lbl_block_type::country_info_tbl},
        {422, false, &MDB_lbl_block_type::tz_tbl},
        {434, false, &MDB_lbl_block_type::tbl434},
        {446, false, &MDB_lbl_block_type::tbl446},
        {458, true, &MDB_lbl_block_type::tbl458},
        {472, true, &MDB_lbl_block_type::tbl472},
        {486, false, &MDB_lbl_block_type::tbl486},
        {498, true, &MDB_lbl_block_type::tbl498},
        {528, true, &MDB_lbl_block_type::region_code_tbl},
        {542, true, &MDB_lbl_block_type::tbl542},
        {556, true, &MDB_lbl_block_type::tbl556},
        {570, false, &MDB_lbl_block_type::tbl570},
        {582, true, &MDB_lbl_block_type::tbl582},
        {618, true, &MDB_lbl_block_type::tbl618},
    };
    for (const Descriptor_t& d : descriptors)
    {
        const std::uint32_t last = d.at + (d.table ? 13u : 11u);
        if (length > last)
            lbl->*d.field = d.table ? HeadersTable(h, d.at) : HeadersNoRecSize(h, d.at);
    }
    // The descriptors of other forms.
    if (length > 99)
    {
        MDB_tbl_desc_type& t = lbl->point_info_tbl;
        t.offset = mdb_hdr_u32(h, 87);
        t.size = mdb_hdr_u32(h, 91);
        lbl->point_info_shift = h[95];
        t.flags = mdb_hdr_u32(h, 96);
    }
    if (length > 191)
    {
        const std::uint16_t code_page = mdb_hdr_u16(h, 170);
        lbl->code_page = code_page == 0 ? 1252 : code_page;
        lbl->sort_id = mdb_hdr_u16(h, 172);
        lbl->sort_version = mdb_hdr_u16(h, 174);
        HeadersWords(h, 176, lbl->language_words, 4);
    }
    if (length > 195)
        lbl->ext_flags = mdb_hdr_u32(h, 192);
    if (length > 207)
        HeadersWords(h, 196, lbl->tide_block, 3);
    if (length > 235)
    {
        lbl->text_tbl.offset = mdb_hdr_u32(h, 222);
        lbl->text_tbl.size = mdb_hdr_u32(h, 226);
        lbl->text_shift = h[234];
        lbl->text_huffman = h[235];
    }
    if (length > 345)
        HeadersWords(h, 334, lbl->pcf_block, 3);
    if (length > 409)
    {
        MDB_tbl_desc_type& t = lbl->photo_tbl;
        t.offset = mdb_hdr_u32(h, 388);
        t.size = mdb_hdr_u32(h, 392);
        t.rec_size = mdb_hdr_u16(h, 396);
        t.count = HeadersCount(t.size, t.rec_size);
        HeadersWords(h, 398, lbl->photo_words, 3);
    }
    if (length > 527)
    {
        MDB_tbl_desc_type& t = lbl->metrics3d_tbl;
        t.offset = mdb_hdr_u32(h, 512);
        t.size = mdb_hdr_u32(h, 516);
        t.rec_size = mdb_hdr_u32(h, 520);
        t.count = HeadersCount(t.size, t.rec_size);
        t.flags = mdb_hdr_u32(h, 524);
    }
    if (length > 617)
    {
        MDB_tbl_desc_type& t = lbl->tbl596;
        t.offset = mdb_hdr_u32(h, 596);
        t.size = mdb_hdr_u32(h, 600);
        t.rec_size = mdb_hdr_u16(h, 604);
        t.count = HeadersCount(t.size, t.rec_size);
        HeadersWords(h, 606, lbl->tbl596_words, 3);
    }
    lbl->lbl_flags =
        mdb_lbl_flag_byte(lbl->country_tbl.flags, lbl->region_tbl.flags, lbl->city_tbl.flags);
}

std::uint32_t mdb_net_flags_from_classes(std::uint32_t road_class_mask)
{
    std::uint32_t flags = 0;
    for (unsigned road_class = 5; road_class <= 13; ++road_class)
    {
        if ((road_class_mask >> road_class & 1) == 0)
            continue;
        if (road_class == 6)
            flags |= 0x400010;
        else if (road_class >= 11)
            flags |= 0x4000000;
        else
            flags |= 0x442010;
    }
    return flags;
}

void mdb_net_level_index(const std::uint16_t level_subdiv_count[gcMdbLevelCount],
                         std::uint8_t level_index[gcMdbLevelCount])
{
    std::uint8_t next = 0;
    for (unsigned level = 0; level < gcMdbLevelCount; ++level)
        level_index[level] = level_subdiv_count[level] == 0 ? 255 : next++;
}

void mdb_net_hdr_parse(const std::uint8_t h[gcMdbNetHdrSize], MDB_net_block_type* net)
{
    const std::uint32_t length = mdb_hdr_u16(h, 0);
    net->header_length = static_cast<std::uint16_t>(length);
    if (length >= 30)
    {
        net->road_offset = mdb_hdr_u32(h, 21);
        net->road_size = mdb_hdr_u32(h, 25);
        net->road_shift = h[29];
    }
    if (length >= 39)
    {
        net->table2_offset = mdb_hdr_u32(h, 30);
        net->table2_size = mdb_hdr_u32(h, 34);
        net->table2_shift = h[38];
    }
    if (length >= 55)
    {
        net->road_index_offset = mdb_hdr_u32(h, 39);
        net->road_index_size = mdb_hdr_u32(h, 43);
        net->road_index_rec_size = mdb_hdr_u16(h, 47);
        net->road_index_count = HeadersCount(net->road_index_size, net->road_index_rec_size);
        if (h[53] == 1)
            net->road_index_bits = static_cast<std::uint8_t>(h[54] + 5);
    }
    if (length >= 56)
        net->value55 = mdb_hdr_u32(h, 55);
    if (length >= 60)
    {
        net->road_class_mask = mdb_hdr_u32(h, 59);
        net->net_flags = mdb_hdr_u32(h, 63) | mdb_net_flags_from_classes(net->road_class_mask);
    }
    if (length >= 68)
    {
        net->value67_offset = mdb_hdr_u32(h, 67);
        net->value67_size = mdb_hdr_u32(h, 71);
        net->value67_byte = h[75];
        net->bit_index_offset = mdb_hdr_u32(h, 76);
        net->bit_index_size = mdb_hdr_u32(h, 80);
        net->bit_index_rec_bits = mdb_hdr_u16(h, 84);
        if (net->road_index_count == 0 && net->bit_index_rec_bits != 0)
            net->road_index_count = static_cast<std::uint32_t>(
                static_cast<std::uint64_t>(net->bit_index_size) * 8 / net->bit_index_rec_bits);
        net->table86 = HeadersTable(h, 86);
    }
}

void mdb_nod_hdr_parse(const std::uint8_t h[gcMdbNodHdrSize], MDB_nod_wa_type* nod)
{
    const std::uint32_t length = mdb_hdr_u16(h, 0);
    nod->header_length = static_cast<std::uint16_t>(length);
    if (length >= 49)
    {
        nod->section1_offset = mdb_hdr_u32(h, 21);
        nod->section1_size = mdb_hdr_u32(h, 25);
        nod->flags = mdb_hdr_u32(h, 29);
        nod->byte33 = h[33];
        nod->byte34 = h[34];
        nod->value35 = mdb_hdr_u16(h, 35);
        nod->section2_offset = mdb_hdr_u32(h, 37);
        nod->section2_size = mdb_hdr_u32(h, 41);
        nod->ext_length = mdb_hdr_u16(h, 47);
    }
    if (length >= 63)
    {
        nod->section3_offset = mdb_hdr_u32(h, 49);
        nod->section3_size = mdb_hdr_u32(h, 53);
        nod->section3_rec_size = mdb_hdr_u16(h, 57);
    }
    if (length >= 71)
    {
        nod->value59 = h[59] & 7;
        nod->section4_offset = mdb_hdr_u32(h, 63);
        nod->section4_size = mdb_hdr_u32(h, 67);
    }
    if (length >= 104)
    {
        nod->value103 = mdb_hdr_u32(h, 103);
        nod->value107 = mdb_hdr_u32(h, 107);
        nod->value111 = mdb_hdr_u16(h, 111);
        nod->value113 = mdb_hdr_u32(h, 113);
        nod->value117 = mdb_hdr_u32(h, 117);
        nod->value121 = mdb_hdr_u16(h, 121);
        nod->value123 = mdb_hdr_u32(h, 123);
    }
}

std::uint32_t mdb_nod_lctn_count(const MDB_nod_wa_type* nod)
{
    return nod->value121 == 0 ? 0 : nod->value117 / nod->value121;
}

void mdb_nod_ext_parse(const std::uint8_t e[gcMdbNodExtSize], std::uint16_t ext_length,
                       MDB_nod_wa_type* nod)
{
    nod->ext_value0 = mdb_hdr_u32(e, 0);
    nod->ext_value4 = mdb_hdr_u32(e, 4);
    nod->ext_value8 = mdb_hdr_u16(e, 8);
    nod->ext_value10 = mdb_hdr_u32(e, 10);
    nod->ext_value14 = mdb_hdr_u32(e, 14);
    nod->ext_value18 = mdb_hdr_u32(e, 18);
    nod->ext_value22 = mdb_hdr_u32(e, 22);
    nod->ext_value26 = ext_length >= 27 ? mdb_hdr_u16(e, 26) : 1023;
    nod->ext_value28 = ext_length >= 29 ? mdb_hdr_u16(e, 28) * 107u : 0;
    nod->ext_value30 = ext_length >= 31 ? mdb_hdr_u32(e, 30) : 0;
}
