/*
 * Lays out map subdivisions as a table of records and a data block, and builds the point records
 * that go into them. PutSubdivisions goes through the list in order, appends each item's sections
 * to the data and stores their offset in its record; it replaces the table, the data and the level
 * counts in the values. PtiTileValues uses it with PointRecord for a two-level tile and adds index
 * records, which must agree with the points' order.
 */
#include "mapwriter/mdbw_Subdivision.h"

#include "mapwriter/mdbw_FeatureTypes.h"

namespace mdbw
{
namespace
{
Bytes_t SubdivLe24(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16)};
}
} // namespace

void PutSubdivisions(TileValues_t& values, const std::vector<SubdivSpec_t>& subdivisions)
{
    // The lowest level number in use is the most detailed one; records at that level leave out the
    // child field.
    std::uint8_t detailed = 0xFF;
    for (const SubdivSpec_t& s : subdivisions)
        detailed = s.level < detailed ? s.level : detailed;
    for (Level_t& level : values.levels)
    {
        level.subdivisions = 0;
        for (const SubdivSpec_t& s : subdivisions)
            level.subdivisions =
                static_cast<std::uint16_t>(level.subdivisions + (s.level == level.number));
    }
    Bytes_t table;
    Bytes_t data;
    for (std::size_t i = 0; i < subdivisions.size(); ++i)
    {
        const SubdivSpec_t& s = subdivisions[i];
        const auto number = static_cast<std::uint16_t>(i + 1);
        // Numbers are list places plus one, so 0 can stand for no child. A later entry with the
        // same parent and level clears the last-child mark.
        std::uint16_t first_child = 0;
        bool last_child = true;
        for (std::size_t j = 0; j < subdivisions.size(); ++j)
        {
            if (subdivisions[j].parent == number && first_child == 0)
                first_child = static_cast<std::uint16_t>(j + 1);
            if (j > i && subdivisions[j].parent == s.parent && subdivisions[j].level == s.level)
                last_child = false;
        }
        std::uint8_t kinds = s.kinds;
        for (unsigned k = 0; k < 5; ++k)
            if (!s.sections[k].empty())
                kinds = static_cast<std::uint8_t>(kinds | 1u << k);
        // Section pointers for every present kind but the first, then the sections.
        std::vector<unsigned> present;
        for (unsigned k = 0; k < 5; ++k)
            if (kinds >> k & 1)
                present.push_back(k);
        Bytes_t body;
        Bytes_t pointers;
        // The first section needs no pointer, as it starts right after them. Pointers count from
        // the start of the subdivision's data: 8 bytes of points followed by lines give one
        // pointer, 2 + 8 = 10.
        const std::size_t pointer_bytes = present.empty() ? 0 : 2 * (present.size() - 1);
        for (std::size_t p = 0; p < present.size(); ++p)
        {
            if (p > 0)
                pointers = Concat(
                    {pointers, Le16(static_cast<std::uint32_t>(pointer_bytes + body.size()))});
            body = Concat({body, s.sections[present[p]]});
        }
        const auto offset = static_cast<std::uint32_t>(data.size());
        data = Concat({data, pointers, body});
        // The offset shares its word with four kind bits, so the data must stay below 2^28 bytes;
        // the fifth kind bit goes into the top of the height field.
        Bytes_t record = Le32(offset | static_cast<std::uint32_t>(kinds & 0x0F) << 28);
        record = Concat({record, SubdivLe24(static_cast<std::uint32_t>(s.lon)),
                         SubdivLe24(static_cast<std::uint32_t>(s.lat)),
                         Le16((s.half_width & 0x7FFFu) | (last_child ? 0x8000u : 0u)),
                         Le16((s.half_height & 0x7FFFu) | (kinds & 0x10 ? 0x8000u : 0u))});
        if (s.level != detailed)
            record = Concat({record, Le16(first_child)});
        table = Concat({table, record});
    }
    // The end-of-data value after the last record.
    table = Concat({table, Le32(static_cast<std::uint32_t>(data.size()))});
    values.subdivision_table = table;
    values.rgn_data = data;
}

Bytes_t PointRecord(std::uint8_t type, std::uint32_t label, std::int16_t dlon, std::int16_t dlat)
{
    return Concat({{type},
                   SubdivLe24(label & 0x3FFFFF),
                   Le16(static_cast<std::uint16_t>(dlon)),
                   Le16(static_cast<std::uint16_t>(dlat))});
}

Bytes_t InfoPointRecord(std::uint8_t type, std::uint32_t value, bool is_info_offset,
                        std::int16_t dlon, std::int16_t dlat, int subtype)
{
    // The low 22 bits hold the value and the two above are flags. Value 0x1234 as an info offset
    // with subtype 5 is stored as 34 12 C0, with 05 ending the record. Subtype 0 counts as given.
    std::uint32_t packed = value & 0x3FFFFF;
    if (is_info_offset)
        packed |= 0x400000;
    if (subtype >= 0)
        packed |= 0x800000;
    Bytes_t record = Concat({{type},
                             SubdivLe24(packed),
                             Le16(static_cast<std::uint16_t>(dlon)),
                             Le16(static_cast<std::uint16_t>(dlat))});
    if (subtype >= 0)
        record.push_back(static_cast<std::uint8_t>(subtype));
    return record;
}

TileValues_t PtiTileValues(const std::vector<std::uint16_t>& types, std::uint32_t records_end)
{
    constexpr std::uint32_t kPtiWidths = 7 | 7 << 5 | 7 << 9; // 8-bit fields
    constexpr std::uint16_t kPtiRecSize = 5;
    std::vector<SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0, 0x400, 0x400, {}, 0};
    Bytes_t records;
    // i is one byte wide, so the list must hold at most 255 types for the loop to end. Points take
    // 8 bytes each, so point i starts at 8 * i in the section.
    for (std::uint8_t i = 0; i < types.size(); ++i)
    {
        s[1].sections[0] =
            Concat({s[1].sections[0], PointRecord(static_cast<std::uint8_t>(types[i]), i, i, i)});
        records =
            Concat({records, PtiRecord(types[i], 0, 8u * i, i + 1u, 1, kPtiWidths, kPtiRecSize)});
    }
    TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    // The levels must be set before this call, which fills in their subdivision counts.
    PutSubdivisions(v, s);
    // Extra section 4 names the first PTI record of each subdivision.
    v.ext_offsets_flags = 1u << 17;
    v.ext_offsets_rec_size = 4;
    // One start per subdivision, then an end: three types give 0, 0, 3, so the parent's range is
    // empty and the child's holds all three.
    v.ext_offsets =
        Concat({Le32(0), Le32(0),
                Le32(records_end != 0 ? records_end : static_cast<std::uint32_t>(types.size()))});
    RgnExtension_t ext;
    ext.pti = true;
    ext.pti_base = kRgnExtensionData;
    ext.pti_widths = kPtiWidths;
    ext.pti_rec_size = kPtiRecSize;
    v.rgn_flags = 1;
    v.rgn_extension = RgnExtension(ext, records);
    for (std::uint16_t t : types)
        v.type_lists[2] = Concat({v.type_lists[2], {static_cast<std::uint8_t>(t), 0, 0}});
    return v;
}
} // namespace mdbw
