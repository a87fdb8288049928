// Map images. mic::MapBuilder_t filling an image in a host file (mpl::FileMedia_t) with 20 and
// 200 maps of a catalogue made on the fly (each map a writer-made tile and 1 MiB of further
// file; one cache block, as the image build opens it), beside std::filesystem::copy_file of
// the same files into a folder.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/linux/mic_MapBuilder.h"
#include "MIC/tests/mic_TestCatalogue.h"

#include "DSK/dsk_Geometry.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/maps/odb_Volume.h"
#include "THR/thr_CancelRequested.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Measures how long building a map image takes against a plain copy of the same files. Both
// benchmarks use the maps numbered from 1 up to their argument, out of a shared catalogue made on
// first use, and add up their file sizes with BenchBytes before timing; that sum also sizes the
// image's disk. The argument may not exceed gcBenchMaps, the number of maps the catalogue holds.
constexpr std::uint16_t gcBenchFamily = 0x71;
constexpr std::uint32_t gcBenchMaps = 200;
constexpr std::size_t gcBenchPadding = 1u << 20;

class BenchBox_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring&, std::uint32_t) override { return 0; }
};

const tst::ScratchFolder_t& BenchCatalogue()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        mict::CatalogueProduct_t product;
        product.family = gcBenchFamily;
        std::string padding(gcBenchPadding, '\0');
        for (std::size_t i = 0; i < padding.size(); ++i)
            padding[i] = static_cast<char>(i * 131 + i / 509);
        for (std::uint32_t m = 1; m <= gcBenchMaps; ++m)
        {
            char name[16];
            std::snprintf(name, sizeof name, "P%07u.DAT", m);
            product.maps.push_back({m, {1000 + m}, {{name, padding}}});
        }
        mict::InstallCatalogueProduct(*made, product);
        return made;
    }();
    return *folder;
}

odb::Database_t BenchMapSet(std::uint32_t maps)
{
    BenchCatalogue();
    odb::Database_t set(odb::Name_t(L"Bench"), 32);
    set.vol_update(odb::Volume_t(L"BENCH"));
    for (std::uint32_t m = 1; m <= maps; ++m)
        set.map_insert(
            odb::Map_t(m, L"Map", std::uint32_t{gcBenchFamily} << 16 | 1, L"Bench", L""));
    return set;
}

// Has to follow the folder layout that InstallCatalogueProduct writes. The family goes in as a
// decimal number and the map is padded to eight digits: map 1 of family 0x71 is
// catalogue113/maps/00000001.
std::filesystem::path BenchMapFolder(std::uint32_t map)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08u", map);
    return BenchCatalogue().Path("catalogue" + std::to_string(gcBenchFamily) + "/maps/" + name);
}

// Adds the sizes of the files directly in each map's folder; a missing folder makes
// directory_iterator throw rather than quietly lower the sum.
std::uint64_t BenchBytes(std::uint32_t maps)
{
    std::uint64_t bytes = 0;
    for (std::uint32_t m = 1; m <= maps; ++m)
        for (const auto& entry : std::filesystem::directory_iterator(BenchMapFolder(m)))
            bytes += entry.file_size();
    return bytes;
}

void BM_MapImageBuild(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    const odb::Database_t set = BenchMapSet(maps);
    const std::uint64_t bytes = BenchBytes(maps);
    const tst::ScratchFolder_t out;
    thr::CancelRequestedFunctor_t never(nullptr);
    BenchBox_t box;
    for (auto _ : state)
    {
        const std::wstring image = out.Write("image.img", "");
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(image, false, never));
        // A quarter more than the map files plus 8 MiB leaves room for what the image holds
        // besides them: 200 MiB of files give 258 MiB. The size has to fit 32 bits, so the files
        // may come to about 3270 MiB at most.
        glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(
            medium, 1,
            dsk::LargestGeometryFittingIn(static_cast<std::uint32_t>(bytes * 5 / 4 + (8u << 20))),
            false));
        thr::Progress_t progress;
        // The constructor does the whole build, and the temporary is destroyed at the end of this
        // statement, before the disk is closed.
        mic::MapBuilder_t(*disk, never, box, set, {}, {}, {}, progress, true, false, false);
        disk->Close();
    }
    // Counts the source files, not the image with its spare room, so the rate compares directly
    // with that of BM_CopyFiles.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CopyFiles(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    BenchCatalogue();
    const std::uint64_t bytes = BenchBytes(maps);
    for (auto _ : state)
    {
        // copy_file fails with an exception when the target exists, so each pass needs an empty
        // folder. All maps share it, so their file names must differ, as P0000001.DAT and
        // P0000002.DAT do.
        const tst::ScratchFolder_t out;
        for (std::uint32_t m = 1; m <= maps; ++m)
            for (const auto& entry : std::filesystem::directory_iterator(BenchMapFolder(m)))
                std::filesystem::copy_file(entry.path(), out.Path() / entry.path().filename());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
} // namespace

BENCHMARK(BM_MapImageBuild)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFiles)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

KELVANE_BENCH_MAIN(MapImageBuild)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("image build time / copy_file time (maps; goal <= 1.5):\n");
    reporter.PrintTimeRatios("BM_MapImageBuild", "BM_CopyFiles");
    return 0;
}
