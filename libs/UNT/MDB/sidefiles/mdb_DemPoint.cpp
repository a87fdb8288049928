// Elevations from the prepared DEM level: tile records, the line cache, samples to
// elevations, point queries with bilinear interpolation and the area range.
#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sidefiles/mdb_Jls.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>

namespace
{
// DemAdjust reports missing samples with these two values and DemSample maps both to
// gcMdbDemNoElevation. A computed height equal to either is therefore also treated as missing.
constexpr std::int32_t gcDemVoid = -32767;
constexpr std::int32_t gcDemUnset = -32768;
constexpr std::int32_t gcDemNoElevation2 = static_cast<std::int32_t>(0x80000001);

// A tile record widened from its packed form. The offset counts from the layer's data_base, base
// is added to the decoded samples, and a max_delta of 0 means the tile is constant and has no
// stream to decode.
struct DemTileRecord_t
{
    std::uint32_t offset;
    std::int16_t base;
    std::uint16_t max_delta;
    std::uint8_t reserved;
};

bool DemNoElevation(std::int32_t value)
{
    return value == gcMdbDemNoElevation || value == gcDemNoElevation2;
}

// With 4 columns, tiles 3, 7 and 11 are in the last column and take its own width.
std::uint32_t DemTileWidth(const MDB_dem_layer_info_t& l, std::uint32_t tile)
{
    return tile % l.tile_cols == l.tile_cols - 1 ? l.last_col_width : l.tile_width;
}

std::uint32_t DemTileHeight(const MDB_dem_layer_info_t& l, std::uint32_t tile)
{
    return tile / l.tile_cols == l.tile_rows - 1 ? l.last_row_height : l.tile_height;
}

// Unpacks one record from the table copy, or from the file if there is none. The widths must match
// DemRecordWidth, which DemParseLayer used to make sure that a record is long enough.
int DemReadRecord(const MDB_dem_wa_type& dem, const MDB_dem_layer_info_t& set, std::uint32_t tile,
                  DemTileRecord_t* record)
{
    const std::uint16_t flags = set.rec_flags;
    const std::uint32_t offset_width = (flags & 3u) + 1;
    const std::uint32_t base_width = flags & 4 ? 2 : 1;
    const std::uint32_t delta_width = flags & 8 ? 2 : 1;
    std::uint8_t bytes[9] = {};
    const std::uint32_t width = offset_width + base_width + delta_width + (flags & 0x10 ? 1 : 0);
    const std::uint64_t at = std::uint64_t{tile} * set.rec_size;
    if (dem.tile_table)
        std::copy(dem.tile_table + at, dem.tile_table + at + width, bytes);
    else
    {
        const int status = mdb_fread_at(dem.dem_file, set.tile_table + at, bytes, width);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    std::uint32_t value = 0;
    // The offset is little-endian with 1 to 4 bytes: 0x34 0x12 gives 0x1234.
    for (std::uint32_t i = 0; i < offset_width; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    record->offset = value;
    const std::uint8_t* p = bytes + offset_width;
    // The base is signed and the delta is not: a single byte 0xFE is -2 as base but 254 as delta.
    record->base = base_width == 2 ? static_cast<std::int16_t>(mdb_hdr_u16(p, 0))
                                   : static_cast<std::int8_t>(p[0]);
    p += base_width;
    record->max_delta = delta_width == 2 ? mdb_hdr_u16(p, 0) : p[0];
    p += delta_width;
    record->reserved = flags & 0x10 ? p[0] : 0;
    return MDB_STATUS_SUCCESS;
}

// Loads a tile's record (calc_quad_addr). The cached line belongs to the tile whose record is
// loaded, so reading any record forgets it and marks the decoder for a restart.
int DemLoadTile(MDB_work_area_tag_type* wa, std::uint32_t tile)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    UTL_jls_expand_type* decoder = dem.decoder;
    decoder->maxval = 0;
    decoder->width = 0;
    decoder->height = 0;
    decoder->stream_start = 0;
    decoder->consumed = 0;
    decoder->lines_decoded = gcJlsRestart;
    dem.base = 0;
    dem.reserved = 0;
    dem.constant = 0;
    // The tile stays unset even when the load succeeds; DemReadLine stores it afterwards. A failed
    // load, or one made for an area query, thus never passes for a cached tile.
    dem.tile = gcMdbDemNoTile;
    dem.line = gcMdbDemNoLine;
    const MDB_dem_layer_info_t& located = dem.layers[0][dem.level];
    const MDB_dem_layer_info_t& set = dem.layers[dem.layer_type][dem.level];
    // The index is checked against the type-0 grid, while the record size belongs to the selected
    // set, which may lack this level.
    if (tile >= std::uint64_t{located.tile_cols} * located.tile_rows || set.rec_size == 0)
        return MDB_STATUS_FAILURE;
    DemTileRecord_t record{};
    const int status = DemReadRecord(dem, set, tile, &record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    dem.base = record.base;
    dem.reserved = record.reserved;
    // A delta of 0 leaves maxval and stream_start at 0, and DemReadLine fills such a tile with
    // zeros without calling the decoder.
    if (record.max_delta == 0)
        dem.constant = 1;
    else
    {
        decoder->maxval = record.max_delta;
        decoder->stream_start = set.data_base + record.offset;
    }
    // Sizes come from the type-0 layer that sized the line buffers: no tile is wider.
    decoder->width = DemTileWidth(located, tile);
    decoder->height = DemTileHeight(located, tile);
    return MDB_STATUS_SUCCESS;
}

// The line cache (mdb_dem_read_line): line of tile into the current buffer.
int DemReadLine(MDB_work_area_tag_type* wa, std::uint32_t tile, std::uint32_t line)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    if (!MDB_fopen_chk(dem.dem_file) || !dem.decoder || dem.level >= gcMdbDemNoLevel)
        return MDB_STATUS_FAILURE;
    // The two last lines of a tile are kept, so a repeated request costs no decoding.
    if (tile == dem.tile && line == dem.line)
        return MDB_STATUS_SUCCESS;
    if (tile != dem.tile)
    {
        const int status = DemLoadTile(wa, tile);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    UTL_jls_expand_type* decoder = dem.decoder;
    // The height is known only once the record is loaded. The record is still good, so the tile is
    // kept for later reads, and the line buffers have not been touched.
    if (line >= decoder->height)
    {
        dem.tile = tile;
        return MDB_STATUS_NOTHING;
    }
    if (dem.constant)
    {
        // Zeroed lines stand for every line of a constant tile.
        std::fill(dem.current, dem.current + dem.line_slots + 1, std::uint16_t{0});
        // One entry more than line_slots, because sample c is stored at index c + 1.
        std::fill(dem.previous, dem.previous + dem.line_slots + 1, std::uint16_t{0});
        dem.tile = tile;
        dem.line = line;
        return MDB_STATUS_SUCCESS;
    }
    // On success current holds the requested line and previous the one above it, which DemSample
    // relies on.
    const int status = UTL_jls_read_to_line(&dem.previous, &dem.current, decoder, line);
    if (status != MDB_STATUS_SUCCESS)
    {
        // The buffers hold part of a line: decode the tile again at the next read.
        dem.tile = gcMdbDemNoTile;
        dem.line = gcMdbDemNoLine;
        decoder->lines_decoded = gcJlsRestart;
        // MDB_STATUS_NOTHING passes through; other decoder errors become MDB_STATUS_FAILURE.
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_NOTHING : MDB_STATUS_FAILURE;
    }
    dem.tile = tile;
    dem.line = line;
    return MDB_STATUS_SUCCESS;
}

// A decoded sample of the loaded tile to an elevation in the layer's unit (mdb_dem_adj_elev).
int DemAdjust(const MDB_dem_wa_type& dem, std::uint16_t sample, std::int32_t* elevation)
{
    // Bit 0 of this byte reserves a range of samples for gcDemVoid, and each of bits 1 to 7
    // reserves one for gcDemUnset. In a constant tile they mark the whole tile: 1 gives void, 2
    // gives unset and 0 gives the base.
    const std::uint32_t r = dem.reserved;
    if (dem.constant)
    {
        if (sample != 0)
            return MDB_STATUS_FAILURE;
        *elevation = (r & 1) ? gcDemVoid : (r & 0xFE) ? gcDemUnset : dem.base;
        return MDB_STATUS_SUCCESS;
    }
    // The limits come from the type-0 layer. With base -20 and limits -10 to 400, sample 50 gives
    // 30, while sample 5 gives -15 and is raised to -10.
    const MDB_dem_layer_info_t& layer = dem.layers[0][dem.level];
    const std::int64_t near = dem.decoder->near_value;
    const std::int64_t maxval = dem.decoder->maxval;
    // The threshold is the first sample value that is no height. For maxval 100 and near 0 it is
    // 101 with no bits set, so samples up to 100 are heights; with only bit 1 set it is 100, and
    // sample 100 is unset.
    std::int64_t threshold = (r & 1) ? maxval - near : maxval + 1;
    const unsigned shift = (r & 1) ? 1 : 0;
    // Each set bit takes 1 + near values from the top, or 1 + 2 * near when bit 0 is set as well.
    for (unsigned bit = 1; bit < 8; ++bit)
        if (r >> bit & 1)
            threshold -= 1 + (near << shift);
    // The void range is 2 * near + 1 values wide. With maxval 100, near 1 and bits 0 and 1 set,
    // the threshold is 99 - 3 = 96: samples 96 to 98 are void, 99 and up are unset, and those
    // below 96 are heights.
    if ((r & 1) && threshold <= sample && sample <= threshold + 2 * near)
        *elevation = gcDemVoid;
    else if (sample < threshold)
        *elevation = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::max<std::int64_t>(std::int64_t{sample} + dem.base, layer.lowest), layer.highest));
    else
        *elevation = gcDemUnset;
    return MDB_STATUS_SUCCESS;
}

// An elevation in the layer's unit to 1/256 m.
std::int32_t DemToQ8(const MDB_dem_wa_type& dem, std::int32_t value)
{
    if (!dem.feet)
        return value * 256;
    // 19975 / 256 is about 78.03, the number of 1/256 m in a foot. For 1000 feet the product is
    // 19975000, and the rounding shift by 8 gives 78027, about 304.8 m.
    const std::int64_t product = std::int64_t{value} * 19975;
    return static_cast<std::int32_t>(((product >> 7) + (product >= 0 ? 1 : -1)) >> 1);
}

// The elevation of sample c of line r of tile t, in 1/256 m.
int DemSample(MDB_work_area_tag_type* wa, std::uint32_t t, std::uint32_t r, std::uint32_t c,
              std::int32_t* elevation)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    const std::uint16_t* line = nullptr;
    // Both cached lines are tried before decoding. A bilinear query reads line r and then r + 1,
    // so a second query in the same cell finds them in previous and current. The test for
    // gcMdbDemNoLine keeps an empty cache from matching.
    if (t == dem.tile && r == dem.line)
        line = dem.current;
    else if (t == dem.tile && dem.line != gcMdbDemNoLine && dem.line == r + 1)
        line = dem.previous;
    else
    {
        const int status = DemReadLine(wa, t, r);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The pointer is taken after the read because the decoder may have changed which buffer is
        // current.
        line = dem.current;
    }
    // The east edge: a sample past the tile's width takes the line's last sample.
    const std::uint32_t width = std::max<std::uint32_t>(dem.decoder->width, 1);
    std::int32_t value = 0;
    // Index 0 comes before the first sample, hence the + 1. The width was raised to at least 1, so
    // width - 1 cannot wrap.
    const int status = DemAdjust(dem, line[std::min(c, width - 1) + 1], &value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *elevation =
        (value == gcDemVoid || value == gcDemUnset) ? gcMdbDemNoElevation : DemToQ8(dem, value);
    return MDB_STATUS_SUCCESS;
}

// The samples come as the cell's own, its east, its south and its south-east neighbour, with
// fractions in 1/65,536. The nearest one decides whether there is an elevation at all.
std::int32_t DemBilinear(std::uint32_t fx, std::uint32_t fy, const std::int32_t e[4])
{
    // Bit 0 selects east and bit 1 south: fx 40000 with fy 10000 picks index 1.
    const unsigned nearest = (fx >= 32768 ? 1u : 0u) + 2u * (fy >= 32768 ? 1u : 0u);
    if (DemNoElevation(e[nearest]))
        return e[nearest];
    std::int64_t v[4];
    // A missing neighbour takes the nearest sample's value, so the marker 0x80000000 never enters
    // the arithmetic as a height.
    for (unsigned i = 0; i < 4; ++i)
        v[i] = DemNoElevation(e[i]) ? e[nearest] : e[i];
    // Both sides carry 8 extra fraction bits. With 256 on the left, 512 on the right, fx 32768 and
    // fy 0, left is 65536, right is 131072 and value is 98304, which rounds to 384, or 1.5 m.
    const std::int64_t left = 256 * v[0] + (((v[2] - v[0]) * fy) >> 8);
    const std::int64_t right = 256 * v[1] + (((v[3] - v[1]) * fy) >> 8);
    const std::int64_t value = left + (((right - left) * fx) >> 16);
    const std::int64_t result = ((value >> 7) + (value >= 0 ? 1 : -1)) >> 1;
    return result > 0x7FFFFFFF || result < -0x7FFFFFFF ? gcMdbDemNoElevation
                                                       : static_cast<std::int32_t>(result);
}
} // namespace

// Finds the raster position, then reads one sample, or four for DemBilinear. In the bilinear case
// *elevation is written only after all four reads succeed.
int MDB_dem_get_pnt(MDB_work_area_tag_type* wa, const scposn_type* position,
                    std::uint8_t interpolate, std::int32_t* elevation)
{
    if (!wa || !position || !elevation)
        return MDB_STATUS_FAILURE;
    mdb_dem_read_struct raster{};
    int status = mdb_dem_get_quad_row_col(wa, position, interpolate, &raster);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_dem_wa_type& dem = wa->dem_wa;
    const MDB_dem_layer_info_t& located = dem.layers[0][dem.level];
    const std::uint32_t width = DemTileWidth(located, raster.tile);
    // A position past the last column's edge is held to its last sample, so that s below can
    // exceed the tile by one at most.
    const std::uint32_t c = std::min(raster.sample, width - 1);
    if (!interpolate)
        return DemSample(wa, raster.tile, raster.line, c, elevation);

    const bool last_col = raster.tile % located.tile_cols == located.tile_cols - 1;
    const bool last_row = raster.tile / located.tile_cols == located.tile_rows - 1;
    // DemParseLayer sets this pair of edges for a layer that starts at -180 degrees and runs round
    // the globe.
    const bool global = located.bbox.west == static_cast<std::int32_t>(0x80000000) &&
                        located.bbox.east == 0x7FFFFFFF;
    std::int32_t e[4];
    // Bit 0 of i steps east and bit 1 south. Both samples of one line are read before the next
    // line, which suits the line cache.
    for (unsigned i = 0; i < 4; ++i)
    {
        std::uint32_t t = raster.tile, r = raster.line + (i >> 1), s = c + (i & 1);
        if (r == DemTileHeight(located, t) && !last_row)
        {
            t += located.tile_cols;
            r = 0;
        }
        // East of the tile comes sample 0 of the next one. On a global layer the last column wraps
        // to the first: with 4 columns, tile 7 goes to 7 - 3 = 4. Otherwise the edge sample is
        // used twice.
        if (s == width)
        {
            if (!last_col)
                t += 1, s = 0;
            else if (global)
                t -= located.tile_cols - 1, s = 0;
            else
                s = width - 1;
        }
        status = DemSample(wa, t, r, s, &e[i]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *elevation = DemBilinear(raster.sample_fraction, raster.line_fraction, e);
    return MDB_STATUS_SUCCESS;
}

namespace
{
// Finds the tiles of the area's north-east and south-west corners and visits the rectangle between
// them, reading tile records but decoding no lines.
int DemAreaRange(MDB_work_area_tag_type* wa, const MDB_bbox_type* box, std::int32_t* highest,
                 std::int32_t* lowest)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    const MDB_dem_layer_info_t& located = dem.layers[0][dem.level];
    MDB_bbox_type area;
    MDB_combine_bbxs(&area, box, &located.bbox);
    const scposn_type north_east = {area.north, area.east};
    const scposn_type south_west = {area.south, area.west};
    mdb_dem_read_struct ne{}, sw{};
    int status = mdb_dem_get_quad_row_col(wa, &north_east, 0, &ne);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_dem_get_quad_row_col(wa, &south_west, 0, &sw);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t cols = located.tile_cols;
    // Rows run from the north-east corner's down to the south-west's, columns the other way. With
    // 4 columns, corners in tiles 2 and 9 give rows 0 to 2 and columns 1 to 2: tiles 1, 2, 5, 6, 9
    // and 10.
    for (std::uint32_t row = ne.tile / cols; row <= sw.tile / cols; ++row)
        for (std::uint32_t col = sw.tile % cols; col <= ne.tile % cols; ++col)
        {
            // This also discards the cached line, so the next point query loads its tile again.
            status = DemLoadTile(wa, row * cols + col);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // A constant tile has maxval 0, so its low and high are both the base.
            const std::int32_t low = DemToQ8(dem, dem.base);
            const std::int32_t high =
                DemToQ8(dem, dem.base + static_cast<std::int32_t>(dem.decoder->maxval));
            *highest = std::max(*highest, high);
            *lowest = std::min(*lowest, low);
        }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_dem_get_area_elev_range(MDB_work_area_tag_type* wa, const MDB_bbox_type* box,
                                std::int32_t* highest, std::int32_t* lowest)
{
    if (!wa || !box || !highest || !lowest)
        return MDB_STATUS_FAILURE;
    *highest = gcMdbDemNoElevation;
    *lowest = 0x7FFFFFFF;
    // The outputs already hold their starting extremes here, so a call that returns early leaves
    // those in them, not the caller's old values.
    const MDB_dem_wa_type& dem = wa->dem_wa;
    if (!MDB_fopen_chk(dem.dem_file) || !dem.decoder || dem.level >= gcMdbDemNoLevel ||
        dem.layers[0][dem.level].rec_size == 0)
        return MDB_STATUS_NOTHING;
    std::uint8_t overlap = 0;
    (void)MDB_bbxs_ovrlp(box, &dem.layers[0][dem.level].bbox, &overlap);
    if (!overlap)
        return MDB_STATUS_NOTHING;
    const int status = DemAreaRange(wa, box, highest, lowest);
    // If no tile was visited, as when the west column lies beyond the east one, the starting
    // extremes are still in place and the result is MDB_STATUS_NOTHING.
    if (status == MDB_STATUS_SUCCESS && (*highest == gcMdbDemNoElevation || *lowest == 0x7FFFFFFF))
        return MDB_STATUS_NOTHING;
    return status;
}
