// The Japanese address levels and the postcode finder block table of a trimmed search index
// (mdr::Trimmer_t::pack_japan_addr_tbls and pack_pcode_fndr_blk_tbl, written into /dev/shm)
// beside zlib's compress2 at level 1 of the same source table bytes. Levels: n = 10^5 and
// 10n = 10^6 records in two levels (a tenth of them parents of ten children each), every
// fifth child a housing area referring three records ahead, three of four maps kept. Blocks:
// 10^4 and 10^5 over 300 maps, 299 kept, a thousand state spellings. The largest set of
// pending same-level references is printed at the end.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_JapanSource.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{
class BenchJapanTrimmer_t : public mdr::Trimmer_t
{
public:
    BenchJapanTrimmer_t(const MDB_mdr_work_area_type& wa, const std::vector<unsigned>& maps, int fd)
        : mdr::Trimmer_t(wa)
    {
        InitHeaders();
        pack_map_id_tbl(maps, mdr::gcMdrHdrSize, true);
        mOutFd = fd;
        for (std::uint32_t s = 1; s <= 1000; ++s)
            mV2ScSpellList.push_back({s});
    }
    std::size_t PendingPeak() const { return mHaPendingPeak; }
};

struct BenchJapanSource_t
{
    std::unique_ptr<mdbw::MdrOpened_t> opened;
    // The source tables, compressed by the reference.
    mdbw::Bytes_t tables;
};

mdrtest::JapanSource_t BenchJapanLevels(std::uint32_t records)
{
    mdrtest::JapanSource_t s;
    mdrtest::JapanLevel_t parents, children;
    for (mdrtest::JapanLevel_t* l : {&parents, &children})
    {
        l->w.ref = 20;
        l->w.pos = 16;
    }
    const std::uint32_t n_parents = records / 10;
    const std::uint32_t n_children = records - n_parents;
    for (std::uint32_t p = 0; p < n_parents; ++p)
        parents.recs.push_back({p % 4 + 1, 9 * p + 1, 9, 2, 0, 0});
    for (std::uint32_t c = 1; c <= n_children; ++c)
    {
        mdrtest::JapanRec_t r{c % 4 + 1, 0, 0, c % 3 == 0 ? 0u : 0x10u, 0, 0};
        if (c % 5 == 0 && c + 3 <= n_children)
        {
            r.ref = c + 3;
            r.x = 1;
            r.flags |= 0x20;
        }
        r.q1 = c & 0xFFFF;
        r.q2 = (c * 7) & 0xFFFF;
        children.recs.push_back(r);
    }
    s.levels = {parents, children};
    return s;
}

mdrtest::JapanSource_t BenchPcodeBlocks(std::uint32_t blocks)
{
    mdrtest::JapanSource_t s;
    s.maps = 300;
    s.state_spells = 1000;
    s.blk_flags = 7;
    s.blk_rest = 6;
    for (std::uint32_t b = 0; b < blocks; ++b)
        s.blocks.push_back({b % 300 + 1, b & 0xFF, b % 1000 + 1});
    return s;
}

BenchJapanSource_t& BenchJapanOpen(bool levels, std::uint32_t n)
{
    static std::map<std::pair<bool, std::uint32_t>, BenchJapanSource_t> sources;
    BenchJapanSource_t& s = sources[{levels, n}];
    if (s.opened)
        return s;
    const mdbw::Bytes_t bytes =
        mdrtest::JapanSource(levels ? BenchJapanLevels(n) : BenchPcodeBlocks(n));
    s.opened = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", bytes}});
    if (s.opened->Open() != 0)
        std::abort();
    const MDB_mdr_work_area_type& wa = *s.opened->Wa();
    if (levels)
    {
        // From the first level table to the end of the directory.
        const std::uint32_t first = bytes[wa.japan_addr_tbl.offset] |
                                    bytes[wa.japan_addr_tbl.offset + 1] << 8 |
                                    bytes[wa.japan_addr_tbl.offset + 2] << 16 |
                                    std::uint32_t{bytes[wa.japan_addr_tbl.offset + 3]} << 24;
        s.tables.assign(bytes.begin() + first,
                        bytes.begin() + wa.japan_addr_tbl.offset +
                            wa.japan_addr_tbl.count * wa.japan_addr_tbl.rec_size);
    }
    else
    {
        const MDB_mdr_tbl_type& t = wa.pcode_fndr_blk_tbl;
        s.tables.assign(bytes.begin() + t.offset, bytes.begin() + t.offset + (t.size + 7) / 8);
    }
    return s;
}

struct BenchJapanOut_t
{
    BenchJapanOut_t()
        : path(std::filesystem::path("/dev/shm") /
               ("bench_MdrJapanPostcode_" + std::to_string(::getpid()))),
          fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600))
    {
        if (fd < 0)
            std::abort();
    }
    ~BenchJapanOut_t()
    {
        ::close(fd);
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
    int fd;
};

std::size_t gBenchJapanPendingPeak = 0;

void BM_MdrJapanLevels_Ours(benchmark::State& state)
{
    BenchJapanSource_t& s = BenchJapanOpen(true, static_cast<std::uint32_t>(state.range(0)));
    BenchJapanOut_t out;
    BenchJapanTrimmer_t trimmer(*s.opened->Wa(), {101, 102, 104}, out.fd);
    std::uint32_t bytes = 0;
    for (auto _ : state)
        bytes = trimmer.pack_japan_addr_tbls(mdr::gcMdrHdrSize);
    state.counters["output_bytes"] = bytes;
    state.counters["pending_peak"] = static_cast<double>(trimmer.PendingPeak());
    gBenchJapanPendingPeak = std::max(gBenchJapanPendingPeak, trimmer.PendingPeak());
}

void BM_MdrPcodeBlocks_Ours(benchmark::State& state)
{
    BenchJapanSource_t& s = BenchJapanOpen(false, static_cast<std::uint32_t>(state.range(0)));
    BenchJapanOut_t out;
    std::vector<unsigned> maps;
    for (unsigned m = 102; m <= 400; ++m)
        maps.push_back(m);
    BenchJapanTrimmer_t trimmer(*s.opened->Wa(), maps, out.fd);
    std::uint32_t bits = 0;
    for (auto _ : state)
        bits = trimmer.pack_pcode_fndr_blk_tbl(mdr::gcMdrHdrSize);
    state.counters["output_bits"] = bits;
}

void BenchJapanCompress(benchmark::State& state, bool levels)
{
    BenchJapanSource_t& s = BenchJapanOpen(levels, static_cast<std::uint32_t>(state.range(0)));
    std::vector<Bytef> to(compressBound(static_cast<uLong>(s.tables.size())));
    for (auto _ : state)
    {
        uLongf n = static_cast<uLongf>(to.size());
        if (compress2(to.data(), &n, s.tables.data(), static_cast<uLong>(s.tables.size()), 1) !=
            Z_OK)
            std::abort();
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["source_bytes"] = static_cast<double>(s.tables.size());
}

void BM_MdrJapanLevels_Compress2(benchmark::State& state)
{
    BenchJapanCompress(state, true);
}

void BM_MdrPcodeBlocks_Compress2(benchmark::State& state)
{
    BenchJapanCompress(state, false);
}
} // namespace

BENCHMARK(BM_MdrJapanLevels_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrJapanLevels_Compress2)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrPcodeBlocks_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrPcodeBlocks_Compress2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdrJapanPostcode)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Japanese levels and finder blocks over compress2 (level 1) of the source "
                "tables:\n");
    reporter.PrintTimeRatios("Ours", "Compress2");
    std::printf("Largest set of pending same-level references: %zu\n", gBenchJapanPendingPeak);
    benchmark::Shutdown();
    return 0;
}
