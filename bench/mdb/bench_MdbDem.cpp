// Elevation tiles decoded beside Debian's CharLS decoding a JPEG-LS image of the same samples.
// One tile of 1,000 x 100 and one of 1,000 x 1,000 samples of hills with a flat lake (so that
// the coder's regular and run modes both take part), written by the tests' DEM writer beside
// a map tile that is opened through the program's host. BM_DemLines_Mdb decodes the tile
// through MDB_dem_get_pnt asked for one sample a line (each line is decoded whole);
// BM_DemSamples_Mdb asks for every sample in turn, as a profile along a track does;
// BM_DemTile_CharLS decodes the JPEG-LS image (lossless, MAXVAL the tile's) into a buffer.
// The aim: the tile decoded within 2x of CharLS's time, at both sizes. Each run checks the
// elevations against the grid first and prints the stream sizes; after the runs both of ours
// are printed as multiples of CharLS's time.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/sidefiles/mdb_Dem.h"

#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>
#include <charls/charls.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchDemWidth = 1000;
// The layer's origin and steps in semicircles, as the writer lays them by default.
constexpr std::int32_t gcBenchDemNorth = 0x1000;
constexpr std::int32_t gcBenchDemStep = 0x100;

using BenchDemGrid_t = std::vector<std::vector<std::int16_t>>;

// Elevations in metres: hills of two wavelengths with a few metres of noise, and a flat lake at
// 900 m.
BenchDemGrid_t BenchDemTerrain(std::uint32_t height)
{
    BenchDemGrid_t grid(height, std::vector<std::int16_t>(gcBenchDemWidth));
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < gcBenchDemWidth; ++x)
        {
            noise = noise * 1103515245u + 12345u;
            const double hills = 1200 + 700 * std::sin(x / 37.0) * std::cos(y / 53.0) +
                                 150 * std::sin((x + 2.0 * y) / 11.0);
            grid[y][x] = static_cast<std::int16_t>(hills > 900 ? hills + (noise >> 16) % 4 : 900);
        }
    return grid;
}

// The map tile with the grid as its one DEM tile, opened; and the same samples as a JPEG-LS
// image.
class BenchDem_t
{
public:
    explicit BenchDem_t(std::uint32_t height)
        : mGrid(BenchDemTerrain(height)),
          mLayer(mdbw::DemGridLayer(mGrid, gcBenchDemWidth, height)), mOpen(Files(mLayer))
    {
        if (mOpen.Open())
        {
            const std::uint32_t size = MDB_dem_get_min_mem_size(mOpen.Wa(), 0) + 0x10000;
            mBuffer = std::make_unique<std::uint64_t[]>(size / 8 + 1);
            std::uint32_t used = 0;
            mReady = MDB_dem_init_read(mOpen.Wa(), 0, mBuffer.get(), size, &used) == 0;
        }
        Encode();
        mError = Check();
    }

    // Null, or what was wrong before timing: the DEM does not open, or our elevations or
    // CharLS's samples differ from the grid.
    const char* Error() const { return mError; }

    // The elevation of sample x of line y, nearest.
    int At(std::uint32_t y, std::uint32_t x, std::int32_t* elevation)
    {
        const scposn_type position = {
            static_cast<std::int32_t>(gcBenchDemNorth -
                                      static_cast<std::int64_t>(y) * gcBenchDemStep),
            static_cast<std::int32_t>(x * gcBenchDemStep)};
        return MDB_dem_get_pnt(mOpen.Wa(), &position, 0, elevation);
    }

    // CharLS's decode of its image into decoded: 0, or 1 with the error kept.
    int DecodeCharls(std::vector<std::uint16_t>& decoded)
    {
        try
        {
            const charls::jpegls_decoder decoder(mCharls.data(), mCharls.size());
            decoded.resize(decoder.destination_size() / sizeof(std::uint16_t));
            decoder.decode(decoded);
            return 0;
        }
        catch (const charls::jpegls_error& e)
        {
            mCharlsError = e.what();
            return 1;
        }
    }

    std::uint32_t Height() const { return static_cast<std::uint32_t>(mGrid.size()); }
    std::size_t Samples() const { return std::size_t{Height()} * gcBenchDemWidth; }
    std::size_t StreamBytes() const { return mLayer.tiles[0].stream.size(); }
    std::size_t CharlsBytes() const { return mCharls.size(); }

private:
    static bench::ProgramHost_t::Files_t Files(const mdbw::DemLayer_t& layer)
    {
        auto files = mdbw::MakeTile({}).SeparateFiles(bench::MdbTileOpen_t::gcName);
        mdbw::DemValues_t values;
        values.layers = {layer};
        mdbw::AddDemFile(files, bench::MdbTileOpen_t::gcName, values);
        return files;
    }

    const char* Check()
    {
        if (!mReady)
            return "the DEM does not open";
        for (std::uint32_t y = 0; y < Height(); ++y)
            for (std::uint32_t x = 0; x < gcBenchDemWidth; ++x)
            {
                std::int32_t elevation = 0;
                if (At(y, x, &elevation) != 0 || elevation != mGrid[y][x] * 256)
                    return "an elevation differs from the grid";
            }
        std::vector<std::uint16_t> decoded;
        if (!mCharlsError.empty() || DecodeCharls(decoded) != 0)
            return mCharlsError.c_str();
        for (std::uint32_t y = 0; y < Height(); ++y)
            for (std::uint32_t x = 0; x < gcBenchDemWidth; ++x)
                if (decoded.at(std::size_t{y} * gcBenchDemWidth + x) !=
                    mGrid[y][x] - mLayer.tiles[0].base)
                    return "CharLS's samples differ from the grid";
        return nullptr;
    }

    // The tile's samples (offsets from its base) as a lossless JPEG-LS image of its MAXVAL.
    void Encode()
    {
        const mdbw::DemTile_t& tile = mLayer.tiles.at(0);
        std::vector<std::uint16_t> samples;
        samples.reserve(Samples());
        for (const auto& line : mGrid)
            for (const std::int16_t value : line)
                samples.push_back(static_cast<std::uint16_t>(value - tile.base));
        try
        {
            charls::jpegls_encoder encoder;
            encoder.frame_info(
                {gcBenchDemWidth, Height(),
                 std::max(2, static_cast<int>(std::bit_width(std::uint32_t{tile.max_delta}))), 1});
            encoder.preset_coding_parameters({tile.max_delta, 0, 0, 0, 0});
            mCharls.resize(encoder.estimated_destination_size());
            encoder.destination(mCharls);
            mCharls.resize(encoder.encode(samples));
        }
        catch (const charls::jpegls_error& e)
        {
            mCharlsError = e.what();
        }
    }

    BenchDemGrid_t mGrid;
    mdbw::DemLayer_t mLayer;
    bench::MdbTileOpen_t mOpen;
    std::unique_ptr<std::uint64_t[]> mBuffer;
    bool mReady = false;
    std::vector<std::uint8_t> mCharls;
    std::string mCharlsError;
    const char* mError = nullptr;
};

BenchDem_t& BenchDemOf(std::uint32_t height)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchDem_t>> made;
    auto& dem = made[height];
    if (!dem)
        dem = std::make_unique<BenchDem_t>(height);
    return *dem;
}

// Asks for every line's elevations, every sample of each or (lines) only its last: the tile
// is decoded anew each time, since line 0 after the last line restarts it.
void BenchDemRead(benchmark::State& state, bool lines)
{
    BenchDem_t& dem = BenchDemOf(static_cast<std::uint32_t>(state.range(0)));
    if (const char* error = dem.Error())
    {
        state.SkipWithError(error);
        return;
    }
    for (auto _ : state)
    {
        std::int64_t sum = 0;
        for (std::uint32_t y = 0; y < dem.Height(); ++y)
            for (std::uint32_t x = lines ? gcBenchDemWidth - 1 : 0; x < gcBenchDemWidth; ++x)
            {
                std::int32_t elevation = 0;
                if (dem.At(y, x, &elevation) != 0)
                {
                    state.SkipWithError("an elevation does not read");
                    return;
                }
                sum += elevation;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dem.Samples()));
    state.counters["stream_bytes"] = static_cast<double>(dem.StreamBytes());
}

void BM_DemLines_Mdb(benchmark::State& state)
{
    BenchDemRead(state, true);
}

void BM_DemSamples_Mdb(benchmark::State& state)
{
    BenchDemRead(state, false);
}

void BM_DemTile_CharLS(benchmark::State& state)
{
    BenchDem_t& dem = BenchDemOf(static_cast<std::uint32_t>(state.range(0)));
    if (const char* error = dem.Error())
    {
        state.SkipWithError(error);
        return;
    }
    std::vector<std::uint16_t> decoded;
    for (auto _ : state)
    {
        if (dem.DecodeCharls(decoded) != 0)
        {
            state.SkipWithError("CharLS's decode failed");
            return;
        }
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dem.Samples()));
    state.counters["stream_bytes"] = static_cast<double>(dem.CharlsBytes());
}

BENCHMARK(BM_DemLines_Mdb)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemSamples_Mdb)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemTile_CharLS)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(MdbDem)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over CharLS's for the same samples (lines of 1,000; below 1 is "
                "faster):\n");
    reporter.PrintTimeRatios("DemLines_Mdb", "DemTile_CharLS");
    reporter.PrintTimeRatios("DemSamples_Mdb", "DemTile_CharLS");
    benchmark::Shutdown();
    return 0;
}
