/*
 * Builds DEM subfiles in memory. DemGridLayer cuts an elevation grid into tiles and has
 * DemCodedTile compress those that vary; DemBytes then lays out the header, the layer records and,
 * layer by layer, the tile table and streams. Space for the records is reserved first and filled
 * in once the positions of a layer's data are known. The base passed to DemBytes is added to the
 * stored positions of the tables and stream areas, so the bytes fit just the place they were made
 * for.
 */
#include "mapwriter/mdbw_Dem.h"

#include <algorithm>

namespace mdbw
{
namespace
{
constexpr std::uint32_t gcDemwHeaderRoom = 41;
constexpr std::uint32_t gcDemwOmpSlot = 45;

// Writes the low width bytes, lowest byte first, and grows the buffer when the field ends past it.
// Higher bytes of the value are dropped.
void DemwPut(Bytes_t& bytes, std::size_t at, std::uint64_t value, unsigned width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width);
    for (unsigned i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t DemwRecordWidth(std::uint16_t flags)
{
    // The default flags 0x0C give a 1-byte offset, a 2-byte base and a 2-byte maximum delta: 5
    // bytes.
    return (flags & 3u) + 1 + (flags & 4 ? 2 : 1) + (flags & 8 ? 2 : 1) + (flags & 0x10 ? 1 : 0);
}
} // namespace

DemTile_t DemCodedTile(const JlsTile_t& tile, std::int16_t base, std::uint8_t reserved)
{
    DemTile_t t;
    t.base = base;
    t.max_delta = tile.maxval;
    t.reserved = reserved;
    t.stream = JlsEncode(tile);
    return t;
}

DemLayer_t DemGridLayer(const std::vector<std::vector<std::int16_t>>& grid,
                        std::uint32_t tile_width, std::uint32_t tile_height)
{
    DemLayer_t layer;
    const auto height = static_cast<std::uint32_t>(grid.size());
    // An empty grid throws std::out_of_range here. The first row's length is taken as the width of
    // the whole grid.
    const auto width = static_cast<std::uint32_t>(grid.at(0).size());
    layer.tile_width = tile_width;
    layer.tile_height = tile_height;
    // Rounds up, so a partial tile gets its own column: width 10 with tiles of 4 gives 3 columns,
    // the last one 10 - 2 * 4 = 2 wide.
    layer.cols = (width + tile_width - 1) / tile_width;
    layer.rows = (height + tile_height - 1) / tile_height;
    layer.last_col_width = width - (layer.cols - 1) * tile_width;
    layer.last_row_height = height - (layer.rows - 1) * tile_height;
    for (std::uint32_t row = 0; row < layer.rows; ++row)
        for (std::uint32_t col = 0; col < layer.cols; ++col)
        {
            JlsTile_t tile;
            tile.width = col + 1 == layer.cols ? layer.last_col_width : tile_width;
            tile.height = row + 1 == layer.rows ? layer.last_row_height : tile_height;
            // Starts from the opposite ends of the 16-bit range, so the first sample replaces
            // both. The spread is at most 65535 and so fits maxval.
            int low = 32767, high = -32768;
            for (std::uint32_t y = 0; y < tile.height; ++y)
                for (std::uint32_t x = 0; x < tile.width; ++x)
                {
                    const int v = grid[row * tile_height + y][col * tile_width + x];
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            tile.maxval = static_cast<std::uint16_t>(high - low);
            for (std::uint32_t y = 0; y < tile.height; ++y)
                for (std::uint32_t x = 0; x < tile.width; ++x)
                    tile.samples.push_back(static_cast<std::uint16_t>(
                        grid[row * tile_height + y][col * tile_width + x] - low));
            DemTile_t coded;
            coded.base = static_cast<std::int16_t>(low);
            // A flat tile keeps max_delta 0 and an empty stream, which DemBytes stores with offset
            // 0.
            if (high > low)
                coded = DemCodedTile(tile, static_cast<std::int16_t>(low));
            layer.tiles.push_back(coded);
        }
    return layer;
}

Bytes_t DemBytes(const DemValues_t& v, std::uint32_t base)
{
    Bytes_t out(gcDemwHeaderRoom, 0);
    DemwPut(out, 0, v.header_length, 2);
    const std::string signature = "ORVELT DEM";
    std::copy(signature.begin(), signature.end(), out.begin() + 2);
    DemwPut(out, 12, v.version, 2);
    DemwPut(out, 14, 2000, 2);
    DemwPut(out, 21, v.flags, 4);
    DemwPut(out, 25, v.layers.size(), 2);
    DemwPut(out, 31, v.layer_rec_size, 2);
    DemwPut(out, 37, v.flags2, 4);
    // A longer header is filled up with zeros. A header_length below 41 is stored as given, but
    // the layer table still starts at byte 41.
    if (out.size() < v.header_length)
        out.resize(v.header_length);
    const std::size_t table = out.size();
    DemwPut(out, 33, base + table, 4);
    out.resize(table + v.layers.size() * v.layer_rec_size, 0);
    for (std::size_t i = 0; i < v.layers.size(); ++i)
    {
        const DemLayer_t& l = v.layers[i];
        const std::uint32_t width = DemwRecordWidth(l.rec_flags);
        const std::uint32_t rec_size = l.rec_size ? l.rec_size : width;
        // Tile table, then the streams.
        const std::size_t tiles_at = out.size();
        out.resize(tiles_at + l.tiles.size() * rec_size, 0);
        const std::size_t data_base = out.size();
        for (std::size_t k = 0; k < l.tiles.size(); ++k)
        {
            const DemTile_t& tile = l.tiles[k];
            std::size_t at = tiles_at + k * rec_size;
            // The offset counts from the layer's first stream, not from the subfile, and is taken
            // before this tile's stream is appended. It has to fit its field: with one offset
            // byte, a stream can start no further than 255 bytes in.
            DemwPut(out, at, tile.max_delta ? out.size() - data_base : 0, (l.rec_flags & 3u) + 1);
            at += (l.rec_flags & 3u) + 1;
            DemwPut(out, at, static_cast<std::uint16_t>(tile.base), l.rec_flags & 4 ? 2 : 1);
            at += l.rec_flags & 4 ? 2 : 1;
            DemwPut(out, at, tile.max_delta, l.rec_flags & 8 ? 2 : 1);
            at += l.rec_flags & 8 ? 2 : 1;
            if (l.rec_flags & 0x10)
                out[at] = tile.reserved;
            out.insert(out.end(), tile.stream.begin(), tile.stream.end());
        }
        // The record comes last because it needs tiles_at and data_base. Its fields span 60 bytes,
        // and the last row and column sizes and the grid dimensions are stored less one.
        const std::size_t r = table + i * v.layer_rec_size;
        out[r] = l.type;
        out[r + 1] = l.level;
        DemwPut(out, r + 2, l.tile_width, 4);
        DemwPut(out, r + 6, l.tile_height, 4);
        DemwPut(out, r + 10, l.last_row_height - 1, 4);
        DemwPut(out, r + 14, l.last_col_width - 1, 4);
        DemwPut(out, r + 18, l.near_value, 2);
        DemwPut(out, r + 20, l.cols - 1, 4);
        DemwPut(out, r + 24, l.rows - 1, 4);
        DemwPut(out, r + 28, l.rec_flags, 2);
        DemwPut(out, r + 30, rec_size, 2);
        DemwPut(out, r + 32, base + tiles_at, 4);
        DemwPut(out, r + 36, base + data_base, 4);
        DemwPut(out, r + 40, static_cast<std::uint32_t>(l.west), 4);
        DemwPut(out, r + 44, static_cast<std::uint32_t>(l.north), 4);
        DemwPut(out, r + 48, static_cast<std::uint32_t>(l.lat_step), 4);
        DemwPut(out, r + 52, static_cast<std::uint32_t>(l.lon_step), 4);
        DemwPut(out, r + 56, static_cast<std::uint16_t>(l.lowest), 2);
        DemwPut(out, r + 58, static_cast<std::uint16_t>(l.highest), 2);
    }
    return out;
}

void AddDemFile(std::map<std::string, Bytes_t>& files, const std::string& base,
                const DemValues_t& values)
{
    files[base + ".DEM"] = DemBytes(values, 0);
}

void AddDemToOmp(Bytes_t& omp, const DemValues_t& values)
{
    // Pads the container to a multiple of 16, so a size of 50 becomes 64 and that is the subfile's
    // base. The container must already be longer than 48 bytes; otherwise writing the slot would
    // move the end that base was taken from.
    omp.resize((omp.size() + 15) / 16 * 16, 0);
    const auto base = static_cast<std::uint32_t>(omp.size());
    DemwPut(omp, gcDemwOmpSlot, base, 4);
    const Bytes_t bytes = DemBytes(values, base);
    omp.insert(omp.end(), bytes.begin(), bytes.end());
}
} // namespace mdbw
