// Elevation from writer-made DEM subfiles: the header and layers, the caller's buffer, point
// queries with and without interpolation, the line cache and the area range.
#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include "UNT/MDB/sidefiles/mdb_Jls.h"

#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
using DemTestGrid_t = std::vector<std::vector<std::int16_t>>;

// A writer-made tile (levels 0 and 1) with a DEM subfile, opened from memory.
class DemTestMap_t
{
public:
    explicit DemTestMap_t(const mdbw::DemValues_t& dem, bool omp = false)
        : mHost(Files(dem, omp), omp),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        mOpen = MDB_open(mWa, "D", nullptr, mHost.Handle());
    }
    ~DemTestMap_t()
    {
        if (mWa->tre.tre_file)
            MDB_close(mWa);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    DemTestMap_t(const DemTestMap_t&) = delete;
    DemTestMap_t& operator=(const DemTestMap_t&) = delete;

    // Prepares the level with a buffer of the minimum size plus extra bytes.
    [[nodiscard]] int Init(std::uint8_t level = 0, std::uint32_t extra = 0x10000)
    {
        const std::uint32_t size = MDB_dem_get_min_mem_size(mWa, level) + extra;
        mBuffer = std::make_unique<std::uint64_t[]>(size / 8 + 1);
        return MDB_dem_init_read(mWa, level, mBuffer.get(), size, &mUsed);
    }

    // The elevation at line r + fy, sample c + fx of a layer with origin (0x1000, 0) and steps
    // 0x100 (fractions in 1/256 of a step).
    int At(std::uint32_t r, std::uint32_t c, std::uint32_t fy, std::uint32_t fx, bool interpolate,
           std::int32_t* elevation)
    {
        const scposn_type position = {static_cast<std::int32_t>(0x1000 - (r * 0x100 + fy)),
                                      static_cast<std::int32_t>(c * 0x100 + fx)};
        return MDB_dem_get_pnt(mWa, &position, interpolate, elevation);
    }

    MDB_work_area_tag_type* Wa() { return mWa; }
    mdbw::TileHost_t& Host() { return mHost; }
    int mOpen = -1;
    std::uint32_t mUsed = 0;

private:
    static std::map<std::string, mdbw::Bytes_t> Files(const mdbw::DemValues_t& dem, bool omp)
    {
        const mdbw::Tile_t tile = mdbw::MakeTile({});
        if (!omp)
        {
            auto files = tile.SeparateFiles("D");
            mdbw::AddDemFile(files, "D", dem);
            return files;
        }
        mdbw::Bytes_t container = tile.Omp();
        mdbw::AddDemToOmp(container, dem);
        return {{"D.OMP", container}};
    }

    mdbw::TileHost_t mHost;
    MDB_work_area_tag_type* mWa;
    std::unique_ptr<std::uint64_t[]> mBuffer;
};

DemTestGrid_t DemTestRamp(std::uint32_t width, std::uint32_t height)
{
    DemTestGrid_t grid(height, std::vector<std::int16_t>(width));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            grid[y][x] = static_cast<std::int16_t>(100 + 10 * y + x + (x * y % 3));
    return grid;
}

mdbw::DemValues_t DemTestValues(const mdbw::DemLayer_t& layer)
{
    mdbw::DemValues_t values;
    values.layers = {layer};
    return values;
}

TEST(DemTest, HeadersAndLayersOpenOrDropTheDem)
{
    const mdbw::DemLayer_t good = mdbw::DemGridLayer(DemTestRamp(6, 5), 4, 4);
    struct Case_t
    {
        const char* name;
        void (*change)(mdbw::DemValues_t&);
        int open;
        bool dem;
    };
    const Case_t cases[] = {
        {"valid", [](mdbw::DemValues_t&) {}, 0, true},
        {"header of 50 bytes reads 20", [](mdbw::DemValues_t& v) { v.header_length = 50; }, 0,
         true},
        {"header of 21 bytes: no layer", [](mdbw::DemValues_t& v) { v.header_length = 21; }, 0,
         false},
        {"version 2", [](mdbw::DemValues_t& v) { v.version = 2; }, 0, false},
        {"version 0x8001", [](mdbw::DemValues_t& v) { v.version = 0x8001; }, 0, true},
        {"unit bits 2", [](mdbw::DemValues_t& v) { v.flags = 2; }, 0, false},
        {"no layer records", [](mdbw::DemValues_t& v) { v.layers.clear(); }, 0, false},
        {"layer of type 2 is skipped", [](mdbw::DemValues_t& v) { v.layers[0].type = 2; }, 0,
         false},
        {"level beyond the map", [](mdbw::DemValues_t& v) { v.layers[0].level = 2; }, 1, false},
        {"zero step", [](mdbw::DemValues_t& v) { v.layers[0].lat_step = 0; }, 1, false},
        {"north beyond 90 degrees", [](mdbw::DemValues_t& v) { v.layers[0].north = 0x40000001; }, 1,
         false},
        {"south beyond 90 degrees",
         [](mdbw::DemValues_t& v)
         {
             v.layers[0].north = -0x3FFFFF00;
             v.layers[0].lat_step = 0x10000;
         },
         1, false},
        {"tile width 0", [](mdbw::DemValues_t& v) { v.layers[0].tile_width = 0; }, 1, false},
        {"tile table past the file", [](mdbw::DemValues_t& v) { v.layers[0].rows = 900; }, 1,
         false},
        {"record too small for its fields", [](mdbw::DemValues_t& v) { v.layers[0].rec_size = 3; },
         1, false},
    };
    for (const Case_t& c : cases)
        for (const bool omp : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (omp ? " (OMP)" : ""));
            mdbw::DemValues_t values = DemTestValues(good);
            c.change(values);
            DemTestMap_t map(values, omp);
            EXPECT_EQ(c.open, map.mOpen);
            if (map.mOpen == 0)
            {
                EXPECT_EQ(c.dem, MDB_fopen_chk(map.Wa()->dem_wa.dem_file));
            }
        }
}

TEST(DemTest, LayerRecordsGiveTheLevelsBoxAndTheLaterRecordWins)
{
    mdbw::DemLayer_t first = mdbw::DemGridLayer(DemTestRamp(6, 5), 4, 4);
    mdbw::DemLayer_t second = first;
    second.lat_step = 0x80;
    mdbw::DemLayer_t other_type = first;
    other_type.type = 1;
    other_type.lon_step = 0x40;
    mdbw::DemValues_t values;
    values.layers = {first, other_type, second};
    DemTestMap_t map(values);
    ASSERT_EQ(0, map.mOpen);
    const MDB_dem_layer_info_t& layer = map.Wa()->dem_wa.layers[0][0];
    EXPECT_EQ(0x80, layer.lat_step);
    EXPECT_EQ(0x40, map.Wa()->dem_wa.layers[1][0].lon_step);
    EXPECT_EQ(2u, layer.tile_cols);
    EXPECT_EQ(2u, layer.last_col_width);
    EXPECT_EQ(1u, layer.last_row_height);
    EXPECT_EQ(0x1000, layer.bbox.north);
    EXPECT_EQ(0x1000 - 5 * 0x80, layer.bbox.south);
    EXPECT_EQ(6 * 0x100, layer.bbox.east);
    EXPECT_EQ(0u, MDB_dem_get_min_mem_size(map.Wa(), 1));
    EXPECT_EQ(sizeof(UTL_jls_expand_type) + 2 * 7 * 2, MDB_dem_get_min_mem_size(map.Wa(), 0));
}

TEST(DemTest, BufferSizeAndTheTileTableCopy)
{
    const DemTestGrid_t grid = DemTestRamp(9, 9);
    DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(grid, 4, 4)));
    ASSERT_EQ(0, map.mOpen);
    const std::uint32_t size = MDB_dem_get_min_mem_size(map.Wa(), 0);
    EXPECT_EQ(0, map.Init(0, 0));
    std::vector<std::uint64_t> small(size / 8);
    std::uint32_t used = 7;
    EXPECT_EQ(2, MDB_dem_init_read(map.Wa(), 0, small.data(), size - 1, &used));
    EXPECT_EQ(0u, used);
    EXPECT_EQ(3, MDB_dem_init_read(map.Wa(), 1, small.data(), size, &used));
    std::vector<std::uint64_t> room(size / 8 + 2);
    EXPECT_EQ(1, MDB_dem_init_read(map.Wa(), 0, reinterpret_cast<std::uint8_t*>(room.data()) + 1,
                                   size, &used));

    // With room, the nine 5-byte records are copied behind the lines; without, read from the
    // file: the same elevations either way.
    for (const std::uint32_t extra : {0u, 45u})
    {
        ASSERT_EQ(0, map.Init(0, extra));
        EXPECT_EQ(size + extra, map.mUsed);
        for (std::uint32_t r = 0; r < 9; r += 4)
            for (std::uint32_t c = 0; c < 9; c += 3)
            {
                std::int32_t e = 0;
                ASSERT_EQ(0, map.At(r, c, 0, 0, false, &e));
                EXPECT_EQ(grid[r][c] * 256, e) << r << "," << c;
            }
    }
}

TEST(DemTest, NearestSamplesInMetresAndFeet)
{
    const DemTestGrid_t grid = DemTestRamp(7, 6);
    for (const bool omp : {false, true})
    {
        DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(grid, 3, 4)), omp);
        ASSERT_EQ(0, map.mOpen);
        ASSERT_EQ(0, map.Init());
        // Rounded to the nearest sample: 0x7F of a step stays, 0x80 moves on.
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t c = 0; c < 7; ++c)
            {
                std::int32_t e = 0;
                ASSERT_EQ(0, map.At(r, c, 0x7F * (r % 2), 0x7F * (c % 2), false, &e));
                EXPECT_EQ(grid[r][c] * 256, e);
                if (r > 0 && c > 0)
                {
                    ASSERT_EQ(0, map.At(r - 1, c - 1, 0x80, 0x80, false, &e));
                    EXPECT_EQ(grid[r][c] * 256, e);
                }
            }
    }
    // Feet: 1 ft is 78/256 m, -1 ft -79/256 m (rounded half away from zero).
    const struct
    {
        std::int16_t feet;
        std::int32_t q8;
    } feet[] = {{1, 78}, {-1, -79}, {0, 0}, {1000, 78027}};
    for (const auto& f : feet)
    {
        mdbw::DemValues_t values = DemTestValues(mdbw::DemGridLayer({{f.feet}}, 4, 4));
        values.flags = 1;
        DemTestMap_t map(values);
        ASSERT_EQ(0, map.mOpen);
        ASSERT_EQ(0, map.Init());
        std::int32_t e = 0;
        ASSERT_EQ(0, map.At(0, 0, 0, 0, false, &e));
        EXPECT_EQ(f.q8, e) << f.feet;
    }
}

TEST(DemTest, ConstantTilesReadNoStreamAndKeepTheirReservedCodes)
{
    struct Case_t
    {
        std::uint8_t reserved;
        std::int32_t elevation;
    };
    // Interpolation rounds by halves away from zero from a value shifted down by 7 bits, which
    // takes an exact negative elevation 1/256 m lower: -5 m gives -1281.
    const Case_t cases[] = {
        {0, -5 * 256 - 1}, {1, gcMdbDemNoElevation}, {0x40, gcMdbDemNoElevation}};
    for (const Case_t& c : cases)
    {
        mdbw::DemLayer_t layer = mdbw::DemGridLayer({{-5, -5}, {-5, -5}}, 4, 4);
        layer.rec_flags = 0x1C;
        layer.tiles[0].reserved = c.reserved;
        // A stream that would decode to something else, to show it is never read.
        layer.tiles[0].stream = {0x00, 0x00, 0x00};
        DemTestMap_t map(DemTestValues(layer));
        ASSERT_EQ(0, map.mOpen);
        ASSERT_EQ(0, map.Init());
        const std::uint64_t reads = map.Host().Reads();
        std::int32_t e = 0;
        ASSERT_EQ(0, map.At(0, 0, 0x40, 0x40, true, &e));
        EXPECT_EQ(c.elevation, e) << int{c.reserved};
        EXPECT_EQ(reads, map.Host().Reads());
    }
}

TEST(DemTest, ReservedBandThresholdAndLayerLimits)
{
    // Samples 0..10 over base 100 in one line; MAXVAL 10.
    DemTestGrid_t grid(1, std::vector<std::int16_t>(11));
    for (int i = 0; i <= 10; ++i)
        grid[0][i] = static_cast<std::int16_t>(100 + i);
    struct Case_t
    {
        std::uint8_t reserved;
        std::uint16_t near;
        std::int16_t lowest, highest;
        // Samples from the first without elevation.
        int first_void;
    };
    // Bit 0: the band MAXVAL - NEAR .. MAXVAL + NEAR (NEAR 0 here); bits 1-7 lower the
    // threshold by 1 + (NEAR << s) each.
    const Case_t cases[] = {{0, 0, -100, 1000, 11}, {1, 0, -100, 1000, 10},
                            {2, 0, -100, 1000, 10}, {0x06, 0, -100, 1000, 9},
                            {3, 0, -100, 1000, 9},  {0, 0, 103, 106, 11}};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "reserved " << int{c.reserved});
        mdbw::DemLayer_t layer = mdbw::DemGridLayer(grid, 16, 1);
        layer.rec_flags = 0x1C;
        layer.tiles[0].reserved = c.reserved;
        layer.lowest = c.lowest;
        layer.highest = c.highest;
        DemTestMap_t map(DemTestValues(layer));
        ASSERT_EQ(0, map.mOpen);
        ASSERT_EQ(0, map.Init());
        for (std::uint32_t i = 0; i <= 10; ++i)
        {
            std::int32_t e = 0;
            ASSERT_EQ(0, map.At(0, i, 0, 0, false, &e));
            const int limited = std::min<int>(std::max<int>(100 + i, c.lowest), c.highest);
            EXPECT_EQ(static_cast<int>(i) >= c.first_void ? gcMdbDemNoElevation : limited * 256, e)
                << i;
        }
    }
}

TEST(DemTest, NearWidensTheReservedBand)
{
    // MAXVAL 20, NEAR 2, bit 0: the band is 18 to 22, so the coded 18, 19 and 20 (each within
    // 2 of its sample) give no elevation.
    mdbw::JlsTile_t samples{21, 1, 20, 2, {}};
    for (std::uint16_t i = 0; i <= 20; ++i)
        samples.samples.push_back(i);
    std::vector<std::uint16_t> decoded;
    mdbw::DemTile_t tile;
    tile.base = 100;
    tile.max_delta = 20;
    tile.reserved = 1;
    tile.stream = mdbw::JlsEncode(samples, &decoded);
    mdbw::DemLayer_t layer;
    layer.tile_width = layer.last_col_width = 21;
    layer.tile_height = layer.last_row_height = 1;
    layer.near_value = 2;
    layer.rec_flags = 0x1C;
    layer.tiles = {tile};
    DemTestMap_t map(DemTestValues(layer));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0, map.Init());
    int voids = 0;
    for (std::uint32_t i = 0; i <= 20; ++i)
    {
        std::int32_t e = 0;
        ASSERT_EQ(0, map.At(0, i, 0, 0, false, &e));
        const bool in_band = decoded[i] >= 18;
        voids += in_band ? 1 : 0;
        EXPECT_EQ(in_band ? gcMdbDemNoElevation : (100 + decoded[i]) * 256, e) << i;
    }
    EXPECT_GE(voids, 3);
}

TEST(DemTest, TheLineCacheUsesThePreviousLineAndRestartsGoingBack)
{
    const DemTestGrid_t grid = DemTestRamp(5, 8);
    DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(grid, 5, 8)));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0, map.Init());
    const UTL_jls_expand_type& decoder = *map.Wa()->dem_wa.decoder;
    std::int32_t e = 0;
    ASSERT_EQ(0, map.At(4, 2, 0, 0, false, &e));
    EXPECT_EQ(5u, decoder.lines_decoded);
    ASSERT_EQ(0, map.At(5, 2, 0, 0, false, &e));
    EXPECT_EQ(6u, decoder.lines_decoded);
    // Line 4 is the previous line: no decoding.
    ASSERT_EQ(0, map.At(4, 1, 0, 0, false, &e));
    EXPECT_EQ(grid[4][1] * 256, e);
    EXPECT_EQ(6u, decoder.lines_decoded);
    // Line 3 lies above it: the tile restarts from line 0.
    ASSERT_EQ(0, map.At(3, 0, 0, 0, false, &e));
    EXPECT_EQ(grid[3][0] * 256, e);
    EXPECT_EQ(4u, decoder.lines_decoded);
    // Interpolating inside a line pair decodes nothing new.
    ASSERT_EQ(0, map.At(4, 1, 0x40, 0x80, true, &e));
    ASSERT_EQ(0, map.At(4, 2, 0x20, 0x10, true, &e));
    EXPECT_EQ(6u, decoder.lines_decoded);
}

TEST(DemTest, InterpolationAcrossTilesEdgesAndMissingSamples)
{
    // Two tile columns of width 3 and two rows of height 2 over a 6 x 4 grid; the right half of
    // the top row is one value (a constant tile).
    DemTestGrid_t grid = DemTestRamp(6, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 3; x < 6; ++x)
            grid[y][x] = 150;
    DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(grid, 3, 2)));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0, map.Init());
    const auto bilinear = [&](int r, int c, double fy, double fx)
    {
        const int c1 = std::min(c + 1, 5), r1 = r + 1;
        const double top = grid[r][c] + (grid[r][c1] - grid[r][c]) * fx;
        const double bottom = grid[r1][c] + (grid[r1][c1] - grid[r1][c]) * fx;
        return (top + (bottom - top) * fy) * 256;
    };
    struct Case_t
    {
        const char* name;
        std::uint32_t r, c;
    };
    // Across the column seam into the constant tile and back, across the row seam, and the
    // east edge of a layer that does not span the globe (the last sample, not the base).
    const Case_t cases[] = {
        {"column seam", 0, 2}, {"inside the constant tile", 0, 4}, {"back in the first tile", 0, 1},
        {"row seam", 1, 1},    {"row and column seam", 1, 2},      {"east edge", 2, 5}};
    for (int round = 0; round < 2; ++round)
        for (const Case_t& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::int32_t e = 0;
            ASSERT_EQ(0, map.At(c.r, c.c, 0x40, 0xC0, true, &e));
            EXPECT_NEAR(bilinear(c.r, c.c, 0.25, 0.75), e, 1.0);
        }
    // The last line of the last tile row needs a line below the raster.
    std::int32_t e = 0;
    EXPECT_EQ(3, map.At(3, 1, 0x10, 0x10, true, &e));
    EXPECT_EQ(0, map.At(3, 1, 0, 0, false, &e));
    EXPECT_EQ(grid[3][1] * 256, e);
    // Outside the layer's box.
    EXPECT_EQ(3, map.At(4, 1, 0x80, 0, false, &e));
}

TEST(DemTest, MissingNearestSampleAndMissingNeighbours)
{
    // Bit 1 reserves the top code: the tile's maximum (value 200) has no elevation.
    DemTestGrid_t grid = {{100, 200, 110}, {120, 130, 140}};
    mdbw::DemLayer_t layer = mdbw::DemGridLayer(grid, 4, 4);
    layer.rec_flags = 0x1C;
    layer.tiles[0].reserved = 2;
    DemTestMap_t map(DemTestValues(layer));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0, map.Init());
    std::int32_t e = 0;
    // Nearest is (0, 1): no elevation.
    ASSERT_EQ(0, map.At(0, 0, 0x10, 0xC0, true, &e));
    EXPECT_EQ(gcMdbDemNoElevation, e);
    // Nearest is (0, 0): the missing (0, 1) takes its value.
    ASSERT_EQ(0, map.At(0, 0, 0, 0x40, true, &e));
    EXPECT_EQ(100 * 256, e);
    ASSERT_EQ(0, map.At(0, 0, 0x40, 0x40, true, &e));
    const double left = 100 + (120 - 100) * 0.25, right = 100 + (130 - 100) * 0.25;
    EXPECT_NEAR((left + (right - left) * 0.25) * 256, e, 1.0);
}

TEST(DemTest, InterpolationAcrossTheMeridianOnAGlobalLayer)
{
    // Eight samples of 2^29 semicircles span the globe from -180 degrees.
    DemTestGrid_t grid = {{10, 11, 12, 13, 14, 15, 16, 40}, {10, 11, 12, 13, 14, 15, 16, 17}};
    mdbw::DemLayer_t layer = mdbw::DemGridLayer(grid, 4, 2);
    layer.west = static_cast<std::int32_t>(0x80000000);
    layer.lon_step = 0x20000000;
    DemTestMap_t map(DemTestValues(layer));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0x7FFFFFFF, map.Wa()->dem_wa.layers[0][0].bbox.east);
    ASSERT_EQ(0, map.Init());
    // Halfway between the last sample (40) and the first of the row (10).
    const scposn_type position = {0x1000, 0x70000000};
    std::int32_t e = 0;
    ASSERT_EQ(0, MDB_dem_get_pnt(map.Wa(), &position, 1, &e));
    EXPECT_EQ(25 * 256, e);
}

TEST(DemTest, AreaRangeOverTheTilesTheBoxTouches)
{
    DemTestGrid_t grid = DemTestRamp(8, 8);
    grid[7][7] = 900;
    grid[0][0] = -20;
    DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(grid, 4, 4)));
    ASSERT_EQ(0, map.mOpen);
    ASSERT_EQ(0, map.Init());
    // A point first, so that its tile and line are cached while the range reads other records.
    std::int32_t cached = 0;
    ASSERT_EQ(0, map.At(1, 1, 0, 0, false, &cached));
    // The tiles' highest and lowest values over tile rows r0..r1 and columns c0..c1.
    const auto range = [&](int r0, int r1, int c0, int c1)
    {
        int high = -32768, low = 32767;
        for (int y = 4 * r0; y < 4 * r1 + 4; ++y)
            for (int x = 4 * c0; x < 4 * c1 + 4; ++x)
            {
                high = std::max<int>(high, grid[y][x]);
                low = std::min<int>(low, grid[y][x]);
            }
        return std::make_pair(high * 256, low * 256);
    };
    struct Case_t
    {
        const char* name;
        MDB_bbox_type box;
        int r0, r1, c0, c1;
    };
    const Case_t cases[] = {
        {"north-west tile", {0x1000, 0x300, 0xD00, 0}, 0, 0, 0, 0},
        {"every tile", {0x2000, 0x2000, 0, -0x1000}, 0, 1, 0, 1},
        {"south-east tile", {0xB00, 0x2000, 0x900, 0x500}, 1, 1, 1, 1},
        {"east column", {0x1000, 0x800, 0x800, 0x480}, 0, 1, 1, 1},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::int32_t high = 0, low = 0;
        ASSERT_EQ(0, MDB_dem_get_area_elev_range(map.Wa(), &c.box, &high, &low));
        EXPECT_EQ(range(c.r0, c.r1, c.c0, c.c1), std::make_pair(high, low));
    }
    const MDB_bbox_type outside = {0x3000, 0x3000, 0x2000, 0x2000};
    std::int32_t high = 0, low = 0;
    EXPECT_EQ(3, MDB_dem_get_area_elev_range(map.Wa(), &outside, &high, &low));
    // Points read afterwards reload their tile (the south-east tile's record was read last).
    std::int32_t e = 0;
    ASSERT_EQ(0, map.At(1, 1, 0, 0, false, &e));
    EXPECT_EQ(grid[1][1] * 256, e);
    ASSERT_EQ(0, map.At(7, 7, 0, 0, false, &e));
    EXPECT_EQ(900 * 256, e);
}

TEST(DemTest, LayerTypesSwitchSets)
{
    const DemTestGrid_t grid = DemTestRamp(4, 4);
    DemTestGrid_t second = grid;
    second[1][1] = 7;
    mdbw::DemLayer_t type1 = mdbw::DemGridLayer(second, 4, 4);
    type1.type = 1;
    mdbw::DemValues_t values;
    values.layers = {mdbw::DemGridLayer(grid, 4, 4), type1};
    for (const std::uint32_t flags2 : {0u, 1u})
    {
        values.flags2 = flags2;
        DemTestMap_t map(values);
        ASSERT_EQ(0, map.mOpen);
        ASSERT_EQ(0, map.Init());
        EXPECT_EQ(1, mdb_dem_switch_lyr_typ(map.Wa(), 2));
        EXPECT_EQ(flags2 ? 0 : 3, mdb_dem_switch_lyr_typ(map.Wa(), 1));
        std::int32_t e = 0;
        ASSERT_EQ(0, map.At(1, 1, 0, 0, false, &e));
        EXPECT_EQ((flags2 ? 7 : grid[1][1]) * 256, e);
        ASSERT_EQ(0, mdb_dem_switch_lyr_typ(map.Wa(), 0));
        ASSERT_EQ(0, map.At(1, 1, 0, 0, false, &e));
        EXPECT_EQ(grid[1][1] * 256, e);
    }
}

TEST(DemTest, NothingPreparedOrOpen)
{
    DemTestMap_t map(DemTestValues(mdbw::DemGridLayer(DemTestRamp(4, 4), 4, 4)));
    ASSERT_EQ(0, map.mOpen);
    std::int32_t e = 0, low = 0;
    EXPECT_EQ(3, map.At(0, 0, 0, 0, false, &e));
    const MDB_bbox_type box = {0x1000, 0x400, 0xC00, 0};
    EXPECT_EQ(3, MDB_dem_get_area_elev_range(map.Wa(), &box, &e, &low));
    EXPECT_EQ(1, MDB_dem_get_area_elev_range(map.Wa(), nullptr, &e, &low));
    ASSERT_EQ(0, map.Init());
    mdb_dem_read_struct raster{};
    const scposn_type probe = {0xD00, 0x280};
    ASSERT_EQ(0, mdb_dem_get_quad_row_col(map.Wa(), &probe, 0, &raster));
    scposn_type back{};
    ASSERT_EQ(0, mdb_dem_raster_to_geo(map.Wa(), &raster, &back));
    EXPECT_EQ(0xD00, back.lat);
    EXPECT_EQ(0x300, back.lon);
    MDB_dem_clr_read(map.Wa());
    EXPECT_EQ(3, map.At(0, 0, 0, 0, false, &e));
}
} // namespace
