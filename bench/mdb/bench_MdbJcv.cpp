// Choosing junction-view images beside a reference in one program. 1,000 links of 8 maps in
// 8 JCV files on disk (each map in two files, each file with n image dimension records), the
// display configured for a stretch: for every link the file of its map is found (each lookup
// names a map that the file chosen last does not hold, so every file is opened and every
// dimension record scored), then the link, its first path and its best image level. The
// reference opens the same 8 files with fopen and reads their bytes with fread, once per
// link. Runs at n and 10n dimension records per file.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/graph/mdb_Jcv.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_Jcv.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchJcvFiles = 8;
constexpr std::uint32_t gcBenchJcvLinksPerMap = 125;
constexpr std::uint32_t gcBenchJcvDims = 16;

std::string BenchJcvName(std::uint32_t file)
{
    return "F" + std::to_string(file) + ".JCV";
}

// File f holds maps f + 1 and (f + 1) % 8 + 1; every link has one path with two image levels
// that name dimension records through the secondary stream.
mdbw::Bytes_t BenchJcvFile(std::uint32_t file, std::uint32_t dims)
{
    mdbw::JcvSpec_t spec;
    spec.identity = "BENCH-" + std::to_string(file);
    spec.resources = {mdbw::Bytes_t(64, 1), mdbw::Bytes_t(96, 2)};
    for (std::uint32_t d = 0; d < dims; ++d)
        spec.dimensions.push_back({100 + (d * 37 + file * 11) % 200, 100 + (d * 53) % 150});
    mdbw::JcvPath_t path;
    path.entry_node = 10;
    path.secondary = true;
    path.dimension_index = true;
    mdbw::JcvLevel_t day, night;
    day.dimension = dims / 2;
    night.resource = 1;
    night.day_night = 1;
    night.dimension = dims - 1;
    path.levels = {day, night};
    std::vector<std::uint32_t> maps = {file + 1, (file + 1) % gcBenchJcvFiles + 1};
    if (maps[0] > maps[1])
        std::swap(maps[0], maps[1]);
    for (std::uint32_t id : maps)
    {
        mdbw::JcvMap_t map{id, 0, {}};
        for (std::uint32_t l = 1; l <= gcBenchJcvLinksPerMap; ++l)
            map.links.push_back({l, {path}, {}, {}, 2});
        spec.maps.push_back(map);
    }
    return mdbw::JcvFile(spec);
}

struct BenchJcv_t
{
    tst::ScratchFolder_t folder;
    std::unique_ptr<mdbw::TileHost_t> host;
    MDB_jcv_wa_type wa{};
    MDB_jcv_img_cfg_tag_struct cfg{};
    std::uint32_t next = 0;
    // (map, link) in lookup order: maps 1, 5, 2, 6, ... share no file with the one before.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lookups;

    explicit BenchJcv_t(std::uint32_t dims)
    {
        for (std::uint32_t f = 0; f < gcBenchJcvFiles; ++f)
        {
            const mdbw::Bytes_t bytes = BenchJcvFile(f, dims);
            folder.Write(BenchJcvName(f), std::string(bytes.begin(), bytes.end()));
        }
        host = std::make_unique<mdbw::TileHost_t>(folder.W(), false);
        MDB_jcv_init_img_cfg(&cfg);
        cfg.stretch_x = 1600;
        cfg.stretch_y = 900;
        cfg.compare = MDB_jcv_img_cfg_compare_xaxis_stretch;
        const std::uint32_t order[gcBenchJcvFiles] = {1, 5, 2, 6, 3, 7, 4, 8};
        for (std::uint32_t l = 1; l <= gcBenchJcvLinksPerMap; ++l)
            for (std::uint32_t map : order)
                lookups.push_back({map, l});
    }
    ~BenchJcv_t() { MDB_jcv_close_wa(&wa); }

    static int Open(MDB_jcv_wa_type* work_area, std::uint8_t first, void* user)
    {
        auto* self = static_cast<BenchJcv_t*>(user);
        MDB_jcv_close_wa(work_area);
        self->next = first ? 0 : self->next;
        if (self->next >= gcBenchJcvFiles)
            return 3;
        const std::string name = BenchJcvName(self->next++);
        const int status = mdb_fopen(self->host->Handle(), &work_area->file, name.c_str());
        return status != 0 ? status : MDB_jcv_open_wa(work_area);
    }

    // The size of the chosen image of the link.
    std::uint32_t Choose(std::uint32_t map_id, std::uint32_t link_id)
    {
        MDB_jcv_map_wa_type map{};
        mdb_jcv_lnk_info_type link{};
        mdb_jcv_path_info_type path{};
        mdb_jcv_img_lvl_info_tag_type image{};
        if (find_jcv_map_wa(map_id, &wa, &map, Open, this, &cfg) != 0 ||
            mdb_jcv_find_info_for_link(&wa, &map, link_id, &link) != 0 ||
            mdb_jcv_get_first_path_for_link(&link, &path) != 0 ||
            mdb_jcv_get_first_img_lvl_info(&wa, &path, &cfg, &image) != 0)
            return 0;
        return image.data_size;
    }
};

void BM_Choose_Ours(benchmark::State& state)
{
    BenchJcv_t data(static_cast<std::uint32_t>(state.range(0)));
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (const auto& [map, link] : data.lookups)
        {
            const std::uint32_t size = data.Choose(map, link);
            if (size == 0)
                state.SkipWithError("no image");
            sum += size;
        }
    benchmark::DoNotOptimize(sum);
}

void BM_Choose_Fread(benchmark::State& state)
{
    BenchJcv_t data(static_cast<std::uint32_t>(state.range(0)));
    std::vector<char> buffer(1 << 20);
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < data.lookups.size(); ++i)
            for (std::uint32_t f = 0; f < gcBenchJcvFiles; ++f)
            {
                std::FILE* file = std::fopen(data.folder.Path(BenchJcvName(f)).c_str(), "rb");
                if (!file)
                {
                    state.SkipWithError("no file");
                    break;
                }
                sum += std::fread(buffer.data(), 1, buffer.size(), file);
                std::fclose(file);
            }
    benchmark::DoNotOptimize(sum);
}
} // namespace

BENCHMARK(BM_Choose_Ours)->Arg(gcBenchJcvDims)->Arg(10 * gcBenchJcvDims);
BENCHMARK(BM_Choose_Fread)->Arg(gcBenchJcvDims)->Arg(10 * gcBenchJcvDims);

KELVANE_BENCH_MAIN(MdbJcv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nImage choice for 1,000 links over fread of the same files:\n");
    reporter.PrintTimeRatios("Ours", "Fread");
    benchmark::Shutdown();
    return 0;
}
