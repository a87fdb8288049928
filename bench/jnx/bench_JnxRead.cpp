// A JNX file of 100,000 tiles in 5 levels read by jnx::File_t::Read beside a plain fread of
// the same bytes with a loop over the 28-byte table entries; and 1,000 tile downloads
// completed in place (publishing the states every 50) beside plain appends of the same bytes.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "JNX/jnx_File.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "TST/tst_ScratchFolder.h"

#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcLevels = 5;
constexpr std::uint32_t gcTilesPerLevel = 20000;
constexpr std::uint32_t gcDownloads = 1000;
constexpr std::uint32_t gcPublishEvery = 50;

geo::Box_t Box(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

odb::JnxOverlayData_t Overlay()
{
    odb::JnxOverlayData_t::ProviderLayers_t layers;
    for (std::uint32_t id = 1; id <= gcLevels; ++id)
        layers[id] = odb::JnxProviderLayer_t{L"a", L"b", L"c", id};
    return odb::JnxOverlayData_t(L"", L"Bench", L"P", L"T", L"F", 0, Box(1 << 29, 1 << 29, 0, 0),
                                 layers, 2, false, 0, 0, 0, 30);
}

// A file of `perLevel` tiles on each level, in the state given, without image data.
glo::SmartPtr_t<jnx::File_t> Built(std::uint32_t perLevel, jnx::DownloadState_t state)
{
    glo::SmartPtr_t<jnx::File_t> file(new jnx::File_t(0, 4, Overlay()));
    std::uint32_t index = 0;
    for (std::uint32_t level = 1; level <= gcLevels; ++level)
        for (std::uint32_t i = 0; i < perLevel; ++i, ++index)
        {
            glo::SmartPtr_t<jnx::Tile_t> tile(new jnx::Tile_t);
            const std::int32_t at = static_cast<std::int32_t>(index) * 1000;
            tile->entry.box = Box(at + 1000, at + 1000, at, at);
            tile->levelId = level;
            tile->info.Set(
                new jnx::TileInfo_t(index, state, "tile", tile->entry.box, tile->entry.box));
            file->AddTile(tile, jnx::Layer_t(0, 1000 * level, level, 0, L""));
        }
    return file;
}

std::string Jpeg()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

struct JnxData_t
{
    tst::ScratchFolder_t mFolder;
    std::wstring mPath = mFolder.W("big.jnx");
    std::string mPathNarrow = mFolder.Path("big.jnx").string();
    std::uint32_t mTableAt = 0;
    std::uint32_t mEntries = gcLevels * gcTilesPerLevel;
    std::string mJpeg = Jpeg();
    std::wstring mJpegPath = mFolder.Write("tile.jpg", mJpeg);

    JnxData_t()
    {
        glo::SmartPtr_t<jnx::File_t> file = Built(gcTilesPerLevel, jnx::gcDownloadCompleted);
        file->WriteSkeleton(mPath);
        mTableAt = file->Levels().begin()->second.tileTableOffset;
    }
};

const JnxData_t& JnxData()
{
    static const JnxData_t data;
    return data;
}

void BM_Read_Ours(benchmark::State& state)
{
    const JnxData_t& data = JnxData();
    for (auto _ : state)
    {
        jnx::File_t file;
        file.Read(data.mPath);
        benchmark::DoNotOptimize(file.Tiles().size());
    }
}

void BM_Read_Fread(benchmark::State& state)
{
    const JnxData_t& data = JnxData();
    for (auto _ : state)
    {
        std::FILE* in = std::fopen(data.mPathNarrow.c_str(), "rb");
        std::fseek(in, 0, SEEK_END);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(in)));
        std::fseek(in, 0, SEEK_SET);
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), in));
        std::fclose(in);
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < data.mEntries; ++i)
        {
            std::uint32_t fields[7];
            std::memcpy(fields, bytes.data() + data.mTableAt + i * 28, sizeof fields);
            for (const std::uint32_t field : fields)
                sum += field;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Downloads_Ours(benchmark::State& state)
{
    const JnxData_t& data = JnxData();
    for (auto _ : state)
    {
        state.PauseTiming();
        glo::SmartPtr_t<jnx::File_t> file = Built(gcDownloads / gcLevels, jnx::gcDownloadStarted);
        const std::wstring path = data.mFolder.W("downloads.jnx");
        file->WriteDemo(path);
        state.ResumeTiming();
        for (std::uint32_t index = 0; index < gcDownloads; ++index)
        {
            file->DownloadCompleted(index, data.mJpegPath);
            if ((index + 1) % gcPublishEvery == 0)
                file->HideFailedDownloads();
        }
        file->AllDownloadsCompleted();
    }
}

void BM_Downloads_Fwrite(benchmark::State& state)
{
    const JnxData_t& data = JnxData();
    const std::string path = data.mFolder.Path("appends").string();
    for (auto _ : state)
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        for (std::uint32_t index = 0; index < gcDownloads; ++index)
            std::fwrite(data.mJpeg.data() + 2, 1, data.mJpeg.size() - 2, out);
        std::fclose(out);
    }
}

BENCHMARK(BM_Read_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Fread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Downloads_Ours)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Downloads_Fwrite)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(JnxRead)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time relative to the reference (fread, fwrite):\n");
    reporter.PrintTimeRatios("Ours", "Fread");
    reporter.PrintTimeRatios("Ours", "Fwrite");
    return 0;
}
