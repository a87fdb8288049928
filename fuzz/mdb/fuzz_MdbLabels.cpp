// Decodes arbitrary bytes as the labels of a writer-made tile. Byte 0: bits 0-2 the encoding
// (6, 7, 9, 10, 11, 12, then 6 and 9 again), bits 3-4 the label offset shift, bits 5-7 the
// code page (1252, 932, 949, 936, 950, 65001, 1250, 1253). Byte 1: bits 0-2 the token table's
// record size, bits 3-7 the phonetic table's flags bits 0-4. Bytes 2-3: the length of the token
// table that follows; the rest is the label area. The tile's huffman table 0 codes every byte
// in 8 bits (so that labels read as their bytes), its phonetic table names characters and
// labels, and its country, region and city tables name labels of the area. Every label id is
// decoded with several option sets into the map's code page and as system text, and every
// city, region and country record is read with its language group. Nothing may crash, read
// outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
mdbw::Tile_t FuzzLabelsTile(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t encodings[8] = {6, 7, 9, 10, 11, 12, 6, 9};
    static constexpr std::uint16_t code_pages[8] = {1252, 932, 949, 936, 950, 65001, 1250, 1253};
    const std::uint8_t control = data[0];
    const std::uint8_t tables = data[1];
    const std::size_t token_size = std::min<std::size_t>(data[2] | data[3] << 8, size - 4);
    const mdbw::Bytes_t tokens(data + 4, data + 4 + token_size);
    const mdbw::Bytes_t area(data + 4 + token_size, data + size);

    mdbw::TileValues_t values;
    values.code_page = code_pages[control >> 5];
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t symbol = 0; symbol < 256; ++symbol)
        spec.codes.emplace_back(symbol, 8);
    spec.lookup_bits = 4;
    values.huffman_records = mdbw::HuffmanCode_t(spec).Record();
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    mdbw::Subfile_t& lbl = tile.Get("LBL");

    const auto rec_size = static_cast<std::uint16_t>(tables & 7);
    if (!tokens.empty())
        mdbw::PutLblTable(lbl, 292, tokens, rec_size);
    mdbw::PutPhoneticTable(lbl, {'a', 0x800001, 0xC00002, 'b', 0x800000 | 0x3FFFFF},
                           static_cast<std::uint32_t>(tables >> 3) | 0x2100);
    mdbw::CscTables_t csc;
    csc.country_languages = true;
    csc.country_info = true;
    csc.countries = {{1, mdbw::CscFirst, 4}, {2, mdbw::CscLast, 2}, {3, mdbw::CscInside, 1, 0, 0}};
    csc.regions = {{1, 4, mdbw::CscFirst}, {9, 5, mdbw::CscAlone}};
    csc.city_extension = true;
    csc.city_codes = true;
    mdbw::CscCity_t by_label;
    by_label.label = 6;
    by_label.region_ref = 1;
    mdbw::CscCity_t by_country = by_label;
    by_country.region_ref = 0x4000 | 3;
    by_country.group = mdbw::CscLast;
    mdbw::CscCity_t by_point;
    by_point.by_point = true;
    by_point.point = 1;
    by_point.subdivision = 1;
    by_point.region_ref = 2;
    csc.cities = {by_label, by_country, by_point};
    mdbw::CscCountryInfo_t info;
    info.flags = 1;
    info.label = 7;
    csc.infos = {info};
    csc.info_flags = 7;
    csc.region_codes = {0x414243};
    mdbw::PutCscTables(lbl, csc);
    mdbw::PutPointInfo(lbl, {1, 2, 3}, 0);

    lbl.PutPosition(21, lbl.Append(area));
    lbl.Put32(25, static_cast<std::uint32_t>(area.size()));
    lbl.Put8(29, control >> 3 & 3);
    lbl.Put8(30, encodings[control & 7]);
    return tile;
}

void FuzzLabelsDecode(MDB_work_area_tag_type* wa)
{
    static constexpr std::uint32_t option_sets[] = {
        0,       0x1,  0x4 | 0x10,  0x4 | 0x2, 0x4 | 0x20000 | 0x80000,
        0x40000, 0x80, 0x200 | 0x4, 0x200000,  0x200000 | 0x800000,
    };
    // At most this many labels, so that a large input cannot make a run slow.
    constexpr std::uint32_t kMaxLabels = 1500;
    const std::uint32_t count =
        std::min(kMaxLabels, (wa->lbl.label_size >> wa->lbl.label_shift) + 2);
    char text[152];
    char small[7];
    for (std::uint32_t id = 0; id < count; ++id)
    {
        for (std::uint32_t options : option_sets)
        {
            std::uint32_t next = 0;
            MDB_lbl_extra_data_list_type extra{};
            (void)mdb_get_lbl_offset(wa, id, text, sizeof text, options, &next, &extra);
            (void)mdb_get_lbl_offset(wa, id, small, sizeof small, options, nullptr, nullptr);
        }
        std::uint32_t label = id;
        (void)MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text, 0x800 | 0x4,
                                nullptr);
        (void)MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, small, sizeof small, 0x100000,
                                nullptr);
    }
    std::uint32_t rgn_label = 0x80000000u;
    (void)MDB_get_lbl_id_ex(wa, &rgn_label, MDB_LBL_KIND_LABEL, text, sizeof text, 0, nullptr);
}

void FuzzLabelsPlaces(MDB_work_area_tag_type* wa)
{
    for (std::uint8_t kind = MDB_CSC_CITY; kind <= MDB_CSC_COUNTRY; ++kind)
        for (std::uint32_t index = 0; index < 5; ++index)
        {
            mdb_csc_rec_type record{};
            record.kind = kind;
            record.index = index;
            (void)mdb_csc_get_rec(wa, &record);
            (void)mdb_csc_get_lang(wa, &record, 2);
            (void)mdb_csc_get_base_or_last_rec(wa, &record, false);
        }
    for (std::uint32_t city = 0; city < 5; ++city)
    {
        MDB_ucity_type info{};
        info.city = city;
        (void)MDB_get_city_info(wa, &info, true);
        (void)MDB_get_city_info(wa, &info, false);
        std::uint16_t region = 0, country = 0;
        (void)mdb_get_city_sc_info(wa, city, &region, &country);
        std::uint32_t country_label = 0, region_label = 0;
        (void)mdb_get_st_cntry_ex(wa, city | (city & 1) << 14, &country_label, &region_label, true);
        MDB_region_iso_code_rec_type code{};
        (void)MDB_csc_get_region_iso_code(wa, city, &code);
    }
    MDB_cntry_info_type info{};
    (void)MDB_csc_get_cntry_info(wa, 0, &info);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbLabels, data, size)
{
    if (size < 4)
        return 0;
    const mdbw::Tile_t tile = FuzzLabelsTile(data, size);
    mdbw::TileHost_t host(tile.SeparateFiles("F"), false, 64);
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        FuzzLabelsDecode(wa);
        FuzzLabelsPlaces(wa);
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return 0;
}
