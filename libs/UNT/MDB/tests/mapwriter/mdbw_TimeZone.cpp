/*
 * Encodes time zone rules and records for an LBL section and builds a small tile that uses them.
 * TimeZoneTile makes the area records first, since their size goes into the offsets table, then
 * has MakeTile write the subfiles, and finally adds the section to the finished LBL.
 */
#include "mapwriter/mdbw_TimeZone.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <cstdlib>

namespace mdbw
{
// The leading size covers the four flag bytes and the fields, but not itself.
Bytes_t TimeZoneRule(std::uint32_t flags, const Bytes_t& fields)
{
    return Concat({VarSize(static_cast<std::uint32_t>(fields.size() + 4)), Le32(flags), fields});
}

Bytes_t TimeZoneRecord(int offset_minutes, const std::vector<Bytes_t>& rules)
{
    const unsigned total = static_cast<unsigned>(std::abs(offset_minutes));
    const unsigned minutes = total % 60;
    // Bit 2 tells of a minutes byte and bit 3 of a negative offset; the rule count starts at bit 4
    // and the hours at bit 10, so more than 63 rules would spill into the hours. An offset of -210
    // with one rule gives 0x0C1C and a minutes byte of 30.
    const std::uint32_t flags = (minutes != 0 ? 4u : 0u) | (offset_minutes < 0 ? 8u : 0u) |
                                static_cast<std::uint32_t>(rules.size()) << 4 | (total / 60) << 10;
    Bytes_t bytes = Le16(flags);
    if (minutes != 0)
        bytes.push_back(static_cast<std::uint8_t>(minutes));
    for (const Bytes_t& rule : rules)
        bytes = Concat({bytes, rule});
    return bytes;
}

void PutTimeZoneSection(Subfile_t& lbl, const Bytes_t& records, std::uint32_t flags)
{
    // The three fields end at 434, so the header must be at least that long to keep them; MakeLbl
    // gives it 632.
    lbl.PutPosition(422, lbl.Append(records));
    lbl.Put32(426, static_cast<std::uint32_t>(records.size()));
    lbl.Put32(430, flags);
}

Tile_t TimeZoneTile(const TimeZoneMap_t& map)
{
    Bytes_t areas;
    for (const TimeZoneArea_t& zone : map.areas)
    {
        AuxRecord_t r;
        r.type_byte = 0x0D;
        r.dlat = zone.dlat;
        r.dlon = zone.dlon;
        r.geometry = AuxGeometry({{zone.side, 0}, {0, zone.side}, {-zone.side, 0}});
        if (zone.record)
        {
            // The record number is stored low byte first, in at most three bytes.
            Bytes_t offset;
            for (unsigned i = 0; i < map.offset_width && i < 3; ++i)
                offset.push_back(static_cast<std::uint8_t>(*zone.record >> (8 * i)));
            r.class_fields = ClassField(0, offset);
        }
        areas = Concat({areas, AuxRecord(r)});
    }
    std::vector<SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0, 0x400, 0x400, {}, 0};
    s[1] = {0, 1, 0, 0, 0x1000, 0x1000, {}, 0};
    TileValues_t v;
    // Dated as tiles with extended features.
    v.date.year = 2005;
    v.north = 0x1000;
    v.south = -0x1000;
    v.east = 0x1000;
    v.west = -0x1000;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    PutSubdivisions(v, s);
    const auto size = static_cast<std::uint32_t>(areas.size());
    const AuxLocations_t locations = AuxLocations({{0, 0, 0}, {0, 0, 0}, {size, 0, 0}}, 0x7);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[0] = areas;
    // The extended area-type list names the zones' type, which an inclusive filter asks for.
    v.ext_types = {0x0D, 1, 0};
    v.ext_types_rec_size = 3;
    v.ext_types_counts[1] = 1;
    // The width is stored less one from bit 8, so 3 gives 0x200. Bit 0 stays clear, so MakeRgn
    // adds no extension.
    v.rgn_flags = (map.offset_width - 1) << 8;
    Tile_t tile = MakeTile(v);
    PutTimeZoneSection(tile.Get("LBL"), map.section, map.section_flags);
    return tile;
}
} // namespace mdbw
