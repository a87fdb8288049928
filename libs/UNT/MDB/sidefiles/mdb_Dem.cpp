// The DEM header and layer records, preparing a level, and positions to and from the raster.
#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sidefiles/mdb_Jls.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
// These 14 bytes are a 16-bit header length at 0, the ten signature bytes at 2 and a 16-bit
// version word at 12.
constexpr std::uint32_t gcDemCmnSize = 14;
constexpr std::uint32_t gcDemRestOffset = 21;
constexpr std::uint32_t gcDemRestMax = 20;
constexpr std::uint32_t gcDemLayerHdrSize = 59;
// Tiles are addressed by 16-bit lines and samples.
constexpr std::uint32_t gcDemMaxTileSide = 0xFFFF;
// The tile count must stay below this, so the row-major tile index fits the 32-bit tile fields.
constexpr std::uint64_t gcDemMaxTiles = 0x80000000;
constexpr std::uint32_t gcDemMaxTableCopy = 65535;
// In semicircles 2^31 stands for 180 degrees, so a pole lies at 2^30.
constexpr std::int64_t gcDemPole = 0x40000000;

// The bytes a tile record's fields take under the format flags.
std::uint32_t DemRecordWidth(std::uint16_t flags)
{
    // With flags 0x1D the fields take 2 + 2 + 2 + 1 = 7 bytes; the widest record takes 4 + 2 + 2 +
    // 1 = 9, the size of the byte array in DemReadRecord.
    return (flags & 3u) + 1 + (flags & 4 ? 2 : 1) + (flags & 8 ? 2 : 1) + (flags & 0x10 ? 1 : 0);
}

// A layer header into info; 1 when it is not usable.
int DemParseLayer(const MDB_work_area_tag_type* wa, const std::uint8_t* h,
                  MDB_dem_layer_info_t* info, std::uint8_t* level)
{
    *level = h[0];
    MDB_dem_layer_info_t& l = *info;
    l = {};
    l.tile_width = mdb_hdr_u32(h, 1);
    l.tile_height = mdb_hdr_u32(h, 5);
    // The header stores the last row's height less one, so a stored 99 means 100 lines. The sum is
    // 64-bit because a stored 0xFFFFFFFF would wrap to 0 in 32 bits; now it fails side_ok instead.
    const std::uint64_t last_height = mdb_hdr_u32(h, 9) + 1ull;
    const std::uint64_t last_width = mdb_hdr_u32(h, 13) + 1ull;
    l.near_value = mdb_hdr_u16(h, 17);
    const std::uint64_t cols = mdb_hdr_u32(h, 19) + 1ull;
    const std::uint64_t rows = mdb_hdr_u32(h, 23) + 1ull;
    l.rec_flags = mdb_hdr_u16(h, 27);
    l.rec_size = mdb_hdr_u16(h, 29);
    l.tile_table = mdb_hdr_u32(h, 31);
    l.data_base = mdb_hdr_u32(h, 35);
    const auto west = static_cast<std::int32_t>(mdb_hdr_u32(h, 39));
    const auto north = static_cast<std::int32_t>(mdb_hdr_u32(h, 43));
    l.lat_step = static_cast<std::int32_t>(mdb_hdr_u32(h, 47));
    l.lon_step = static_cast<std::int32_t>(mdb_hdr_u32(h, 51));
    l.lowest = static_cast<std::int16_t>(mdb_hdr_u16(h, 55));
    l.highest = static_cast<std::int16_t>(mdb_hdr_u16(h, 57));

    // DemReadLayers uses the level as an array index. The steps are divisors in
    // mdb_dem_get_quad_row_col, so zero is refused here, and a negative step would turn the raster
    // round.
    if (*level < wa->tre.min_level || *level > wa->tre.max_level || l.lat_step <= 0 ||
        l.lon_step <= 0)
        return MDB_STATUS_FAILURE;
    // Beyond the text: sizes the raster addressing and the caller's buffer can hold, and a
    // tile table inside the file, so that every tile count is bounded by the file's size.
    const auto side_ok = [](std::uint64_t side) { return side >= 1 && side <= gcDemMaxTileSide; };
    if (!side_ok(l.tile_width) || !side_ok(l.tile_height) || !side_ok(last_width) ||
        !side_ok(last_height) || cols * rows >= gcDemMaxTiles)
        return MDB_STATUS_FAILURE;
    // A record size of 0 passes, but DemLevelLayer then treats the level as having no layer.
    // Otherwise a record must hold all the fields its flags announce, and the table must end
    // inside the file: 100 records of 7 bytes at offset 1000 need a file of at least 1700 bytes.
    if (l.rec_size != 0 && (l.rec_size < DemRecordWidth(l.rec_flags) ||
                            l.tile_table + cols * rows * l.rec_size > wa->dem_wa.file_size))
        return MDB_STATUS_FAILURE;
    l.last_row_height = static_cast<std::uint32_t>(last_height);
    l.last_col_width = static_cast<std::uint32_t>(last_width);
    l.tile_cols = static_cast<std::uint32_t>(cols);
    l.tile_rows = static_cast<std::uint32_t>(rows);

    // Spans in 64 bits: lines beyond 2^31 reach past a pole whatever the step.
    const std::uint64_t lines = l.tile_height * (rows - 1) + last_height;
    // Only the last column may differ in width: 4 columns of 256 with a last one of 100 give 256 *
    // 3 + 100 = 868 samples.
    const std::uint64_t samples = l.tile_width * (cols - 1) + last_width;
    // With at most 2^31 lines and a step below 2^31, the product in the next statement stays below
    // 2^62 and fits a signed 64-bit value.
    if (lines > 0x80000000ull)
        return MDB_STATUS_FAILURE;
    const std::int64_t south = north - static_cast<std::int64_t>(lines) * l.lat_step;
    if (north > gcDemPole || north < -gcDemPole || south > gcDemPole || south < -gcDemPole)
        return MDB_STATUS_FAILURE;
    // East wraps round the globe; more than 2^32 samples certainly pass 0x7FFFFFFF.
    const std::uint64_t span = samples * static_cast<std::uint64_t>(l.lon_step);
    // The sample count is tested first: up to 2^32 samples keep span below 2^63, so the signed
    // conversion after it holds.
    const bool beyond =
        samples > 0x100000000ull || west + static_cast<std::int64_t>(span) > 0x7FFFFFFF;
    l.bbox.north = north;
    l.bbox.south = static_cast<std::int32_t>(south);
    l.bbox.west = west;
    // A layer that starts at -180 degrees and runs past the end is pinned to 0x7FFFFFFF, the edge
    // pair by which MDB_dem_get_pnt recognises a layer round the globe. Other layers wrap: west
    // 0x70000000 plus span 0x20000000 gives 0x90000000, a negative longitude.
    if (beyond && west == static_cast<std::int32_t>(0x80000000))
        l.bbox.east = 0x7FFFFFFF;
    else
        l.bbox.east = static_cast<std::int32_t>(static_cast<std::uint32_t>(west) +
                                                static_cast<std::uint32_t>(span));
    return MDB_STATUS_SUCCESS;
}

// Walks the layer records and files each by type and level. The first failing read or unusable
// layer ends the walk with its status, and layers stored before it stay in place. A count of 0, or
// only skipped types, gives MDB_STATUS_NOTHING.
int DemReadLayers(MDB_work_area_tag_type* wa, std::uint32_t count, std::uint32_t rec_size,
                  std::uint32_t table)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    bool any = false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The stride comes from the header, not from the 60 bytes read here, so longer records are
        // stepped over correctly. The 64-bit sum keeps a large table offset from wrapping.
        const std::uint64_t at = table + std::uint64_t{i} * rec_size;
        std::uint8_t type = 0;
        int status = mdb_fread_at(dem.dem_file, at, &type, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Only types 0 and 1 have a layer set to go into. Other records are passed over before
        // their header is read, so their layout does not matter.
        if (type > 1)
            continue;
        std::uint8_t header[gcDemLayerHdrSize];
        status = mdb_fread_at(dem.dem_file, at + 1, header, sizeof header);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_dem_layer_info_t info;
        std::uint8_t level = 0;
        status = DemParseLayer(wa, header, &info, &level);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // When two records share type and level, the later one replaces the earlier.
        dem.layers[type][level] = info;
        any = true;
    }
    return any ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

// The gate for level queries: it yields the type-0 layer, or null when no file is open, the level
// is out of range or the layer is absent. The type-0 layer sets the tile grid even while set 1 is
// selected.
const MDB_dem_layer_info_t* DemLevelLayer(const MDB_work_area_tag_type* wa, std::uint8_t level)
{
    if (!MDB_fopen_chk(wa->dem_wa.dem_file) || level < wa->tre.min_level ||
        level > wa->tre.max_level || level >= gcMdbDemNoLevel)
        return nullptr;
    const MDB_dem_layer_info_t& layer = wa->dem_wa.layers[0][level];
    // The layers are zeroed before the header is read, so a record size of 0 marks a level that no
    // record filled.
    return layer.rec_size == 0 ? nullptr : &layer;
}

// The last column can be wider than the others, and a line buffer must hold a line of either kind.
std::uint32_t DemLineSlots(const MDB_dem_layer_info_t& layer)
{
    return std::max(layer.tile_width, layer.last_col_width);
}
} // namespace

// Checks signature and version first, then stores the file size, which DemParseLayer needs to
// check the tile tables. A failure after the layers are cleared leaves the read state as it was,
// since MDB_dem_clr_read runs only on success.
int mdb_dem_read_header(MDB_work_area_tag_type* wa, std::uint8_t first_only)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    if (!MDB_fopen_chk(dem.dem_file))
        return MDB_STATUS_FAILURE;
    std::uint8_t common[gcDemCmnSize];
    int status = mdb_fread_at(dem.dem_file, dem.dem_base, common, sizeof common);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::memcmp(common + 2, "ORVELT DEM", 10) != 0)
        return MDB_STATUS_FAILURE;
    // The top bit is ignored, so both 0x0001 and 0x8001 pass as version 1.
    if ((mdb_hdr_u16(common, 12) & 0x7FFF) != 1)
        return MDB_STATUS_NOTHING;

    // Seeking to the end yields the file size, which later also bounds the blocks DemReadBlock
    // hands to the decoder.
    const std::uint32_t size = mdb_fseek(dem.dem_file, 0, 2);
    if (size == 0xFFFFFFFF)
        return MDB_STATUS_FAILURE;
    dem.file_size = size;
    const std::uint16_t length = mdb_hdr_u16(common, 0);
    // A length of 30 leaves 30 - 21 = 9 bytes to read. Lengths below 21 or above 41 fall back to
    // the full 20 bytes.
    const std::uint32_t rest_length =
        length < gcDemRestOffset || length > gcDemRestOffset + gcDemRestMax
            ? gcDemRestMax
            : length - gcDemRestOffset;
    // Zeroed first, so fields beyond the end of a short header read as 0.
    std::uint8_t rest[gcDemRestMax] = {};
    status = mdb_fread_at(dem.dem_file, dem.dem_base + std::uint64_t{gcDemRestOffset}, rest,
                          rest_length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The low two bits give the unit: 0 for metres, 1 for feet, as DemToQ8 applies them.
    const std::uint32_t unit = mdb_hdr_u32(rest, 0) & 3;
    if (unit > 1)
        return MDB_STATUS_NOTHING;
    dem.feet = static_cast<std::uint8_t>(unit);
    dem.flags2 = mdb_hdr_u32(rest, 16);
    // Clears layers left from an earlier read; otherwise a level missing from this header would
    // still look present.
    std::memset(dem.layers, 0, sizeof dem.layers);
    const std::uint32_t count = mdb_hdr_u16(rest, 4);
    status = DemReadLayers(wa, first_only ? std::min<std::uint32_t>(count, 1) : count,
                           mdb_hdr_u16(rest, 10), mdb_hdr_u32(rest, 12));
    if (status == MDB_STATUS_SUCCESS)
        MDB_dem_clr_read(wa);
    return status;
}

std::uint32_t MDB_dem_get_min_mem_size(const MDB_work_area_tag_type* wa, std::uint8_t level)
{
    const MDB_dem_layer_info_t* layer = DemLevelLayer(wa, level);
    if (!layer)
        return 0;
    // For a widest tile of 256 samples the lines take 2 * 259 * 2 = 1036 bytes after the decoder
    // state. MDB_dem_init_read lays the buffer out in just this way, so the two must change
    // together.
    return static_cast<std::uint32_t>(sizeof(UTL_jls_expand_type) +
                                      2 * (DemLineSlots(*layer) + 3) * sizeof(std::uint16_t));
}

// Drops the pointers into the caller's buffer without freeing anything; the layers and the file
// stay. With no level set, DemLevelLayer returns null and queries answer MDB_STATUS_NOTHING until
// the next MDB_dem_init_read.
void MDB_dem_clr_read(MDB_work_area_tag_type* wa)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    dem.layer_type = 0;
    dem.level = gcMdbDemNoLevel;
    dem.tile = gcMdbDemNoTile;
    dem.line = gcMdbDemNoLine;
    dem.base = 0;
    dem.reserved = 0;
    dem.constant = 0;
    dem.decoder = nullptr;
    dem.current = nullptr;
    dem.previous = nullptr;
    dem.line_slots = 0;
    dem.tile_table = nullptr;
}

namespace
{
// The decoder's source of coded bytes; user is the work area. The number of bytes delivered shows
// only in how far *position moves, and a failed read leaves it unmoved.
int DemReadBlock(std::uint8_t* block, std::uint32_t count, std::uint32_t* position, void* user)
{
    const MDB_dem_wa_type& dem = static_cast<MDB_work_area_tag_type*>(user)->dem_wa;
    if (!MDB_fopen_chk(dem.dem_file))
        return MDB_STATUS_NOTHING;
    // The block is cut at the end of the file: at position 900 of 1000 a request for 256 gets 100
    // bytes. At or past the end it asks for 0 bytes, and the subtraction cannot wrap.
    const std::uint32_t n =
        *position < dem.file_size ? std::min(count, dem.file_size - *position) : 0;
    if (mdb_fread_at(dem.dem_file, *position, block, n) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_NOTHING;
    *position += n;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_dem_init_read(MDB_work_area_tag_type* wa, std::uint8_t level, void* buffer,
                      std::uint32_t length, std::uint32_t* used)
{
    *used = 0;
    // Clearing comes first, and the new state is stored only after the last check, so a failed
    // call leaves no level prepared.
    MDB_dem_clr_read(wa);
    const std::uint32_t needed = MDB_dem_get_min_mem_size(wa, level);
    if (needed == 0)
        return MDB_STATUS_NOTHING;
    if (!buffer || length < needed)
        return MDB_STATUS_LIMIT;
    // The decoder state is constructed in place at the start of the buffer, which requires its
    // alignment.
    if (reinterpret_cast<std::uintptr_t>(buffer) % alignof(UTL_jls_expand_type) != 0)
        return MDB_STATUS_FAILURE;
    MDB_dem_wa_type& dem = wa->dem_wa;
    const MDB_dem_layer_info_t& layer = dem.layers[0][level];
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::memset(bytes, 0, length);
    auto* decoder = new (bytes) UTL_jls_expand_type{};
    const std::uint32_t slots = DemLineSlots(layer);
    auto* lines = reinterpret_cast<std::uint16_t*>(bytes + sizeof(UTL_jls_expand_type));
    *used = needed;

    const std::uint64_t table = std::uint64_t{layer.tile_cols} * layer.tile_rows * layer.rec_size;
    const std::uint8_t* table_copy = nullptr;
    // The copy goes behind the line buffers if the spare room holds all of it: 100 records of 7
    // bytes need 700 bytes beyond needed. Earlier checks ensure length is not below needed.
    // Without a copy, DemReadRecord reads each record from the file.
    if (table <= gcDemMaxTableCopy && length - needed >= table)
    {
        const int status = mdb_fread_at(dem.dem_file, layer.tile_table, bytes + needed,
                                        static_cast<std::uint32_t>(table));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        table_copy = bytes + needed;
        *used += static_cast<std::uint32_t>(table);
    }
    decoder->read = DemReadBlock;
    decoder->user = wa;
    decoder->near_value = layer.near_value;
    decoder->lines_decoded = gcJlsRestart;
    dem.decoder = decoder;
    dem.current = lines;
    // The two lines lie back to back, each of slots + 3 entries. The decoder gets the addresses of
    // both pointers, so don't assume later that current is the first of the two.
    dem.previous = lines + slots + 3;
    dem.line_slots = slots;
    dem.tile_table = table_copy;
    dem.level = level;
    return MDB_STATUS_SUCCESS;
}

int mdb_dem_switch_lyr_typ(MDB_work_area_tag_type* wa, std::uint8_t type)
{
    MDB_dem_wa_type& dem = wa->dem_wa;
    if (type > 1)
        return MDB_STATUS_FAILURE;
    // This tests only the header flag. If the level has no type-1 layer, its zeroed entry is
    // caught by the step check in mdb_dem_get_quad_row_col and the record size check in
    // DemLoadTile.
    if (type == 1 && (dem.flags2 & 1) == 0)
        return MDB_STATUS_NOTHING;
    dem.layer_type = type;
    dem.tile = gcMdbDemNoTile;
    dem.line = gcMdbDemNoLine;
    dem.base = 0;
    dem.reserved = 0;
    dem.constant = 0;
    // The copy holds the type-0 table. Switching back to 0 does not restore it, so records then
    // come from the file until MDB_dem_init_read runs again.
    dem.tile_table = nullptr;
    // The decoder exists only after MDB_dem_init_read; a switch before that sets just the type,
    // which the next MDB_dem_init_read resets to 0.
    if (dem.decoder)
        dem.decoder->lines_decoded = gcJlsRestart;
    return MDB_STATUS_SUCCESS;
}

// Turns semicircles into samples with the selected set's origin and steps, then splits them into
// tiles with the type-0 grid. Without interpolate it rounds to the nearest sample.
int mdb_dem_get_quad_row_col(MDB_work_area_tag_type* wa, const scposn_type* position,
                             std::uint8_t interpolate, mdb_dem_read_struct* raster)
{
    const MDB_dem_wa_type& dem = wa->dem_wa;
    const MDB_dem_layer_info_t* located = DemLevelLayer(wa, dem.level);
    if (!located)
        return MDB_STATUS_NOTHING;
    const MDB_dem_layer_info_t& set = dem.layers[dem.layer_type][dem.level];
    if (set.lat_step == 0 || set.lon_step == 0)
        return MDB_STATUS_FAILURE;
    std::uint8_t inside = 0;
    (void)MDB_pnt_in_bbx(&located->bbox, position, &inside);
    if (!inside)
        return MDB_STATUS_NOTHING;

    // The unsigned difference stays right across 180 degrees: 0x90000000 - 0x70000000 is
    // 0x20000000. The result has 16 fraction bits: 2500 units east at a step of 1000 give 163840,
    // which is sample 2 and fraction 32768.
    const std::int64_t x = static_cast<std::int64_t>(static_cast<std::uint32_t>(position->lon) -
                                                     static_cast<std::uint32_t>(set.bbox.west)) *
                           65536 / set.lon_step;
    // Lines count southwards. A position north of the selected set's edge gives a negative value,
    // refused below.
    const std::int64_t y = (std::int64_t{set.bbox.north} - position->lat) * 65536 / set.lat_step;
    std::int64_t sample = x >> 16, line = y >> 16;
    std::uint16_t fx = static_cast<std::uint16_t>(x & 0xFFFF);
    std::uint16_t fy = static_cast<std::uint16_t>(y & 0xFFFF);
    if (!interpolate)
    {
        // Rounds halves up: 163840, or 2.5, gives (5 + 1) >> 1 = 3, while 2.25 gives (4 + 1) >> 1
        // = 2.
        sample = ((x >> 15) + (x >= 0 ? 1 : -1)) >> 1;
        line = ((y >> 15) + (y >= 0 ? 1 : -1)) >> 1;
        fx = fy = 0;
    }
    if (sample < 0 || line < 0)
        return MDB_STATUS_NOTHING;
    // The limit also serves a last column wider than the rest: with 4 columns of 256 and a last
    // one of 300, sample 1040 would fall in column 4 but becomes sample 272 of column 3.
    const std::uint64_t col = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(sample) / located->tile_width, located->tile_cols - 1);
    const std::uint64_t row = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(line) / located->tile_height, located->tile_rows - 1);
    // What lies past the last column or row stays in it; the readers bound it by the tile.
    const std::uint64_t in_sample = static_cast<std::uint64_t>(sample) - col * located->tile_width;
    const std::uint64_t in_line = static_cast<std::uint64_t>(line) - row * located->tile_height;
    raster->tile = static_cast<std::uint32_t>(row * located->tile_cols + col);
    raster->sample = static_cast<std::uint32_t>(std::min<std::uint64_t>(in_sample, 0xFFFFFFFF));
    raster->line = static_cast<std::uint32_t>(std::min<std::uint64_t>(in_line, 0xFFFFFFFF));
    raster->sample_fraction = fx;
    raster->line_fraction = fy;
    return MDB_STATUS_SUCCESS;
}

int mdb_dem_raster_to_geo(const MDB_work_area_tag_type* wa, const mdb_dem_read_struct* raster,
                          scposn_type* position)
{
    const MDB_dem_wa_type& dem = wa->dem_wa;
    const MDB_dem_layer_info_t* located = DemLevelLayer(wa, dem.level);
    if (!located)
        return MDB_STATUS_NOTHING;
    const MDB_dem_layer_info_t& set = dem.layers[dem.layer_type][dem.level];
    // Undoes the row-major index: with 4 columns, tile 9 is column 1 of row 2.
    const std::uint64_t sample =
        std::uint64_t{raster->tile % located->tile_cols} * located->tile_width + raster->sample;
    const std::uint64_t line =
        std::uint64_t{raster->tile / located->tile_cols} * located->tile_height + raster->line;
    // The sum is cut to 32 bits on purpose, so a longitude past 180 degrees comes out negative.
    position->lon = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(sample * static_cast<std::uint64_t>(set.lon_step) +
                                   static_cast<std::uint32_t>(set.bbox.west)));
    position->lat = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint32_t>(set.bbox.north) -
                                   line * static_cast<std::uint64_t>(set.lat_step)));
    return MDB_STATUS_SUCCESS;
}
