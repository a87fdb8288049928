/*
 * Turns one set of plain values into the subfiles of a tile. Each maker creates a Subfile_t with
 * its header length and date, appends sections to the body and links them from fixed header
 * offsets; MakeTile collects the results. Fields that are not put stay zero, and an optional table
 * whose condition fails is left out of both header and body.
 */
#include "mapwriter/mdbw_Tile.h"

namespace mdbw
{
namespace
{
// A type list of two 3-byte records.
void TilePutTypeList(Subfile_t& tre, std::uint32_t at, std::uint8_t first_type)
{
    // With first_type 0x10 the list is 10 00 00 11 00 00: size 6, record size 3.
    const Bytes_t records = {first_type, 0, 0, static_cast<std::uint8_t>(first_type + 1), 0, 0};
    tre.PutPosition(at, tre.Append(records));
    tre.Put32(at + 4, static_cast<std::uint32_t>(records.size()));
    tre.Put16(at + 8, 3);
}
} // namespace

// A short tre_length drops the later fields, but the sections they link to still take up room in
// the body.
Subfile_t MakeTre(const TileValues_t& v)
{
    Subfile_t tre("TRE", v.tre_length, v.date, v.tre_version);
    // Put24 keeps the low three bytes, which is still two's complement for values that fit in 24
    // bits: west at -0x100000 is stored as 00 00 F0.
    tre.Put24(21, static_cast<std::uint32_t>(v.north));
    tre.Put24(24, static_cast<std::uint32_t>(v.east));
    tre.Put24(27, static_cast<std::uint32_t>(v.south));
    tre.Put24(30, static_cast<std::uint32_t>(v.west));
    Bytes_t levels;
    // Packs a level into four bytes: the number with bit 7 for inherited, then bits, then the
    // subdivision count. The default {0, 24, 4} gives 0x00041800, stored as 00 18 04 00. A number
    // of 0x80 or more would read as inherited.
    for (const Level_t& level : v.levels)
        levels = Concat({levels, Le32(level.number | (level.inherited ? 0x80u : 0u) |
                                      static_cast<std::uint32_t>(level.bits) << 8 |
                                      static_cast<std::uint32_t>(level.subdivisions) << 16)});
    tre.PutPosition(33, tre.Append(levels));
    tre.Put32(37, static_cast<std::uint32_t>(levels.size()));
    tre.PutPosition(41, tre.Append(v.subdivision_table));
    tre.Put32(63, v.props);
    tre.Put32(67, v.family);
    const std::uint32_t list_at[3] = {74, 88, 102};
    const std::uint8_t list_first[3] = {0x01, 0x10, 0x20};
    for (unsigned i = 0; i < 3; ++i)
        if (v.type_lists[i].empty())
            TilePutTypeList(tre, list_at[i], list_first[i]);
        else
        {
            tre.PutPosition(list_at[i], tre.Append(v.type_lists[i]));
            tre.Put32(list_at[i] + 4, static_cast<std::uint32_t>(v.type_lists[i].size()));
            tre.Put16(list_at[i] + 8, v.type_rec_size);
        }
    if (v.ext_types_counts[0] + v.ext_types_counts[1] + v.ext_types_counts[2] > 0)
    {
        tre.PutPosition(138, tre.Append(v.ext_types));
        tre.Put32(142, static_cast<std::uint32_t>(v.ext_types.size()));
        tre.Put16(146, v.ext_types_rec_size);
        for (unsigned i = 0; i < 3; ++i)
            tre.Put16(148 + 2 * i, v.ext_types_counts[i]);
    }
    tre.Put32(116, v.map_id);
    // Flags alone are enough to write these fields; the size is then 0 and the link points at the
    // current end of the body.
    if (!v.ext_offsets.empty() || v.ext_offsets_flags != 0)
    {
        tre.PutPosition(124, tre.Append(v.ext_offsets));
        tre.Put32(128, static_cast<std::uint32_t>(v.ext_offsets.size()));
        tre.Put16(132, v.ext_offsets_rec_size);
        tre.Put32(134, v.ext_offsets_flags);
    }
    // 170: the level table is plain; 188: no per-level record table.
    tre.Put32(170, 0);
    return tre;
}

Subfile_t MakeRgn(const TileValues_t& v)
{
    Subfile_t rgn("RGN", 125, v.date);
    rgn.PutPosition(21, rgn.Append(v.rgn_data));
    rgn.Put32(25, static_cast<std::uint32_t>(v.rgn_data.size()));
    rgn.PutPosition(113, rgn.Append(v.huffman_records));
    rgn.Put32(117, static_cast<std::uint32_t>(v.huffman_records.size()));
    for (unsigned k = 0; k < 3; ++k)
        if (!v.aux_data[k].empty())
        {
            // A group is a position, a size and five words, 28 bytes, so the three start at 29, 57
            // and 85 and end at 113, where the huffman link sits.
            const std::uint32_t at = 29 + 28 * k;
            rgn.PutPosition(at, rgn.Append(v.aux_data[k]));
            rgn.Put32(at + 4, static_cast<std::uint32_t>(v.aux_data[k].size()));
            for (unsigned w = 0; w < 5; ++w)
                rgn.Put32(at + 8 + 4 * w, v.aux_words[k][w]);
        }
    rgn.Put32(121, v.rgn_flags);
    // Bit 0 of the flags decides whether the extension is written. Bytes moves the body by its
    // size, so the links made above still hold.
    if (v.rgn_flags & 1)
        rgn.SetTrailer(v.rgn_extension);
    return rgn;
}

Subfile_t MakeLbl(const TileValues_t& v)
{
    Subfile_t lbl("LBL", 632, v.date);
    const Bytes_t labels = {0, 'A', 0};
    lbl.PutPosition(21, lbl.Append(labels));
    lbl.Put32(25, static_cast<std::uint32_t>(labels.size()));
    lbl.Put32(41, v.country_flags);
    lbl.Put32(55, v.region_flags);
    lbl.Put32(69, v.city_flags);
    lbl.Put16(170, v.code_page);
    // The pairs hold pointers into v to avoid copying the tables. The offset also picks the record
    // size below, so a new table needs its own case there.
    const std::pair<std::uint32_t, const Bytes_t*> tables[] = {
        {128, &v.highways}, {156, &v.exits}, {208, &v.chart_metadata}};
    for (const auto& [at, bytes] : tables)
        if (!bytes->empty())
        {
            lbl.PutPosition(at, lbl.Append(*bytes));
            lbl.Put32(at + 4, static_cast<std::uint32_t>(bytes->size()));
            lbl.Put16(at + 8, at == 128   ? v.highway_rec_size
                              : at == 156 ? v.exit_rec_size
                                          : v.chart_rec_size);
            if (at == 208)
                lbl.Put32(at + 10, v.chart_flags);
        }
    return lbl;
}

Subfile_t MakeNet(const TileValues_t& v)
{
    Subfile_t net("NET", 100, v.date);
    net.PutPosition(21, net.Append({0, 0, 0, 0}));
    net.Put32(25, 4);
    net.Put32(59, v.road_class_mask);
    return net;
}

Subfile_t MakeNod(const TileValues_t& v)
{
    Subfile_t nod("NOD", 127, v.date);
    nod.PutPosition(21, nod.Append({0, 0, 0, 0}));
    nod.Put32(25, 4);
    nod.Put32(29, v.nod_flags);
    // The header states the extension's length in 16 bits; the bytes themselves follow the
    // 127-byte header as the trailer.
    nod.Put16(47, static_cast<std::uint32_t>(v.nod_extension.size()));
    nod.SetTrailer(v.nod_extension);
    return nod;
}

Tile_t MakeTile(const TileValues_t& v)
{
    Tile_t tile;
    // This order is also the order of the subfiles in an OMP container.
    tile.subfiles = {MakeTre(v), MakeRgn(v), MakeLbl(v)};
    if (v.net)
        tile.subfiles.push_back(MakeNet(v));
    if (v.nod)
        tile.subfiles.push_back(MakeNod(v));
    return tile;
}
} // namespace mdbw
