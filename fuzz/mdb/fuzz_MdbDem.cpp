// Reads arbitrary bytes as the DEM subfile (a separate ".DEM" file) of a writer-made tile. On
// every level with a layer, in both layer sets, every sample of every tile (up to a bound per
// tile and per layer) is asked for with and without interpolation, tile by tile and backwards,
// and the area range of the layer's box and of a few boxes inside it. Nothing may crash, read
// or write outside its input and buffers, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
constexpr std::uint32_t gcFuzzDemMaxBuffer = 1 << 20;
constexpr std::uint32_t gcFuzzDemMaxTiles = 16;
constexpr std::uint32_t gcFuzzDemMaxSide = 24;

// origin + sign x (index + 1 / part) steps, wrapping like the semicircles it stands for.
std::int32_t FuzzDemOffset(std::int32_t origin, std::uint64_t index, std::int32_t step, int sign,
                           std::uint32_t part)
{
    const auto s = static_cast<std::uint32_t>(step);
    const auto offset = static_cast<std::uint32_t>(index * s + s / part);
    const auto o = static_cast<std::uint32_t>(origin);
    return static_cast<std::int32_t>(sign > 0 ? o + offset : o - offset);
}

void FuzzDemLayer(MDB_work_area_tag_type* wa, const MDB_dem_layer_info_t& layer)
{
    const std::uint32_t cols = std::min(layer.tile_cols, gcFuzzDemMaxTiles);
    const std::uint32_t rows = std::min(layer.tile_rows, gcFuzzDemMaxTiles);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col)
        {
            const std::uint32_t height =
                std::min(row + 1 == layer.tile_rows ? layer.last_row_height : layer.tile_height,
                         gcFuzzDemMaxSide);
            const std::uint32_t width =
                std::min(col + 1 == layer.tile_cols ? layer.last_col_width : layer.tile_width,
                         gcFuzzDemMaxSide);
            for (std::uint32_t pass = 0; pass < 2; ++pass)
                for (std::uint32_t i = 0; i < height; ++i)
                {
                    // The second pass walks the lines backwards, so that the tile restarts.
                    const std::uint32_t line = pass == 0 ? i : height - 1 - i;
                    for (std::uint32_t sample = 0; sample < width; ++sample)
                    {
                        const std::uint64_t y = std::uint64_t{row} * layer.tile_height + line;
                        const std::uint64_t x = std::uint64_t{col} * layer.tile_width + sample;
                        const scposn_type position = {
                            FuzzDemOffset(layer.bbox.north, y, layer.lat_step, -1, 3),
                            FuzzDemOffset(layer.bbox.west, x, layer.lon_step, 1, 2)};
                        std::int32_t elevation = 0;
                        (void)MDB_dem_get_pnt(wa, &position, pass, &elevation);
                    }
                }
        }
    std::int32_t high = 0, low = 0;
    (void)MDB_dem_get_area_elev_range(wa, &layer.bbox, &high, &low);
    const MDB_bbox_type inner = {FuzzDemOffset(layer.bbox.north, 1, layer.lat_step, -1, 0xFFFFFFFF),
                                 FuzzDemOffset(layer.bbox.west, 1, layer.lon_step, 1, 0xFFFFFFFF),
                                 FuzzDemOffset(layer.bbox.north, 3, layer.lat_step, -1, 0xFFFFFFFF),
                                 layer.bbox.west};
    (void)MDB_dem_get_area_elev_range(wa, &inner, &high, &low);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbDem, data, size)
{
    mdbw::TileValues_t values;
    values.levels = {{0, 24, 1}, {1, 22, 1}, {2, 20, 1}};
    auto files = mdbw::MakeTile(values).SeparateFiles("F");
    files["F.DEM"] = mdbw::Bytes_t(data, data + size);
    mdbw::TileHost_t host(files, false, 64);
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        for (std::uint8_t level = 0; level < 3; ++level)
        {
            const std::uint32_t needed = MDB_dem_get_min_mem_size(wa, level);
            if (needed == 0 || needed > gcFuzzDemMaxBuffer)
                continue;
            // Room for the tile table copy on even levels only, so both ways of reading
            // records run.
            const std::uint32_t length = needed + (level % 2 == 0 ? 65535 : 0);
            std::vector<std::uint64_t> buffer(length / 8 + 1);
            std::uint32_t used = 0;
            if (MDB_dem_init_read(wa, level, buffer.data(), length, &used) != 0)
                continue;
            for (std::uint8_t type = 0; type < 2; ++type)
                if (mdb_dem_switch_lyr_typ(wa, type) == 0)
                    FuzzDemLayer(wa, wa->dem_wa.layers[type][level]);
            MDB_dem_clr_read(wa);
        }
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return 0;
}
